#pragma once
// Keeps each recorded row at once: first in the store, so that a crash or a kill loses nothing
// recorded so far, then in the list the main window shows.
#include "operations/OperationList.h"
#include "recording/Recorder.h"
#include "store/Store.h"

namespace xs {

class StoredRowSink : public RowSink {
 public:
  StoredRowSink(Store& store, OperationList& list);
  // The macro the rows go into (the first one until set); the list must be showing it.
  void SetMacro(int64_t macroId) { macroId_ = macroId; }
  // False when the store refused the row (a process name over its column's 50 characters); the
  // list then does not show it either.
  bool AddRow(const StoredOperation& row) override;
  // In one transaction of the store.
  int AddRows(std::span<const StoredOperation> rows) override;

 private:
  void Show(const StoredOperation& row, int64_t id);

  Store& store_;
  OperationList& list_;
  int64_t macroId_ = kFirstMacroId;
};

}  // namespace xs
