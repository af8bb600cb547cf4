#include "operations/Editors.h"

#include <string>

#include "operations/Texts.h"
#include "ports/InputBackend.h"
#include "util/TextToInt.h"
#include "util/Utf8.h"

namespace xs {

namespace {

constexpr int kTypeClick = 0;  // places in texts::kMouseTypes, the mouse editor's type box
constexpr int kTypeMove = 1;
constexpr int kTypeWheel = 2;
static_assert(texts::kMouseTypes[kTypeClick] == texts::kKindClick && texts::kMouseTypes[kTypeMove] == texts::kKindMove &&
              texts::kMouseTypes[kTypeWheel] == texts::kKindWheel);
// The most notches one "鼠标滚轮" row turns either way.
constexpr int32_t kMaxNotches = 100;

// A filled box that must hold a number: false (with the box's message shown) when it does not.
// ParseInt32 is the same check the store applies, so what passes here is what the store accepts.
bool IsNumberOrSay(Views& views, std::string_view text, const char* message) {
  if (ParseInt32(text)) return true;
  views.ShowMessage(message, MessageIcon::Error);
  return false;
}

// Selects the combo entry that reads `text`; an entry the box does not have selects the first.
void SelectEntry(Views& views, Control combo, const std::string& text) {
  int index = 0;
  for (int i = 0;; ++i) {
    const std::string item = views.ItemText(combo, i);
    if (item.empty()) break;
    if (item == text) {
      index = i;
      break;
    }
  }
  views.SetSelection(combo, index);
}

// "\r\n" and a lone "\r" become "\n".
std::string LineBreaksAsNewline(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

// A key code cell shows "0" for a code left empty; editing it shows the empty box again.
std::string KeyBoxText(const std::string& cell) { return cell == "0" ? std::string() : cell; }

StoredOperation Fields(std::string kind, std::string x, std::string y, std::string p1, std::string p2, std::string p3,
                       std::string delay) {
  return {0, std::move(kind), std::move(x), std::move(y), std::move(p1), std::move(p2), std::move(p3), std::move(delay)};
}

}  // namespace

// ---- RowEditor ----

RowEditor::RowEditor(OperationList& list, Store& store, Views& views, StatusLog& log, std::vector<Maker> makers)
    : list_(list), store_(store), views_(views), log_(log), makers_(std::move(makers)) {}

const RowEditor::Maker* RowEditor::MakerOf(RowKind kind) const {
  for (const Maker& m : makers_)
    if (m.kind == kind) return &m;
  return nullptr;
}

void RowEditor::BeginEdit(int row) {
  const int64_t id = list_.StoreIdOf(row);
  const RowKind kind = list_.KindOfRow(row);
  const Maker* maker = MakerOf(kind);
  if (id == 0 || !maker) return;
  // A row of another kind was being edited: its button reads as adding again.
  ShowAdding();
  editing_ = id;
  editingKind_ = kind;
  Fill(row);
  views_.SetText(maker->button, maker->editCaption);
}

void RowEditor::CancelEdit() {
  if (Editing()) OnOpened();
}

void RowEditor::ShowAdding() {
  editing_.reset();
  editingKind_ = RowKind::Other;
  for (const Maker& m : makers_) views_.SetText(m.button, m.addCaption);
}

bool RowEditor::Save(RowKind kind, const StoredOperation& shown, const StoredOperation& stored,
                     const std::function<std::optional<int64_t>()>& insert, const char* addedLine) {
  if (!editing_ || kind != editingKind_) {
    const auto id = insert();
    if (!id) {
      // The window keeps its state, so the user can try again.
      views_.ShowMessage(texts::kAddRefused, MessageIcon::Error);
      return false;
    }
    list_.AppendOperation(shown.kind, shown.x, shown.y, shown.param1, shown.param2, shown.param3, shown.delay, *id);
    log_.AppendLog(addedLine);
    return true;
  }
  const int row = list_.RowOfStoreId(*editing_);
  if (row < 0) {
    // Deleted, cleared or in another macro now: nothing to change. The boxes stay, so the values
    // can still be added as a new row.
    ShowAdding();
    views_.ShowMessage(texts::kEditedRowGone, MessageIcon::Error);
    return false;
  }
  if (!store_.UpdateOperation(*editing_, stored)) {
    views_.ShowMessage(texts::kEditRefused, MessageIcon::Error);  // still editing: the user may try again
    return false;
  }
  list_.ReplaceRow(row, shown.kind, shown.x, shown.y, shown.param1, shown.param2, shown.param3, shown.delay);
  log_.AppendLog(texts::kEdited);
  ShowAdding();
  return true;
}

// ---- MouseEditor ----

MouseEditor::MouseEditor(OperationList& list, Store& store, Views& views, StatusLog& log, InputBackend& input)
    : RowEditor(list, store, views, log, {{RowKind::Mouse, Control::MouseAdd, texts::kAddCaption, texts::kEditCaption}}), input_(input) {}

void MouseEditor::OnOpened() {
  ShowAdding();
  views_.SetSelection(Control::MouseButton, 0);
  views_.SetSelection(Control::MouseAction, 0);
  views_.SetText(Control::MouseX, "");
  views_.SetText(Control::MouseY, "");
  views_.SetText(Control::MouseNotches, "");
  ShowType(kTypeClick);
  views_.SetText(Control::MouseLiveX, "");
  views_.SetText(Control::MouseLiveY, "");
  shownPointer_.reset();
}

void MouseEditor::ShowType(int type) {
  views_.SetSelection(Control::MouseType, type);
  OnTypeChanged();
}

void MouseEditor::OnTypeChanged() {
  const int type = views_.Selection(Control::MouseType);
  const bool move = type == kTypeMove;
  const bool wheel = type == kTypeWheel;
  views_.SetEnabled(Control::MouseX, move);
  views_.SetEnabled(Control::MouseY, move);
  views_.SetEnabled(Control::MouseButton, !move && !wheel);
  views_.SetEnabled(Control::MouseAction, !move && !wheel);
  views_.SetEnabled(Control::MouseNotches, wheel);
}

void MouseEditor::OnPointerTick() {
  const ScreenPoint p = input_.CursorPos();
  const std::pair<int32_t, int32_t> now{p.x, p.y};
  if (shownPointer_ == now) return;
  views_.SetText(Control::MouseLiveX, IntToText(p.x));
  views_.SetText(Control::MouseLiveY, IntToText(p.y));
  shownPointer_ = now;
}

void MouseEditor::Fill(int row) {
  const std::string kind = list_.CellText(row, kColKind);
  if (kind == texts::kKindWheel) {
    views_.SetText(Control::MouseX, "");
    views_.SetText(Control::MouseY, "");
    views_.SetText(Control::MouseNotches, list_.CellText(row, kColParam1));
    ShowType(kTypeWheel);
    return;
  }
  views_.SetText(Control::MouseNotches, "");
  const bool move = kind == texts::kKindMove;
  if (move) {
    views_.SetText(Control::MouseX, list_.CellText(row, kColX));
    views_.SetText(Control::MouseY, list_.CellText(row, kColY));
  } else {
    SelectEntry(views_, Control::MouseButton, list_.CellText(row, kColParam1));
    SelectEntry(views_, Control::MouseAction, list_.CellText(row, kColParam2));
    views_.SetText(Control::MouseX, "");
    views_.SetText(Control::MouseY, "");
  }
  ShowType(move ? kTypeMove : kTypeClick);
}

void MouseEditor::OnAdd() {
  const int type = views_.Selection(Control::MouseType);
  if (type == kTypeMove) {
    AddMove();
  } else if (type == kTypeWheel) {
    AddWheel();
  } else {
    AddClick();
  }
}

void MouseEditor::AddClick() {
  const std::string button = views_.Text(Control::MouseButton);
  const std::string action = views_.Text(Control::MouseAction);
  const bool saved = Save(RowKind::Mouse, Fields(texts::kKindClick, "0", "0", button, action, "0", "0"),
                          Fields(texts::kKindClick, "0", "0", button, action, "", "0"),
                          [&] { return store_.InsertClick(texts::kKindClick, button, action, list_.MacroId()); },
                          texts::kAddedClick);
  if (saved) ResetAfterAdd();
}

void MouseEditor::AddMove() {
  const std::string x = views_.Text(Control::MouseX);
  const std::string y = views_.Text(Control::MouseY);
  if (x.empty() || y.empty()) {
    views_.ShowMessage(texts::kMoveNeedsXY, MessageIcon::Error);
    return;
  }
  if (!IsNumberOrSay(views_, x, texts::kXNotNumber) || !IsNumberOrSay(views_, y, texts::kYNotNumber)) return;
  // The row shows the texts as typed; the store keeps their values (007 comes back as 7).
  const bool saved = Save(RowKind::Mouse, Fields(texts::kKindMove, x, y, "0", "0", "0", "0"),
                          Fields(texts::kKindMove, x, y, "", "", "", "0"),
                          [&] { return store_.InsertMove(texts::kKindMove, x, y, list_.MacroId()); },
                          texts::kAddedMove);
  if (saved) ResetAfterAdd();
}

void MouseEditor::AddWheel() {
  const std::string text = views_.Text(Control::MouseNotches);
  const auto notches = ParseInt32(text);
  if (!notches || *notches == 0 || *notches < -kMaxNotches || *notches > kMaxNotches) {
    views_.ShowMessage(texts::kNotchesNotNumber, MessageIcon::Error);
    return;
  }
  // Kept as its value, so 参数一 reads as a pass turns it.
  const std::string n = IntToText(*notches);
  const StoredOperation row = Fields(texts::kKindWheel, "0", "0", n, "", "", "0");
  const bool saved = Save(RowKind::Mouse, Fields(texts::kKindWheel, "0", "0", n, "0", "0", "0"), row,
                          [&] { return store_.InsertOperation(row, list_.MacroId()); }, texts::kAddedWheel);
  if (saved) ResetAfterAdd();
}

void MouseEditor::ResetAfterAdd() {
  // Back to click mode; the button and action boxes keep the user's choice.
  views_.SetText(Control::MouseX, "");
  views_.SetText(Control::MouseY, "");
  views_.SetText(Control::MouseNotches, "");
  ShowType(kTypeClick);
}

// ---- KeyEditor ----

KeyEditor::KeyEditor(OperationList& list, Store& store, Views& views, StatusLog& log)
    : RowEditor(list, store, views, log,
                {{RowKind::Keys, Control::KeyAdd, texts::kAddCaption, texts::kEditCaption},
                 {RowKind::Text, Control::KeyTextAdd, texts::kAddTextCaption, texts::kEditCaption},
                 {RowKind::KeyDown, Control::KeyDownAdd, texts::kAddKeyDownCaption, texts::kEditCaption},
                 {RowKind::KeyUp, Control::KeyUpAdd, texts::kAddKeyUpCaption, texts::kEditCaption}}) {}

void KeyEditor::OnOpened() {
  ShowAdding();
  views_.SetText(Control::Key1, "");
  views_.SetText(Control::Key2, "");
  views_.SetText(Control::Key3, "");
  views_.SetText(Control::KeyConvertIn, "");
  views_.SetText(Control::KeyConvertOut, "0");
  views_.SetText(Control::KeyText, "");
}

void KeyEditor::OnConverterChanged() {
  views_.SetText(Control::KeyConvertOut, IntToText(KeyCodeOfText(views_.Text(Control::KeyConvertIn))));
}

void KeyEditor::Fill(int row) {
  if (list_.KindOfRow(row) == RowKind::Text) {
    views_.SetText(Control::KeyText, list_.CellText(row, kColParam1));
    return;
  }
  if (const RowKind kind = list_.KindOfRow(row); kind == RowKind::KeyDown || kind == RowKind::KeyUp) {
    views_.SetText(Control::Key1, list_.CellText(row, kColParam1));
    views_.SetText(Control::Key2, "");
    views_.SetText(Control::Key3, "");
    return;
  }
  views_.SetText(Control::Key1, list_.CellText(row, kColParam1));
  views_.SetText(Control::Key2, KeyBoxText(list_.CellText(row, kColParam2)));
  views_.SetText(Control::Key3, KeyBoxText(list_.CellText(row, kColParam3)));
}

void KeyEditor::OnAdd() {
  const std::string k1 = views_.Text(Control::Key1);
  const std::string k2 = views_.Text(Control::Key2);
  const std::string k3 = views_.Text(Control::Key3);
  if (k1.empty()) {
    views_.ShowMessage(texts::kKeysNeedFirst, MessageIcon::Error);
    return;
  }
  // The second and third codes are optional; given, they must be numbers like the first.
  if (!IsNumberOrSay(views_, k1, texts::kKey1NotNumber)) return;
  if (!k2.empty() && !IsNumberOrSay(views_, k2, texts::kKey2NotNumber)) return;
  if (!k3.empty() && !IsNumberOrSay(views_, k3, texts::kKey3NotNumber)) return;
  // Stored as typed (empty stays empty); a code with many leading zeros can still exceed the
  // column's 50 characters, which the store refuses.
  const bool saved = Save(RowKind::Keys, Fields(texts::kKindKeys, "0", "0", k1, k2.empty() ? "0" : k2, k3.empty() ? "0" : k3, "0"),
                          Fields(texts::kKindKeys, "0", "0", k1, k2, k3, "0"),
                          [&] { return store_.InsertKeys(k1, k2, k3, list_.MacroId()); }, texts::kAddedKeys);
  if (!saved) return;
  views_.SetText(Control::Key1, "");
  views_.SetText(Control::Key2, "");
  views_.SetText(Control::Key3, "");
}

void KeyEditor::OnAddText() {
  // A multi-line box gives its line breaks as "\r\n"; the row keeps "\n", as a macro file writes it.
  const std::string text = LineBreaksAsNewline(views_.Text(Control::KeyText));
  const size_t length = Utf8Length(text);
  if (length == 0) {
    views_.ShowMessage(texts::kTextNeedsValue, MessageIcon::Error);
    return;
  }
  if (length > kMaxTextRowChars) {
    views_.ShowMessage(texts::kTextTooLong, MessageIcon::Error);
    return;
  }
  const StoredOperation row = Fields(texts::kKindText, "0", "0", text, "", "", "0");
  const bool saved = Save(RowKind::Text, Fields(texts::kKindText, "0", "0", text, "0", "0", "0"), row,
                          [&] { return store_.InsertOperation(row, list_.MacroId()); }, texts::kAddedText);
  if (saved) views_.SetText(Control::KeyText, "");
}

void KeyEditor::OnAddKeyHold(bool down) {
  const std::string k1 = views_.Text(Control::Key1);
  if (k1.empty()) {
    views_.ShowMessage(texts::kKeysNeedFirst, MessageIcon::Error);
    return;
  }
  if (!IsNumberOrSay(views_, k1, texts::kKey1NotNumber)) return;
  // One key each: a second code would be silently dropped, so it is refused instead.
  if (!views_.Text(Control::Key2).empty() || !views_.Text(Control::Key3).empty()) {
    views_.ShowMessage(texts::kKeyHoldOneCode, MessageIcon::Error);
    return;
  }
  const char* kind = down ? texts::kKindKeyDown : texts::kKindKeyUp;
  const StoredOperation row = Fields(kind, "0", "0", k1, "", "", "0");
  const bool saved = Save(down ? RowKind::KeyDown : RowKind::KeyUp, Fields(kind, "0", "0", k1, "0", "0", "0"), row,
                          [&] { return store_.InsertOperation(row, list_.MacroId()); },
                          down ? texts::kAddedKeyDown : texts::kAddedKeyUp);
  if (saved) views_.SetText(Control::Key1, "");
}

// ---- DelayEditor ----

DelayEditor::DelayEditor(OperationList& list, Store& store, Views& views, StatusLog& log)
    : RowEditor(list, store, views, log, {{RowKind::Delay, Control::DelayAdd, texts::kAddCaption, texts::kEditCaption}}) {}

void DelayEditor::OnOpened() {
  ShowAdding();
  views_.SetText(Control::DelayValue, "");
}

void DelayEditor::Fill(int row) { views_.SetText(Control::DelayValue, list_.CellText(row, kColDelay)); }

void DelayEditor::OnAdd() {
  const std::string ms = views_.Text(Control::DelayValue);
  if (ms.empty()) {
    views_.ShowMessage(texts::kDelayNeedsValue, MessageIcon::Error);
    return;
  }
  if (!IsNumberOrSay(views_, ms, texts::kDelayNotNumber)) return;
  // The box keeps its text, so the same delay can be added again with one press.
  Save(RowKind::Delay, Fields(texts::kKindDelay, "0", "0", "0", "0", "0", ms), Fields(texts::kKindDelay, "0", "0", "", "", "", ms),
       [&] { return store_.InsertDelay(ms, list_.MacroId()); }, texts::kAddedDelay);
}

int KeyCodeOfText(std::string_view text) {
  if (text.empty()) return 0;
  const auto c = static_cast<unsigned char>(text.front());
  if (c >= 0x80) return 0;  // the first byte of a UTF-8 sequence names no key
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  return c;
}

}  // namespace xs
