// Views over Win32 controls: every core read or write of a control is one message to it, with
// the text converted between UTF-8 and UTF-16 right at the call.
#include "Win32Views.h"

#include <commctrl.h>

#include <algorithm>

#include "Controls.h"
#include "Dialogs.h"
#include "Layout.h"
#include "Utf16.h"

namespace xs::win {
namespace {

struct Where {
  Surface surface;
  int id;
  bool combo;
  bool lines = false;  // a multi-line edit box, whose line breaks are "\r\n"
};

// The core's line breaks are "\n"; a multi-line edit box shows only "\r\n" as one.
std::wstring WithCrLf(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
    out += text[i];
  }
  return out;
}

Where WhereIs(Control c) {
  switch (c) {
    case Control::ProcessCombo: return {Surface::Main, kProcessCombo, true};
    case Control::PositionX: return {Surface::Main, kPositionX, false};
    case Control::PositionY: return {Surface::Main, kPositionY, false};
    case Control::ShownX: return {Surface::Main, kShownX, false};
    case Control::ShownY: return {Surface::Main, kShownY, false};
    case Control::LoopInterval: return {Surface::Main, kLoopInterval, false};
    case Control::RunMode: return {Surface::Main, kRunMode, true};
    case Control::RunCount: return {Surface::Main, kRunCount, false};
    case Control::MouseType: return {Surface::MouseEditor, kMouseType, true};
    case Control::MouseButton: return {Surface::MouseEditor, kMouseButton, true};
    case Control::MouseAction: return {Surface::MouseEditor, kMouseAction, true};
    case Control::MouseX: return {Surface::MouseEditor, kMouseX, false};
    case Control::MouseY: return {Surface::MouseEditor, kMouseY, false};
    case Control::MouseLiveX: return {Surface::MouseEditor, kMouseLiveX, false};
    case Control::MouseLiveY: return {Surface::MouseEditor, kMouseLiveY, false};
    case Control::MouseNotches: return {Surface::MouseEditor, kMouseNotches, false};
    case Control::Key1: return {Surface::KeyEditor, kKey1, false};
    case Control::Key2: return {Surface::KeyEditor, kKey2, false};
    case Control::Key3: return {Surface::KeyEditor, kKey3, false};
    case Control::KeyConvertIn: return {Surface::KeyEditor, kConvertIn, false};
    case Control::KeyConvertOut: return {Surface::KeyEditor, kConvertOut, false};
    case Control::KeyText: return {Surface::KeyEditor, kKeyText, false, true};
    case Control::DelayValue: return {Surface::DelayEditor, kDelayValue, false};
    case Control::MouseAdd: return {Surface::MouseEditor, kMouseAdd, false};
    case Control::KeyAdd: return {Surface::KeyEditor, kKeyAdd, false};
    case Control::KeyTextAdd: return {Surface::KeyEditor, kKeyTextAdd, false};
    case Control::KeyDownAdd: return {Surface::KeyEditor, kKeyDownAdd, false};
    case Control::KeyUpAdd: return {Surface::KeyEditor, kKeyUpAdd, false};
    case Control::DelayAdd: return {Surface::DelayEditor, kDelayAdd, false};
    case Control::PauseAfterMoveClick: return {Surface::Main, kPauseAfterMoveClick, false};
    case Control::AddPlace: return {Surface::Main, kAddPlace, false};
    case Control::StartButton: return {Surface::Main, kStart, false};
    case Control::StopButton: return {Surface::Main, kStop, false};
    case Control::RecordButton: return {Surface::Main, kRecord, false};
    case Control::RecordHotKey: return {Surface::Main, kRecordKey, false};
    case Control::StartHotKey: return {Surface::Main, kStartKey, false};
    case Control::StopHotKey: return {Surface::Main, kStopKey, false};
    case Control::Speed: return {Surface::Main, kSpeed, false};
    case Control::JitterMs: return {Surface::Main, kJitterMs, false};
    case Control::JitterPx: return {Surface::Main, kJitterPx, false};
    case Control::StopOnMouseMove: return {Surface::Main, kStopOnMouseMove, false};
    case Control::PlayHotKey: return {Surface::Main, kPlayKey, false};
    case Control::ScheduleKind: return {Surface::Main, kScheduleKind, true};
    case Control::ScheduleWhen: return {Surface::Main, kScheduleWhen, false};
    case Control::ScheduleEnabled: return {Surface::Main, kScheduleEnabled, false};
    case Control::HideToTray: return {Surface::Main, kHideToTray, false};
    case Control::MouseLiveColor: return {Surface::MouseEditor, kMouseLiveColor, false};
    case Control::WaitCaptureKey: return {Surface::MouseEditor, kWaitCaptureKey, false};
    case Control::WaitPointX: return {Surface::MouseEditor, kWaitPointX, false};
    case Control::WaitPointY: return {Surface::MouseEditor, kWaitPointY, false};
    case Control::WaitColor: return {Surface::MouseEditor, kWaitColor, false};
    case Control::WaitTolerance: return {Surface::MouseEditor, kWaitTolerance, false};
    case Control::WaitState: return {Surface::MouseEditor, kWaitState, true};
    case Control::WaitOnTimeout: return {Surface::MouseEditor, kWaitOnTimeout, true};
    case Control::WaitTimeoutMs: return {Surface::MouseEditor, kWaitTimeoutMs, false};
    case Control::WaitCaptureWidth: return {Surface::MouseEditor, kWaitCaptureWidth, false};
    case Control::WaitCaptureHeight: return {Surface::MouseEditor, kWaitCaptureHeight, false};
    case Control::WaitMinMatch: return {Surface::MouseEditor, kWaitMinMatch, false};
    case Control::WaitMoveTo: return {Surface::MouseEditor, kWaitMoveTo, false};
    case Control::WaitRegionX: return {Surface::MouseEditor, kWaitRegionX, false};
    case Control::WaitRegionY: return {Surface::MouseEditor, kWaitRegionY, false};
    case Control::WaitRegionWidth: return {Surface::MouseEditor, kWaitRegionWidth, false};
    case Control::WaitRegionHeight: return {Surface::MouseEditor, kWaitRegionHeight, false};
    case Control::WaitPicture: return {Surface::MouseEditor, kWaitPicture, false};
    case Control::WaitPictureSize: return {Surface::MouseEditor, kWaitPictureSize, false};
    case Control::WaitColorAdd: return {Surface::MouseEditor, kWaitColorAdd, false};
    case Control::WaitImageAdd: return {Surface::MouseEditor, kWaitImageAdd, false};
    case Control::WindowWaitTitle: return {Surface::Main, kWindowWaitTitle, false};
    case Control::WindowWaitState: return {Surface::Main, kWindowWaitState, true};
    case Control::WindowWaitTimeoutMs: return {Surface::Main, kWindowWaitTimeoutMs, false};
    case Control::WindowWaitOnTimeout: return {Surface::Main, kWindowWaitOnTimeout, true};
    case Control::WindowWaitAdd: return {Surface::Main, kWindowWaitAdd, false};
  }
  return {Surface::Main, 0, false};
}

bool IsEditableCombo(HWND w) { return (GetWindowLongW(w, GWL_STYLE) & 0x3) == CBS_DROPDOWN; }

// Selects one row (focused too, so the arrow keys go on from it) and scrolls it into view; -1
// leaves none selected.
void SelectRow(HWND list, int row) {
  if (!list) return;
  ListCtl_SetState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row < 0 || row >= ListCtl_ItemCount(list)) return;
  ListCtl_SetState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

std::optional<std::string> Narrowed(const std::optional<std::wstring>& w) {
  if (!w) return std::nullopt;
  return Narrow(*w);
}

}  // namespace

void Win32Views::Attach(Surface s, HWND window) {
  windows_[static_cast<size_t>(s)] = window;
  if (s == Surface::Main && window == nullptr) {
    makeHidden_ = nullptr;
    keptWrites_.clear();
  }
}

void Win32Views::HoldHiddenControls(std::function<void()> make) { makeHidden_ = std::move(make); }

void Win32Views::HiddenControlsMade() {
  makeHidden_ = nullptr;
  std::vector<std::function<void()>> writes;
  writes.swap(keptWrites_);
  for (const auto& write : writes) write();
}

bool Win32Views::StillToMake(Surface s, int id) const {
  const HWND window = Window(s);
  return makeHidden_ && s == Surface::Main && window && !GetDlgItem(window, id);
}

void Win32Views::MakeIfStillToMake(Surface s, int id) {
  if (StillToMake(s, id)) MakeHiddenNow();
}

void Win32Views::MakeHiddenNow() {
  if (!makeHidden_) return;
  const auto make = makeHidden_;  // it clears makeHidden_ on its way
  make();
}

bool Win32Views::Kept(Control c, std::function<void()> write) {
  const Where w = WhereIs(c);
  return w.surface == Surface::Main && Kept(w.id, std::move(write));
}

bool Win32Views::Kept(int mainId, std::function<void()> write) {
  if (!StillToMake(Surface::Main, mainId)) return false;
  keptWrites_.push_back(std::move(write));
  return true;
}

void Win32Views::ShowImage(Control c, const Image& image) {
  images_[c] = image;
  // Drawn by its window from ImageOf (WM_DRAWITEM).
  if (const HWND w = Find(c)) InvalidateRect(w, nullptr, TRUE);
}

const Image& Win32Views::ImageOf(Control c) const {
  static const Image kNone;
  const auto it = images_.find(c);
  return it == images_.end() ? kNone : it->second;
}

HWND Win32Views::MainItem(int id) {
  MakeIfStillToMake(Surface::Main, id);
  const HWND main = Window(Surface::Main);
  return main ? GetDlgItem(main, id) : nullptr;
}

HWND Win32Views::Find(Control c) {
  const Where w = WhereIs(c);
  MakeIfStillToMake(w.surface, w.id);
  const HWND window = Window(w.surface);
  return window ? GetDlgItem(window, w.id) : nullptr;
}

std::string Win32Views::Text(Control c) {
  const HWND w = Find(c);
  if (!w) return {};
  // A combo box's text is its selected entry; what the user typed into an editable one is not.
  if (WhereIs(c).combo) return Narrow(ComboCtl_ItemText(w, ComboCtl_Selection(w)));
  return Narrow(Ctl_GetText(w));
}

void Win32Views::SetText(Control c, std::string_view text) {
  if (Kept(c, [this, c, t = std::string(text)] { SetText(c, t); })) return;
  const HWND w = Find(c);
  if (!w) return;
  if (WhereIs(c).combo && !IsEditableCombo(w)) {
    ComboCtl_Select(w, ComboCtl_FindExact(w, Widen(text)));
    return;
  }
  const std::wstring wide = Widen(text);
  SetWindowTextW(w, (WhereIs(c).lines ? WithCrLf(wide) : wide).c_str());
}

void Win32Views::SetEnabled(Control c, bool enabled) {
  if (Kept(c, [this, c, enabled] { SetEnabled(c, enabled); })) return;
  if (const HWND w = Find(c)) EnableWindow(w, enabled ? TRUE : FALSE);
}

// A hot-key control's value: the key in the low byte, HOTKEYF_ flags in the high one.
HotKey Win32Views::HotKeyOf(Control c) {
  const HWND w = Find(c);
  if (!w) return {};
  const auto value = static_cast<WORD>(SendMessageW(w, HKM_GETHOTKEY, 0, 0));
  const BYTE flags = HIBYTE(value);
  HotKey key{LOBYTE(value), 0};
  if (flags & HOTKEYF_SHIFT) key.modifiers |= HotKey::kShift;
  if (flags & HOTKEYF_CONTROL) key.modifiers |= HotKey::kCtrl;
  if (flags & HOTKEYF_ALT) key.modifiers |= HotKey::kAlt;
  return key;
}

void Win32Views::SetHotKey(Control c, const HotKey& key) {
  if (Kept(c, [this, c, key] { SetHotKey(c, key); })) return;
  const HWND w = Find(c);
  if (!w) return;
  BYTE flags = 0;
  if (key.modifiers & HotKey::kShift) flags |= HOTKEYF_SHIFT;
  if (key.modifiers & HotKey::kCtrl) flags |= HOTKEYF_CONTROL;
  if (key.modifiers & HotKey::kAlt) flags |= HOTKEYF_ALT;
  SendMessageW(w, HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(key.key), flags), 0);
}

bool Win32Views::Checked(Control c) {
  const HWND w = Find(c);
  return w && SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Views::SetChecked(Control c, bool checked) {
  if (Kept(c, [this, c, checked] { SetChecked(c, checked); })) return;
  if (const HWND w = Find(c)) SendMessageW(w, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int Win32Views::Selection(Control c) {
  const HWND w = Find(c);
  return w && WhereIs(c).combo ? ComboCtl_Selection(w) : -1;
}

void Win32Views::SetSelection(Control c, int index) {
  if (Kept(c, [this, c, index] { SetSelection(c, index); })) return;
  const HWND w = Find(c);
  if (w && WhereIs(c).combo) ComboCtl_Select(w, index);
}

void Win32Views::SetItems(Control c, const std::vector<std::string>& items) {
  if (Kept(c, [this, c, items] { SetItems(c, items); })) return;
  const HWND w = Find(c);
  if (!w || !WhereIs(c).combo) return;
  SendMessageW(w, WM_SETREDRAW, FALSE, 0);
  ComboCtl_Clear(w);
  for (const auto& item : items) ComboCtl_Add(w, Widen(item));
  SendMessageW(w, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(w, nullptr, TRUE);
}

std::string Win32Views::ItemText(Control c, int index) {
  const HWND w = Find(c);
  return w && WhereIs(c).combo ? Narrow(ComboCtl_ItemText(w, index)) : std::string();
}

std::string Win32Views::Title() { return Narrow(Ctl_GetText(Window(Surface::Main))); }

void Win32Views::SetTitle(std::string_view title) {
  if (const HWND main = Window(Surface::Main)) SetWindowTextW(main, Widen(title).c_str());
}

int Win32Views::CurrentPage() {
  const HWND tab = MainItem(kTab);
  return tab ? TabCtl_Current(tab) : 0;
}

void Win32Views::ShowPage(int page) {
  if (page != 0) MakeHiddenNow();
  const HWND main = Window(Surface::Main);
  const HWND tab = MainItem(kTab);
  if (!main || !tab) return;
  TabCtl_Select(tab, page);
  xs::win::ShowPage(main, MainLayout(), page);
}

void Win32Views::ListRowsChanged(int rowCount) {
  const HWND list = MainItem(kList);
  if (!list) return;
  // The core appends rows one at a time and otherwise rebuilds or empties the list: a rebuilt
  // list starts without a selection, as a list whose rows were all removed would, so "删除" can
  // never act on a row that merely moved into the selected place.
  if (rowCount <= ListCtl_ItemCount(list)) ListCtl_SetState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListCtl_SetItemCount(list, rowCount);
  InvalidateRect(list, nullptr, TRUE);
}

void Win32Views::ListSelectRow(int row) { SelectRow(MainItem(kList), row); }

void Win32Views::ListMarkChanged(int oldRow, int newRow) {
  const HWND list = MainItem(kList);
  if (!list) return;
  // The list asks for the mark (its callback mask): the two rows need only be drawn again.
  const int count = ListCtl_ItemCount(list);
  for (const int row : {oldRow, newRow}) {
    if (row >= 0 && row < count) SendMessageW(list, LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
  }
  if (newRow >= 0 && newRow < count) SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(newRow), FALSE);
  // Painted now: the core says so only when the pass has time to spare.
  UpdateWindow(list);
}

void Win32Views::MacroRowsChanged(int rowCount) {
  if (Kept(kMacroList, [this, rowCount] { MacroRowsChanged(rowCount); })) return;
  const HWND list = MainItem(kMacroList);
  if (!list) return;
  // The core selects the row it means after every change; a selection past the end goes.
  if (ListCtl_Selected(list) >= rowCount) ListCtl_SetState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListCtl_SetItemCount(list, rowCount);
  InvalidateRect(list, nullptr, TRUE);
}

int Win32Views::MacroSelectedRow() {
  const HWND list = MainItem(kMacroList);
  return list ? ListCtl_Selected(list) : -1;
}

void Win32Views::MacroSelectRow(int row) {
  if (Kept(kMacroList, [this, row] { MacroSelectRow(row); })) return;
  SelectRow(MainItem(kMacroList), row);
}

std::optional<std::string> Win32Views::AskText(std::string_view prompt, std::string_view initial) {
  return Narrowed(AskTextBox(Widen(prompt), Widen(initial)));
}

bool Win32Views::AskYesNo(std::string_view question) { return AskYesNoBox(Widen(question)); }

std::optional<std::string> Win32Views::AskOpenFile() { return Narrowed(AskOpenPath(Window(Surface::Main))); }

std::optional<std::string> Win32Views::AskSaveFile(std::string_view defaultName) {
  return Narrowed(AskSavePath(Window(Surface::Main), Widen(defaultName)));
}

int Win32Views::ListSelectedRow() {
  const HWND list = MainItem(kList);
  return list ? ListCtl_Selected(list) : -1;
}

void Win32Views::LogReplaceAll(std::string_view text) {
  const HWND log = MainItem(kStatusLog);
  if (!log) return;
  logHeldText_.clear();
  SetWindowTextW(log, Widen(text).c_str());
  logLines_ = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // A multi-line edit raises no EN_CHANGE for WM_SETTEXT, so the caret rule runs here too.
  EditCtl_SetCaretToEnd(log);
}

void Win32Views::LogAppend(std::string_view text) {
  const HWND log = MainItem(kStatusLog);
  if (!log) return;
  logLines_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (logPaintHeld_) {
    logHeldText_ += Widen(text);
    return;
  }
  AppendToLogBox(log, Widen(text));
}

void Win32Views::AppendToLogBox(HWND log, const std::wstring& text) {
  // Inserting at the end costs the same however long the log is; reading and rewriting the
  // whole text would not.
  const int end = EditCtl_TextLength(log);
  EditCtl_Select(log, end, end);
  EditCtl_Replace(log, text);
  EditCtl_SetCaretToEnd(log);
}

void Win32Views::WriteHeldLogText(HWND log) {
  if (logHeldText_.empty()) return;
  std::wstring text;
  text.swap(logHeldText_);
  AppendToLogBox(log, text);
}

void Win32Views::LogRemoveLeadingLines(int count) {
  const HWND log = MainItem(kStatusLog);
  if (!log || count <= 0) return;
  WriteHeldLogText(log);  // the count is of every line written
  const std::wstring text = Ctl_GetText(log);
  size_t offset = 0;
  int removed = 0;
  while (removed < count) {
    const size_t nl = text.find(L'\n', offset);
    if (nl == std::wstring::npos) {
      offset = text.size();
      break;
    }
    offset = nl + 1;
    ++removed;
  }
  EditCtl_Select(log, 0, static_cast<int>(offset));
  EditCtl_Replace(log, L"");
  logLines_ = std::max(0, logLines_ - removed);
  EditCtl_SetCaretToEnd(log);
}

void Win32Views::HoldLogPaint(bool hold) {
  logPaintHeld_ = hold;
  if (hold) return;
  const HWND log = MainItem(kStatusLog);
  if (!log) {
    logHeldText_.clear();
    return;
  }
  WriteHeldLogText(log);
  // Painted now, not left to a WM_PAINT that would come at some later dispatch, between two rows.
  UpdateWindow(log);
}

void Win32Views::ShowMessage(std::string_view text, MessageIcon icon) {
  const UINT iconFlag = icon == MessageIcon::Error ? MB_ICONERROR : 0;
  // A box stops whatever plays until it is closed: the log may as well be painted meanwhile.
  const bool held = logPaintHeld_;
  if (held) HoldLogPaint(false);
  MessageBoxW(nullptr, Widen(text).c_str(), L"信息：", MB_OK | MB_TASKMODAL | iconFlag);
  if (held) HoldLogPaint(true);
}

}  // namespace xs::win
