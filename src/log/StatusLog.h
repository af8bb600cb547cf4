#pragma once
// The StatusLog: appends at the end of the log box and keeps it bounded, so an append costs the
// same after a week of playback as after a minute.
#include <functional>
#include <string_view>
#include <utility>

#include "ports/Views.h"

namespace xs {

class StatusLog {
 public:
  // Keeps at least maxLines recent lines; drops older ones from the top dropChunk at a time, so
  // dropping is rare.
  explicit StatusLog(Views& views, int maxLines = 10000, int dropChunk = 1000);

  void WriteFirstLine(std::string_view line);  // replaces the whole text
  void AppendLog(std::string_view line);       // line ends in "\r\n"

  // While playback holds it, lines wait to be written and painted (Views::HoldLogPaint), and so
  // does the dropping of old lines. Holds nest (a counted run holds across its passes, each pass
  // holds its rows): the log is written when the last one ends, or while the playback says it has
  // time to spare.
  class PaintHold {
   public:
    explicit PaintHold(StatusLog& log) : log_(log) { log_.Hold(); }
    ~PaintHold() { log_.Release(); }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;

   private:
    StatusLog& log_;
  };
  // true: a wait has time enough to paint in, so the hold is lifted until it is told false.
  void SetSpareTime(bool spare);
  // Told whenever the hold begins (true) or ends (false), so that other views a pass changes
  // (the row being played) are painted when the log is.
  void SetHoldListener(std::function<void(bool held)> listener) { holdListener_ = std::move(listener); }

 private:
  void DropOldLines();
  void Hold();
  void Release();
  void ApplyHold();

  Views& views_;
  int maxLines_;
  int dropChunk_;
  int holds_ = 0;
  bool spare_ = false;
  bool held_ = false;  // what the view was last told
  std::function<void(bool)> holdListener_;
};

}  // namespace xs
