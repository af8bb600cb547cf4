/*
 * Checks a wait, stores it, and only then shows it in the list, either as a new row or in place of
 * the row being edited. BeginEdit keeps the row's store ID, not its row number, so Save finds the
 * row again with RowOfStoreId even if rows moved or it was deleted. Save refuses any fault before
 * the store is touched, so a refused wait leaves the store, the list and the log as they were. The
 * state it keeps is editing_, which decides whether Save inserts or updates.
 */
#include "operations/WaitEditor.h"

#include <utility>

#include "operations/Texts.h"

namespace xs {
namespace {

// Maps each field that WaitFault can name to the message shown for it. The return after the switch
// only covers a value outside the listed enumerators.
const char* MessageOf(WaitField field) {
  switch (field) {
    case WaitField::TimeoutMs: return texts::kWaitBadTimeout;
    case WaitField::State: return texts::kWaitBadState;
    case WaitField::Process: return texts::kWaitBadProcess;
    case WaitField::Title: return texts::kWaitBadTitle;
    case WaitField::Tolerance: return texts::kWaitBadTolerance;
    case WaitField::MinMatch: return texts::kWaitBadMinMatch;
    case WaitField::Image: return texts::kWaitBadImage;
    case WaitField::Region: return texts::kWaitBadRegion;
    case WaitField::JumpTo: return texts::kLabelInvalid;
  }
  return texts::kWaitBadTimeout;
}

}  // namespace

WaitEditor::WaitEditor(OperationList& list, Store& store, Views& views, StatusLog& log)
    : list_(list), store_(store), views_(views), log_(log) {}

// editing_ is cleared first, so a row that is not a wait ends any edit already under way and
// returns nothing. For example, BeginEdit on a delay row leaves IsEditing false.
std::optional<WaitEditor::Editing> WaitEditor::BeginEdit(int row) {
  editing_.reset();
  auto wait = list_.WaitOf(row);
  if (!wait) return std::nullopt;
  editing_ = list_.StoreIdOf(row);
  return Editing{std::move(*wait), list_.WaitImagePng(row)};
}

bool WaitEditor::Save(const WaitSpec& wait, std::span<const uint8_t> png) {
  // A picture comes with an image wait only; adding one needs it.
  const bool isImage = wait.kind == WaitKind::Image;
  std::optional<WaitField> fault = WaitFault(wait);
  // WaitFault checks the values. Here an image wait with no PNG counts as an Image fault only when
  // adding. While editing, empty bytes mean the row keeps the picture it has.
  if (!fault && isImage && png.empty() && !editing_) fault = WaitField::Image;
  if (fault) {
    views_.ShowMessage(MessageOf(*fault), MessageIcon::Error);
    return false;
  }
  const WaitRowFields f = FormatWait(wait);
  StoredOperation stored{0, f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay};
  // The bytes are copied only for an image wait, so a picture passed with a colour or window wait
  // is dropped and never reaches the store.
  if (isImage) stored.png.assign(png.begin(), png.end());
  if (!editing_) {
    // Insert first and append only once an ID comes back. A refused insert therefore adds no row
    // to the list and writes no log line.
    const auto id = store_.InsertOperation(stored, list_.MacroId());
    if (!id) {
      views_.ShowMessage(texts::kAddRefused, MessageIcon::Error);
      return false;
    }
    list_.AppendOperation(f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay, *id);
    log_.AppendLog(texts::kAddedWait);
    return true;
  }
  // A negative row means the stored ID is no longer in the list. editing_ is cleared, so the next
  // Save adds instead of failing again.
  const int row = list_.RowOfStoreId(*editing_);
  if (row < 0) {
    editing_.reset();
    views_.ShowMessage(texts::kEditedRowGone, MessageIcon::Error);
    return false;
  }
  // An image wait edited without a new picture keeps its own (the store keeps it for an image row).
  if (!store_.UpdateOperation(*editing_, stored)) {
    views_.ShowMessage(texts::kEditRefused, MessageIcon::Error);
    return false;
  }
  // ReplaceRow keeps the row's place and its store ID, as the tests check through StoreIdOf.
  list_.ReplaceRow(row, f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay);
  log_.AppendLog(texts::kEdited);
  // Cleared only after a successful update, which sends the editor back to adding.
  editing_.reset();
  return true;
}

}  // namespace xs
