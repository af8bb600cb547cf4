#include "operations/OperationList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "operations/FlowRows.h"
#include "operations/Labels.h"
#include "operations/Texts.h"
#include "util/TextToInt.h"
#include "util/Utf8.h"

namespace xs {

OperationList::OperationList(Store& store, Views& views, StatusLog& log)
    : store_(store), views_(views), log_(log) {}

int OperationList::RowCount() const { return static_cast<int>(rows_.size()); }

namespace {
// A text's length before it: one byte below 255, else 255 and four bytes.
constexpr unsigned char kLongText = 255;
}  // namespace

size_t OperationList::AddTexts(std::string& buffer, const Fields& fields) {
  // Sized once and copied in: a block of rows is read this way.
  const size_t at = buffer.size();
  size_t size = 0;
  for (const std::string_view f : fields) size += (f.size() < kLongText ? 1 : 5) + f.size();
  buffer.resize(at + size);
  char* out = buffer.data() + at;
  for (const std::string_view f : fields) {
    if (f.size() < kLongText) {
      *out++ = static_cast<char>(f.size());
    } else {
      *out++ = static_cast<char>(kLongText);
      const auto n = static_cast<uint32_t>(f.size());
      for (int b = 0; b < 4; ++b) *out++ = static_cast<char>((n >> (8 * b)) & 0xFF);
    }
    if (!f.empty()) std::memcpy(out, f.data(), f.size());
    out += f.size();
  }
  return at;
}

void OperationList::SetTexts(Row& row, const Fields& fields) {
  row.texts = AddTexts(buffers_.front(), fields);
  row.buffer = 0;
}

void OperationList::ForgetTexts() {
  buffers_.clear();
  buffers_.emplace_back();
  lastBlockRead_ = SIZE_MAX;
}

OperationList::Fields OperationList::ListFields(const OperationFields& f) {
  // A wait row's texts are its wait (an empty title means any title), kept as stored; so are a
  // jump's and a call's.
  if (WaitKindOf(f.kind) || f.kind == texts::kKindJump || f.kind == texts::kKindCall)
    return {f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay, f.label};
  const auto orZero = [](std::string_view field) { return field.empty() ? std::string_view("0") : field; };
  return {f.kind, orZero(f.x), orZero(f.y), orZero(f.param1), orZero(f.param2), orZero(f.param3), orZero(f.delay), f.label};
}

void OperationList::ReadTextsAround(int row) const {
  const size_t block = static_cast<size_t>(row) / kReadBlock;
  const bool inOrder = lastBlockRead_ != SIZE_MAX && block == lastBlockRead_ + 1;
  lastBlockRead_ = block;
  // Rows read one after the other are read whole: one pass over the macro costs a third of what
  // its rows fetched a block at a time do.
  const size_t first = inOrder ? 0 : block * kReadBlock;
  const size_t end = inOrder ? rows_.size() : std::min(rows_.size(), first + kReadBlock);
  std::vector<std::pair<int64_t, size_t>> unread;
  for (size_t i = first; i < end; ++i)
    if (rows_[i].buffer == kUnread) unread.emplace_back(rows_[i].storeId, i);
  std::sort(unread.begin(), unread.end());
  if (inOrder) {
    KeepTexts(unread, [this](const auto& each) { store_.ReadOperations(macroId_, each); });
    return;
  }
  std::vector<int64_t> ids;
  ids.reserve(unread.size());
  for (const auto& u : unread) ids.push_back(u.first);
  KeepTexts(unread, [this, &ids](const auto& each) { store_.ReadOperationsWithIds(ids, each); });
}

void OperationList::KeepTexts(
    const std::vector<std::pair<int64_t, size_t>>& unread,
    const std::function<void(const std::function<void(const OperationFields&)>&)>& read) const {
  const auto index = static_cast<uint32_t>(buffers_.size());
  std::string& buffer = buffers_.emplace_back();
  read([&](const OperationFields& f) {
    const auto it = std::lower_bound(unread.begin(), unread.end(), std::make_pair(f.id, size_t{0}));
    for (auto at = it; at != unread.end() && at->first == f.id; ++at) {
      Row& r = rows_[at->second];
      r.texts = AddTexts(buffer, ListFields(f));
      r.buffer = index;
    }
  });
  // A record the store no longer has (it cannot be read now) shows as a row of nothing.
  for (const auto& u : unread) {
    Row& r = rows_[u.second];
    if (r.buffer != kUnread) continue;
    OperationFields none;
    none.id = u.first;
    r.texts = AddTexts(buffer, ListFields(none));
    r.buffer = index;
  }
}

std::string_view OperationList::Field(int row, int column) const {
  if (rows_[static_cast<size_t>(row)].buffer == kUnread) ReadTextsAround(row);
  const Row& r = rows_[static_cast<size_t>(row)];
  const std::string& texts = buffers_[r.buffer];
  size_t at = r.texts;
  for (int c = kColKind;; ++c) {
    size_t n = static_cast<unsigned char>(texts[at++]);
    if (n == kLongText) {
      n = 0;
      for (int b = 0; b < 4; ++b) n |= size_t{static_cast<unsigned char>(texts[at++])} << (8 * b);
    }
    if (c == column) return std::string_view(texts).substr(at, n);
    at += n;
  }
}

std::string OperationList::CellText(int row, int column) const {
  if (!IsRow(row) || column < 0 || column >= kColumnCount) return {};
  if (column == kColRowNumber) return IntToText(row + 1);
  if (column == kColRecordId) return IntToText(rows_[static_cast<size_t>(row)].shownId);
  return std::string(Field(row, column));
}

std::string OperationList::ShownCellText(int row, int column) const {
  std::string cell = CellText(row, column);
  const RowKind kind = KindOfRow(row);
  if (kind == RowKind::Wait) {
    // The time limit reads as one ("5000ms"); a point the wait does not use (a window's, an image's
    // without a region) stays blank rather than reading as 0, 0.
    if (column == kColDelay && !cell.empty()) return cell + "ms";
    if (column == kColX || column == kColY) {
      const auto wait = WaitOf(row);
      if (wait && (wait->kind == WaitKind::Window || (wait->kind == WaitKind::Image && !wait->region))) return {};
    }
    return cell;
  }
  // A jump or a call uses neither a point nor a delay: blank rather than 0.
  if (kind == RowKind::Other && (column == kColX || column == kColY || column == kColDelay)) {
    const std::string_view k = Field(row, kColKind);
    if (k == texts::kKindJump || k == texts::kKindCall) return {};
  }
  if (column != kColParam1 || kind != RowKind::Text) return cell;
  return CutWithEllipsis(cell, kShownTextChars);
}

int OperationList::SelectedRow() { return views_.ListSelectedRow(); }

void OperationList::AppendOperation(std::string_view kind, std::string_view x, std::string_view y,
                                    std::string_view param1, std::string_view param2,
                                    std::string_view param3, std::string_view delay, int64_t storeId, std::string_view label) {
  const int n = RowCount();
  // Column 1 continues the numbering of the row above (the empty text before the first row reads
  // as 0); the store's own ID is kept beside the row for the delete. Widened so that a shown
  // 2147483647 cannot overflow.
  const int64_t recordId = int64_t{TextToInt(CellText(n - 1, kColRecordId))} + 1;
  Row& added = rows_.emplace_back(Row{storeId, recordId});
  SetTexts(added, {kind, x, y, param1, param2, param3, delay, label});
  views_.ListRowsChanged(RowCount());
}

void OperationList::Reload() {
  // The old rows go before the new ones are read, so a long macro is never held twice.
  rows_.clear();
  rows_.shrink_to_fit();
  ForgetTexts();
  ForgetMark();
  const std::vector<int64_t> ids = store_.ReadOperationIds(macroId_);
  rows_.reserve(ids.size());
  for (const int64_t id : ids) rows_.push_back(Row{id, id});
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
  ForgetTexts();
  ForgetMark();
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
  // As a rebuild from the store would show them: column 1 gives every row's own ID again.
  rows_.erase(rows_.begin() + selected);
  for (Row& r : rows_) r.shownId = r.storeId;
  views_.ListRowsChanged(RowCount());
}

void OperationList::ShowMacro(int64_t macroId) {
  macroId_ = macroId;
  Reload();
}

RowKind OperationList::KindOfRow(int row) const {
  if (!IsRow(row)) return RowKind::Other;
  const std::string_view kind = Field(row, kColKind);
  if (kind == texts::kKindClick || kind == texts::kKindMove || kind == texts::kKindWheel) return RowKind::Mouse;
  if (kind == texts::kKindKeys) return RowKind::Keys;
  if (kind == texts::kKindText) return RowKind::Text;
  if (kind == texts::kKindDelay) return RowKind::Delay;
  if (kind == texts::kKindPlace) return RowKind::Place;
  if (kind == texts::kKindKeyDown) return RowKind::KeyDown;
  if (kind == texts::kKindKeyUp) return RowKind::KeyUp;
  if (WaitKindOf(kind)) return RowKind::Wait;
  return RowKind::Other;
}

std::optional<WaitSpec> OperationList::WaitOf(int row) const {
  if (!IsRow(row)) return std::nullopt;
  return ParseWait(Field(row, kColKind), Field(row, kColX), Field(row, kColY), Field(row, kColParam1),
                   Field(row, kColParam2), Field(row, kColParam3), Field(row, kColDelay));
}

std::vector<uint8_t> OperationList::WaitImagePng(int row) const {
  if (!IsRow(row) || Field(row, kColKind) != texts::kKindWaitImage) return {};
  return store_.ReadPicture(StoreIdOf(row));
}

int64_t OperationList::StoreIdOf(int row) const { return IsRow(row) ? rows_[static_cast<size_t>(row)].storeId : 0; }

int OperationList::RowOfStoreId(int64_t storeId) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].storeId == storeId) return static_cast<int>(i);
  return -1;
}

void OperationList::MarkPlaying(int row) {
  markWanted_ = row;
  if (!markHeld_) ShowMark();
}

void OperationList::HoldMark(bool held) {
  markHeld_ = held;
  if (!held) ShowMark();
}

void OperationList::ShowMark() {
  if (markWanted_ == markShown_) return;
  const int old = markShown_;
  markShown_ = markWanted_;
  views_.ListMarkChanged(old, markShown_);
}

void OperationList::ForgetMark() {
  // The view draws every row again anyway; a pass still running marks its next row.
  markWanted_ = markShown_ = -1;
}

void OperationList::ReplaceRow(int row, std::string_view kind, std::string_view x, std::string_view y,
                               std::string_view param1, std::string_view param2, std::string_view param3,
                               std::string_view delay) {
  if (!IsRow(row)) return;
  // The old texts stay unused in the buffer until the next reload. The label is the row's, not
  // its fields'.
  const std::string label(Field(row, kColLabel));
  SetTexts(rows_[static_cast<size_t>(row)], {kind, x, y, param1, param2, param3, delay, label});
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

void OperationList::Shown(int selectRow) {
  views_.ListRowsChanged(RowCount());
  views_.ListSelectRow(selectRow);
}

bool OperationList::StoreOrder() {
  std::vector<int64_t> ids;
  ids.reserve(rows_.size());
  for (const Row& r : rows_) ids.push_back(r.storeId);
  return store_.StoreOrder(macroId_, ids);
}

bool OperationList::StorePlaceOf(int row) {
  const int64_t after = row > 0 ? StoreIdOf(row - 1) : 0;
  const int64_t before = row + 1 < RowCount() ? StoreIdOf(row + 1) : 0;
  return store_.PlaceBetween(macroId_, StoreIdOf(row), after, before) || StoreOrder();
}

void OperationList::CopySelected() {
  const int selected = SelectedRow();
  if (!IsRow(selected)) return;
  const int place = selected + 1;
  const int64_t source = StoreIdOf(selected);
  // Copied and placed right below the row in one write. Where the places have no room left
  // between the two rows, the copy is made first and every row placed again.
  bool noRoom = false;
  std::optional<int64_t> copyId =
      store_.CopyOperationBetween(source, source, place < RowCount() ? StoreIdOf(place) : 0, &noRoom);
  if (!copyId && noRoom) copyId = store_.CopyOperation(source);
  if (!copyId) {
    views_.ShowMessage(texts::kCopyRefused, MessageIcon::Error);
    return;
  }
  // The copy has the row's texts but not its label (labels are unique within a macro).
  const bool labelled = !Field(selected, kColLabel).empty();  // the row's texts are read from here on
  Row copy = rows_[static_cast<size_t>(selected)];
  copy.storeId = copy.shownId = *copyId;
  if (labelled) {
    std::array<std::string, kTextColumns> fields;
    for (int c = kColKind; c < kColLabel; ++c) fields[static_cast<size_t>(c - kColKind)] = Field(selected, c);
    Fields views;
    for (size_t i = 0; i < fields.size(); ++i) views[i] = fields[i];
    SetTexts(copy, views);
  }
  rows_.insert(rows_.begin() + place, copy);
  // A copy that cannot be placed is taken back.
  if (noRoom && !StoreOrder()) {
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
  // Only the rows between the two places shift; column 0 follows from the place.
  const auto at = rows_.begin();
  if (to < from) {
    std::rotate(at + to, at + from, at + from + 1);
  } else {
    std::rotate(at + from, at + from + 1, at + to + 1);
  }
  if (!StorePlaceOf(to)) {
    Reload();  // the list shows the order the store kept
    views_.ShowMessage(texts::kMoveRefused, MessageIcon::Error);
    return;
  }
  log_.AppendLog(texts::kMoved);
  Shown(to);
}

bool OperationList::SetLabel(int row, std::string_view label, const char** refusal) {
  const auto refuse = [&](const char* why) {
    if (refusal) *refusal = why;
    return false;
  };
  if (!IsRow(row)) return refuse(texts::kLabelRefused);
  if (!label.empty() && LabelFaultOf(label)) return refuse(texts::kLabelInvalid);
  for (int r = 0; r < RowCount(); ++r)
    if (r != row && !label.empty() && SameLabel(Field(r, kColLabel), label)) return refuse(texts::kLabelTaken);
  if (!store_.SetOperationLabel(StoreIdOf(row), label)) return refuse(texts::kLabelRefused);
  std::array<std::string, kTextColumns> fields;
  for (int c = kColKind; c < kColLabel; ++c) fields[static_cast<size_t>(c - kColKind)] = Field(row, c);
  fields[kTextColumns - 1] = std::string(label);
  Fields views;
  for (size_t i = 0; i < fields.size(); ++i) views[i] = fields[i];
  SetTexts(rows_[static_cast<size_t>(row)], views);
  log_.AppendLog(texts::kLabelSet);
  Shown(row);
  return true;
}

void OperationList::LabelSelected() {
  const int selected = SelectedRow();
  if (!IsRow(selected)) return;
  std::string typed(Field(selected, kColLabel));
  // Asked again with what was typed after a refusal, so a small mistake needs a small change.
  for (;;) {
    const auto answer = views_.AskText(texts::kLabelPrompt, typed);
    if (!answer) return;
    const char* refusal = nullptr;
    if (SetLabel(selected, CleanLabel(*answer), &refusal)) return;
    views_.ShowMessage(refusal, MessageIcon::Error);
    if (refusal == texts::kLabelRefused) return;
    typed = *answer;
  }
}

std::optional<WaitRowFields> OperationList::AskFlowRow(WaitRowFields f) {
  if (f.kind == texts::kKindCall) {
    for (;;) {
      const auto name = views_.AskText(texts::kCallPrompt, f.param1);
      if (!name) return std::nullopt;
      f.param1 = *name;
      if (!f.param1.empty() && Utf8Length(f.param1) <= 50) return FormatCall(f.param1);
      views_.ShowMessage(texts::kCallBadName, MessageIcon::Error);
    }
  }
  for (;;) {
    const auto to = views_.AskText(texts::kJumpToPrompt, f.param1);
    if (!to) return std::nullopt;
    f.param1 = CleanLabel(*to);
    if (LabelFaultOf(f.param1)) {
      views_.ShowMessage(texts::kLabelInvalid, MessageIcon::Error);
      continue;
    }
    const auto times = views_.AskText(texts::kJumpTimesPrompt, f.param2);
    if (!times) return std::nullopt;
    f.param2 = *times;
    const auto n = ParseInt32(f.param2);
    if (n && *n >= 0 && *n <= kMaxJumpTimes) return FormatJump({f.param1, *n});
    views_.ShowMessage(texts::kJumpBadTimes, MessageIcon::Error);
  }
}

void OperationList::AddJump() {
  const auto f = AskFlowRow(FormatJump({"", 0}));
  if (!f) return;
  const auto id = store_.InsertOperation(StoredOperation{0, f->kind, "", "", f->param1, f->param2, "", ""}, macroId_);
  if (!id) {
    views_.ShowMessage(texts::kAddRefused, MessageIcon::Error);
    return;
  }
  AppendOperation(f->kind, "0", "0", f->param1, f->param2, "", "0", *id);
  log_.AppendLog(texts::kAddedJump);
}

void OperationList::AddCall() {
  const auto f = AskFlowRow(FormatCall(""));
  if (!f) return;
  const auto id = store_.InsertOperation(StoredOperation{0, f->kind, "", "", f->param1, "", "", ""}, macroId_);
  if (!id) {
    views_.ShowMessage(texts::kAddRefused, MessageIcon::Error);
    return;
  }
  AppendOperation(f->kind, "0", "0", f->param1, "", "", "0", *id);
  log_.AppendLog(texts::kAddedCall);
}

bool OperationList::EditSelectedFlowRow() {
  const int row = SelectedRow();
  if (!IsRow(row)) return false;
  const std::string kind(Field(row, kColKind));
  if (kind != texts::kKindJump && kind != texts::kKindCall) return false;
  const int64_t id = StoreIdOf(row);
  const auto f = AskFlowRow({kind, "", "", std::string(Field(row, kColParam1)), std::string(Field(row, kColParam2)), "", ""});
  if (!f) return true;
  // The dialogs ran a message loop: the row may have moved or gone.
  const int now = RowOfStoreId(id);
  if (now < 0) {
    views_.ShowMessage(texts::kEditedRowGone, MessageIcon::Error);
    return true;
  }
  if (!store_.UpdateOperation(id, StoredOperation{0, f->kind, "", "", f->param1, f->param2, "", ""})) {
    views_.ShowMessage(texts::kEditRefused, MessageIcon::Error);
    return true;
  }
  ReplaceRow(now, f->kind, "0", "0", f->param1, f->param2, "", "0");
  log_.AppendLog(texts::kEdited);
  return true;
}

}  // namespace xs
