#pragma once
// A recording from start to end: the input hooks are in place only while it lasts, the title and
// the log say it is on, and the rows go to the sink soon after they are final.
//
// While the hooks are in, every key press and pointer move of every program waits for the hook's
// call; a store write with full syncs takes a few to a hundred milliseconds. So the adapter only
// stamps and queues inside a hook's call; the events reach this session on the GUI thread, and the
// rows wait in memory and go to the sink together, in one write, at the next tick (every few tens
// of milliseconds) and at the end.
//
// Should the system stop giving the hooks the user's input while the title says a recording is on
// (it removes a slow hook silently), the recording ends, every row kept, and the log says why.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "log/StatusLog.h"
#include "placement/WindowLocator.h"
#include "playback/RunState.h"
#include "ports/InputHooks.h"
#include "ports/Views.h"
#include "ports/WindowSystem.h"
#include "recording/Recorder.h"

namespace xs {

class RecordingSession {
 public:
  // idleTitle: the main window's title when nothing is recorded.
  RecordingSession(InputHooks& hooks, WindowSystem& windows, WindowLocator& locator, Views& views, StatusLog& log,
                   RunState& state, std::string idleTitle);
  // Removes the hooks if a recording is still on (the rows are all in the sink already).
  ~RecordingSession();
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;

  // Starts recording into sink, which must outlive the recording. stopKeyName names the key
  // that ends it ("F2") in the log; ignoredKeys are never recorded (the hot keys). Does nothing,
  // and answers false, while a run, a pass or a recording is on; false with a log line when the
  // system refuses the hooks.
  bool Start(RowSink& sink, const std::string& stopKeyName, std::vector<HotKey> ignoredKeys);
  // Ends the recording: what waits becomes rows, the hooks go, the title comes back, and the log
  // says how many rows the recording added (delay and "窗口复位" rows included). Returns that
  // number; nothing happens and -1 comes back when no recording is on.
  int Stop();
  bool Active() const { return recorder_.has_value(); }
  // Called after a recording ended by itself (the hooks were lost), once it is fully ended.
  void SetOnEndedItself(std::function<void()> handler) { onEndedItself_ = std::move(handler); }

  // Input the system took this long after the last event the hooks reported means the hooks are
  // gone (a hook call waits at most about a second before the system gives up on it).
  static constexpr uint32_t kHooksLostAfterMs = 2000;

 private:
  // Where the recorder's rows wait for the next tick.
  class Waiting : public RowSink {
   public:
    bool AddRow(const StoredOperation& row) override {
      rows.push_back(row);
      return true;
    }
    std::vector<StoredOperation> rows;
  };
  void OnEvent(const HookEvent& e);
  void Flush();
  bool HooksLost();
  void EndLost();

  InputHooks& hooks_;
  WindowSystem& windows_;
  WindowLocator& locator_;
  Views& views_;
  StatusLog& log_;
  RunState& state_;
  std::string idleTitle_;
  std::optional<Recorder> recorder_;
  Waiting waiting_;
  RowSink* sink_ = nullptr;
  int kept_ = 0;  // rows the sink kept in this recording
  uint32_t lastEventMs_ = 0;  // the stamp of the latest input event, or the start
  std::function<void()> onEndedItself_;
};

}  // namespace xs
