/*
 * Writes each recorded row to the store first and shows it in the operation list only once the
 * store has given it an id. The list therefore never holds a row the store lacks, and the
 * single-row and batch paths share Show to build the displayed cells.
 */
#include "recording/StoredRowSink.h"

namespace xs {

StoredRowSink::StoredRowSink(Store& store, OperationList& list) : store_(store), list_(list) {}

bool StoredRowSink::AddRow(const StoredOperation& row) {
  const auto id = store_.InsertOperation(row, macroId_);
  if (id) Show(row, *id);
  return id.has_value();
}

int StoredRowSink::AddRows(std::span<const StoredOperation> rows) {
  const auto ids = store_.InsertOperations(rows, macroId_);
  int kept = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // A row the store refused has no id: it is left out of the list, and the count returned covers
    // only the rows kept.
    if (!ids[i]) continue;
    Show(rows[i], *ids[i]);
    ++kept;
  }
  return kept;
}

void StoredRowSink::Show(const StoredOperation& row, int64_t id) {
  // The cells as a reload from the store shows them: an empty field reads as 0.
  const auto cell = [](const std::string& field) { return field.empty() ? std::string("0") : field; };
  list_.AppendOperation(row.kind, cell(row.x), cell(row.y), cell(row.param1), cell(row.param2), cell(row.param3),
                        cell(row.delay), id);
}

}  // namespace xs
