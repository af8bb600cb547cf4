#include "log/StatusLog.h"

namespace xs {

StatusLog::StatusLog(Views& views, int maxLines, int dropChunk)
    : views_(views), maxLines_(maxLines), dropChunk_(dropChunk) {}

void StatusLog::WriteFirstLine(std::string_view line) { views_.LogReplaceAll(line); }

void StatusLog::AppendLog(std::string_view line) {
  views_.LogAppend(line);
  DropOldLines();
}

void StatusLog::DropOldLines() {
  // Dropping a whole chunk at once keeps the (costly) removal rare. While playback holds the
  // painting, it waits for the hold's end, unless the log has grown to twice its size.
  const int lines = views_.LogLineCount();
  const int most = maxLines_ + dropChunk_;
  if (lines > (holds_ > 0 ? 2 * most : most)) views_.LogRemoveLeadingLines(lines - maxLines_);
}

void StatusLog::Hold() {
  ++holds_;
  ApplyHold();
}

void StatusLog::Release() {
  if (holds_ > 0) --holds_;
  ApplyHold();
  if (holds_ == 0) DropOldLines();
}

void StatusLog::SetSpareTime(bool spare) {
  spare_ = spare;
  ApplyHold();
}

void StatusLog::ApplyHold() {
  const bool held = holds_ > 0 && !spare_;
  if (held == held_) return;
  held_ = held;
  views_.HoldLogPaint(held);
  if (holdListener_) holdListener_(held);
}

}  // namespace xs
