#include "operations/OperationList.h"

#include <algorithm>
#include <utility>

#include "operations/Texts.h"
#include "util/TextToInt.h"
#include "util/Utf8.h"

namespace xs {

OperationList::OperationList(Store& store, Views& views, StatusLog& log)
    : store_(store), views_(views), log_(log) {}

int OperationList::RowCount() const { return static_cast<int>(rows_.size()); }

const std::string& OperationList::CellText(int row, int column) const {
  static const std::string kEmpty;
  if (row < 0 || row >= RowCount() || column < 0 || column >= kColumnCount) return kEmpty;
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

std::string OperationList::ShownCellText(int row, int column) const {
  const std::string& cell = CellText(row, column);
  if (column != kColParam1 || KindOfRow(row) != RowKind::Text) return cell;
  return CutWithEllipsis(cell, kShownTextChars);
}

int OperationList::SelectedRow() { return views_.ListSelectedRow(); }

void OperationList::AppendOperation(std::string_view kind, std::string_view x, std::string_view y,
                                    std::string_view param1, std::string_view param2,
                                    std::string_view param3, std::string_view delay, int64_t storeId) {
  const int n = RowCount();
  // Column 1 continues the numbering of the row above (the empty text before the first row reads
  // as 0); the store's own ID is kept beside the row for the delete. Widened so that a shown
  // 2147483647 cannot overflow.
  const int64_t recordId = int64_t{TextToInt(CellText(n - 1, kColRecordId))} + 1;
  Operation op;
  op.cells = {IntToText(n + 1),       IntToText(recordId),   std::string(kind),
              std::string(x),         std::string(y),        std::string(param1),
              std::string(param2),    std::string(param3),   std::string(delay)};
  op.storeId = storeId;
  rows_.push_back(std::move(op));
  views_.ListRowsChanged(RowCount());
}

void OperationList::Reload() {
  std::vector<StoredOperation> stored = store_.ReadOperations(macroId_);
  // The old rows go before the new ones are built, so a rebuild of a long list does not hold
  // two copies of it at once.
  rows_.clear();
  rows_.reserve(stored.size());
  auto orZero = [](std::string& field) { return field.empty() ? std::string("0") : std::move(field); };
  int position = 0;
  for (StoredOperation& s : stored) {
    Operation op;
    op.cells = {IntToText(++position), IntToText(s.id), std::move(s.kind), orZero(s.x),
                orZero(s.y),           orZero(s.param1), orZero(s.param2), orZero(s.param3),
                orZero(s.delay)};
    op.storeId = s.id;
    rows_.push_back(std::move(op));
  }
  views_.ListRowsChanged(RowCount());
}

void OperationList::ClearAll() {
  // The list mirrors the store: when the store keeps its records, the rows stay too, or they
  // would silently come back at the next start.
  if (!store_.DeleteAllOperations(macroId_)) {
    views_.ShowMessage(texts::kClearRefused, MessageIcon::Error);
    return;
  }
  rows_.clear();
  views_.ListRowsChanged(0);
  log_.AppendLog(texts::kCleared);
}

bool OperationList::OnRightButton() {
  // The menu acts on the row selected before the click, never on the one under the pointer.
  const int selected = SelectedRow();
  return RowCount() != 0 && selected >= 0 && selected < RowCount();
}

void OperationList::DeleteSelected() {
  const int selected = SelectedRow();
  if (selected < 0 || selected >= RowCount()) return;
  // The row's own record, whatever column 1 shows (after a clear or the removal of the highest ID,
  // column 1 names another record or none).
  if (!store_.DeleteOperation(rows_[static_cast<size_t>(selected)].storeId)) {
    views_.ShowMessage(texts::kDeleteRefused, MessageIcon::Error);  // the rows stay as the store has them
    return;
  }
  log_.AppendLog(texts::kDeleted);
  Reload();
}

void OperationList::ShowMacro(int64_t macroId) {
  macroId_ = macroId;
  Reload();
}

RowKind OperationList::KindOfRow(int row) const {
  const std::string& kind = CellText(row, kColKind);
  if (kind == texts::kKindClick || kind == texts::kKindMove || kind == texts::kKindWheel) return RowKind::Mouse;
  if (kind == texts::kKindKeys) return RowKind::Keys;
  if (kind == texts::kKindText) return RowKind::Text;
  if (kind == texts::kKindDelay) return RowKind::Delay;
  if (kind == texts::kKindPlace) return RowKind::Place;
  if (kind == texts::kKindKeyDown) return RowKind::KeyDown;
  if (kind == texts::kKindKeyUp) return RowKind::KeyUp;
  return RowKind::Other;
}

int64_t OperationList::StoreIdOf(int row) const { return IsRow(row) ? rows_[static_cast<size_t>(row)].storeId : 0; }

int OperationList::RowOfStoreId(int64_t storeId) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].storeId == storeId) return static_cast<int>(i);
  return -1;
}

void OperationList::ReplaceRow(int row, std::string_view kind, std::string_view x, std::string_view y,
                               std::string_view param1, std::string_view param2, std::string_view param3,
                               std::string_view delay) {
  if (!IsRow(row)) return;
  auto& cells = rows_[static_cast<size_t>(row)].cells;
  const std::string_view fields[] = {kind, x, y, param1, param2, param3, delay};
  for (int c = kColKind; c < kColumnCount; ++c) cells[static_cast<size_t>(c)] = fields[c - kColKind];
  Shown(row);
}

bool OperationList::CanMoveUp() {
  const int selected = SelectedRow();
  return IsRow(selected) && selected > 0;
}

bool OperationList::CanMoveDown() {
  const int selected = SelectedRow();
  return IsRow(selected) && selected + 1 < RowCount();
}

void OperationList::Renumber(int from, int to) {
  for (int r = std::max(from, 0); r < std::min(to, RowCount()); ++r)
    rows_[static_cast<size_t>(r)].cells[kColRowNumber] = IntToText(r + 1);
}

void OperationList::Shown(int selectRow) {
  views_.ListRowsChanged(RowCount());
  views_.ListSelectRow(selectRow);
}

bool OperationList::StoreOrder() {
  std::vector<int64_t> ids;
  ids.reserve(rows_.size());
  for (const Operation& op : rows_) ids.push_back(op.storeId);
  return store_.StoreOrder(macroId_, ids);
}

void OperationList::CopySelected() {
  const int selected = SelectedRow();
  if (!IsRow(selected)) return;
  const auto copyId = store_.CopyOperation(rows_[static_cast<size_t>(selected)].storeId);
  if (!copyId) {
    views_.ShowMessage(texts::kCopyRefused, MessageIcon::Error);
    return;
  }
  Operation copy = rows_[static_cast<size_t>(selected)];
  copy.storeId = *copyId;
  copy.cells[kColRecordId] = IntToText(*copyId);
  const int place = selected + 1;
  rows_.insert(rows_.begin() + place, std::move(copy));
  Renumber(place, RowCount());
  // The store appended the copy; it goes right below the row only once its place is stored, and
  // a copy that cannot be placed is taken back.
  if (!StoreOrder()) {
    store_.DeleteOperation(*copyId);
    Reload();
    views_.ShowMessage(texts::kCopyRefused, MessageIcon::Error);
    return;
  }
  log_.AppendLog(texts::kCopied);
  Shown(place);
}

void OperationList::MoveSelectedUp() {
  const int selected = SelectedRow();
  if (CanMoveUp()) MoveRow(selected, selected - 1);
}

void OperationList::MoveSelectedDown() {
  const int selected = SelectedRow();
  if (CanMoveDown()) MoveRow(selected, selected + 2);
}

void OperationList::MoveRow(int from, int gap) {
  if (!IsRow(from) || gap < 0 || gap > RowCount()) return;
  const int to = gap > from ? gap - 1 : gap;  // the row's index once it is out of its old place
  if (to == from) return;
  Operation moving = std::move(rows_[static_cast<size_t>(from)]);
  rows_.erase(rows_.begin() + from);
  rows_.insert(rows_.begin() + to, std::move(moving));
  Renumber(std::min(from, to), std::max(from, to) + 1);
  if (!StoreOrder()) {
    Reload();  // the list shows the order the store kept
    views_.ShowMessage(texts::kMoveRefused, MessageIcon::Error);
    return;
  }
  log_.AppendLog(texts::kMoved);
  Shown(to);
}

}  // namespace xs
