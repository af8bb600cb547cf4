#include "recording/StoredRowSink.h"

namespace xs {

StoredRowSink::StoredRowSink(Store& store, OperationList& list) : store_(store), list_(list) {}

bool StoredRowSink::AddRow(const StoredOperation& row) {
  const auto id = store_.InsertOperation(row);
  if (!id) return false;
  // The cells as a reload from the store shows them: an empty field reads as 0.
  const auto cell = [](const std::string& field) { return field.empty() ? std::string("0") : field; };
  list_.AppendOperation(row.kind, cell(row.x), cell(row.y), cell(row.param1), cell(row.param2), cell(row.param3),
                        cell(row.delay), *id);
  return true;
}

}  // namespace xs
