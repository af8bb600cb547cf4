#pragma once
// The rows of a console recording as the recorder makes them final: each printed at once as one
// line, as the player's dry run lists rows, and kept for the file.
#include <cstdint>
#include <vector>

#include "player/ConsoleViews.h"
#include "recording/Recorder.h"
#include "store/Records.h"

namespace xs {

class RecordedRows final : public RowSink {
 public:
  explicit RecordedRows(ConsoleOut& out) : out_(out) {}

  // A "Ctrl+C" key row (with the delay before it) is held back until another row follows: Ctrl+C
  // typed into the terminal ends the recording, and those keys are not part of it.
  bool AddRow(const StoredOperation& row) override;
  // The recording is over: rows held back go in, unless it was ended by Ctrl+C (SIGINT) and they
  // are the Ctrl+C that ended it.
  void Finish(bool endedByInterrupt);

  const std::vector<StoredOperation>& Rows() const { return rows_; }
  // Raised with every row kept: the file needs writing again when it changed.
  uint64_t Generation() const { return rows_.size(); }

 private:
  void Keep(const StoredOperation& row);

  ConsoleOut& out_;
  std::vector<StoredOperation> rows_;
  std::vector<StoredOperation> heldBack_;
};

}  // namespace xs
