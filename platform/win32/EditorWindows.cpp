// The editor windows: creation from their layout tables, the one-instance rule, and the routing
// of their buttons, combo picks, text changes and pointer timer to the core's editors.
#include "EditorWindows.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "Controls.h"
#include "Failures.h"
#include "WindowClass.h"
#include "app/Texts.h"

namespace xs::win {
namespace {

// Only the mouse editor sets this timer, but WM_DESTROY kills it for every kind, and WM_TIMER acts
// on it only in the mouse editor's slot.
constexpr UINT_PTR kPointerTimerId = 1;
// There is no sizing frame or maximise box, so each window keeps the size SizeAndCentre gives it
// from its table; only WM_DPICHANGED moves the controls afterwards.
constexpr DWORD kEditorStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Per-kind data from InfoOf: the class to register, the Views surface to attach, the outer size at
// 96 DPI, and the layout table, read at creation and again on each DPI change.
struct EditorInfo {
  const wchar_t* className;
  Surface surface;
  SIZE size;
  std::span<const ControlDef> (*layout)();
};

// Gives the core editor whose edit Open cancels; Mouse falls through to RowKind::Mouse.
RowKind RowKindOf(EditorKind kind) {
  switch (kind) {
    case EditorKind::Keys: return RowKind::Keys;
    case EditorKind::Delay: return RowKind::Delay;
    case EditorKind::Mouse: break;
  }
  return RowKind::Mouse;
}

// Several row kinds share one window: a KeyUp row, for example, is edited in the keyboard editor,
// and Wait, Place and Other rows fall through to the mouse editor.
EditorKind EditorOf(RowKind kind) {
  switch (kind) {
    case RowKind::Keys:
    case RowKind::Text:
    case RowKind::KeyDown:
    case RowKind::KeyUp: return EditorKind::Keys;
    case RowKind::Delay: return EditorKind::Delay;
    case RowKind::Mouse:
    case RowKind::Place:
    case RowKind::Wait:  // colour and picture waits are made in the mouse editor
    case RowKind::Other: break;
  }
  return EditorKind::Mouse;
}

EditorInfo InfoOf(EditorKind kind) {
  switch (kind) {
    case EditorKind::Mouse: return {kMouseEditorClass, Surface::MouseEditor, kMouseEditorSize, MouseEditorLayout};
    case EditorKind::Keys: return {kKeyEditorClass, Surface::KeyEditor, kKeyEditorSize, KeyEditorLayout};
    case EditorKind::Delay: return {kDelayEditorClass, Surface::DelayEditor, kDelayEditorSize, DelayEditorLayout};
  }
  // Reached only by a value outside the three enumerators, which gets the delay editor.
  return {kDelayEditorClass, Surface::DelayEditor, kDelayEditorSize, DelayEditorLayout};
}

}  // namespace

void DrawPicture(HDC dc, const RECT& box, const Image& picture) {
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  if (picture.Empty()) return;
  const int boxW = box.right - box.left, boxH = box.bottom - box.top;
  // The largest scale that fits, as a fraction num/den (a picture larger than the box shrinks).
  int num = boxW, den = picture.width;
  // Cross-multiplied in 64 bits to compare shapes without dividing. For example, a 200x100 picture
  // in a 72x72 box gives 72*200=14400, which is not below 72*100=7200, so the width rules with
  // 72/200. The picture is drawn 72x36, 18 pixels below the box's top.
  if (static_cast<int64_t>(boxH) * picture.width < static_cast<int64_t>(boxW) * picture.height) {
    num = boxH;
    den = picture.height;
  }
  // MulDiv rounds, so a 1000x1 picture in that box would get height 0; max keeps it at one pixel.
  const int w = std::max(1, MulDiv(picture.width, num, den)), h = std::max(1, MulDiv(picture.height, num, den));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // rows from the top down, as Image keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB is B, G, R, 0 in memory, as a 32-bit DIB wants
  info.bmiHeader.biCompression = BI_RGB;
  // COLORONCOLOR drops or repeats whole pixels instead of blending them, which keeps the blocks
  // the header describes.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, box.left + (boxW - w) / 2, box.top + (boxH - h) / 2, w, h, 0, 0, picture.width, picture.height,
                picture.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// Slot i gets kind i (0 Mouse, 1 Keys, 2 Delay), matching the cast Show and Window use to index
// slots_. Proc reaches this object through owner.
EditorWindows::EditorWindows(App& app, Win32Views& views) : app_(app), views_(views) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].owner = this;
    slots_[i].kind = static_cast<EditorKind>(i);
  }
}

// The WM_DESTROY handling still calls app_ and views_ here, so both must outlive this object.
EditorWindows::~EditorWindows() {
  for (auto& slot : slots_)
    if (slot.hwnd) DestroyWindow(slot.hwnd);
}

void EditorWindows::Open(EditorKind kind) {
  // Show returns false only for a window that was already open. Its row edit is then cancelled,
  // and for the mouse editor so is the screen-wait edit. A new or refused window has nothing to
  // cancel.
  if (Show(kind)) return;
  app_.Editor(RowKindOf(kind)).CancelEdit();
  if (kind == EditorKind::Mouse) app_.ScreenWaits().CancelEdit();
}

void EditorWindows::OpenToEditSelectedRow() {
  const auto rowKind = app_.EditorForSelectedRow();
  if (!rowKind) return;
  // "窗口复位" and "等待窗口" rows are edited on the main window's settings page, which the core
  // shows.
  if (!app_.SelectedRowEditedOnSettingsPage()) Show(EditorOf(*rowKind));
  app_.BeginEditSelectedRow();
}

bool EditorWindows::Show(EditorKind kind) {
  Slot& slot = slots_[static_cast<size_t>(kind)];
  if (slot.hwnd) {
    if (IsIconic(slot.hwnd)) ShowWindow(slot.hwnd, SW_RESTORE);
    SetForegroundWindow(slot.hwnd);
    return false;
  }
  const EditorInfo info = InfoOf(kind);
  // The failure itself has been reported; the user learns that the editor did not open.
  // A window that was not made has no edit to cancel: it counts as new.
  const auto refused = [this] {
    views_.ShowMessage(texts::kEditorWindowFailed, MessageIcon::Error);
    return true;
  };
  if (!RegisterTopLevelClass(info.className, Proc)) return refused();
  // Passing &slot lets Proc store hwnd into the slot during WM_NCCREATE, before CreateWindowExW
  // returns.
  const HWND hwnd = CreateWindowExW(0, info.className, L"", kEditorStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                    nullptr, nullptr, ThisModule(), &slot);
  if (!hwnd) {
    // Read at once, because building the message string could overwrite the last error.
    const DWORD error = GetLastError();
    ReportFailure(L"CreateWindowExW of " + std::wstring(info.className), error);
    return refused();
  }
  const UINT dpi = GetDpiForWindow(hwnd);
  slot.font = MakeUiFont(dpi);
  if (!CreateControls(hwnd, info.layout(), dpi, slot.font.get())) {
    // WM_DESTROY and WM_NCDESTROY detach the surface and empty the slot, so a later Show tries
    // again from scratch.
    DestroyWindow(hwnd);
    return refused();
  }
  SizeAndCentre(hwnd, info.size);
  // Attached before the OnOpened calls, so the core can reach the new controls while it sets them
  // up.
  views_.Attach(info.surface, hwnd);
  switch (kind) {
    case EditorKind::Mouse:
      // Without the timer the editor still works; only the live pointer labels stand still.
      if (!SetTimer(hwnd, kPointerTimerId, kPointerTickMs, nullptr)) ReportFailure(L"SetTimer of the mouse editor");
      EditCtl_SetLimit(GetDlgItem(hwnd, kWaitColor), 7);  // "#RRGGBB"
      app_.OnMouseEditorOpened();
      break;
    case EditorKind::Keys:
      // The conversion box takes a single character.
      EditCtl_SetLimit(GetDlgItem(hwnd, kConvertIn), 1);
      app_.Keys().OnOpened();
      break;
    case EditorKind::Delay: app_.Delay().OnOpened(); break;
  }
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  return true;
}

LRESULT CALLBACK EditorWindows::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages sent before WM_NCCREATE find no slot and get the default handling below.
  if (msg == WM_NCCREATE) {
    auto* slot = static_cast<Slot*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    slot->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(slot));
  }
  auto* slot = reinterpret_cast<Slot*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!slot) return DefWindowProcW(hwnd, msg, wp, lp);
  // An exception thrown by the core is reported, and the message falls back to DefWindowProcW.
  return Guarded(
      L"an editor window", [&] { return slot->owner->Handle(*slot, msg, wp, lp); },
      [&] { return DefWindowProcW(hwnd, msg, wp, lp); });
}

LRESULT EditorWindows::Handle(Slot& slot, UINT msg, WPARAM wp, LPARAM lp) {
  const HWND hwnd = slot.hwnd;
  switch (msg) {
    case WM_COMMAND:
      OnCommand(slot.kind, LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_TIMER:
      // One tick refreshes both the pointer labels and the screen-wait editor's live values.
      if (wp == kPointerTimerId && slot.kind == EditorKind::Mouse) {
        app_.Mouse().OnPointerTick();
        app_.ScreenWaits().OnPointerTick();
      }
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (slot.kind == EditorKind::Mouse && item.CtlID == kWaitPicture) {
        DrawPicture(item.hDC, item.rcItem, views_.ImageOf(Control::WaitPicture));
        return TRUE;
      }
      break;
    }
    // wp's high word carries the new DPI, and lp the suggested window rectangle. The new font is
    // made and given to every control before the old one is freed.
    case WM_DPICHANGED: {
      const UINT dpi = HIWORD(wp);
      const RECT* r = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      UniqueFont font = MakeUiFont(dpi);
      PlaceControls(hwnd, InfoOf(slot.kind).layout(), dpi, font.get());
      slot.font = std::move(font);  // the old one only after no control uses it
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    // Detaching the surface stops the core from writing to controls that are going away.
    case WM_DESTROY:
      KillTimer(hwnd, kPointerTimerId);
      if (slot.kind == EditorKind::Mouse) app_.OnMouseEditorClosed();
      views_.Attach(InfoOf(slot.kind).surface, nullptr);
      return 0;
    case WM_NCDESTROY: {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      // Emptied here, in the last message, so Window returns nullptr and Show creates a new window
      // next time.
      slot.hwnd = nullptr;
      slot.font.reset();  // the children are gone by now
      return DefWindowProcW(hwnd, msg, wp, lp);
    }
    default: break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Each id is matched together with its notification code. For example, kConvertIn reports only
// EN_CHANGE, and any other code from any control is ignored.
void EditorWindows::OnCommand(EditorKind kind, int id, int code) {
  switch (kind) {
    case EditorKind::Mouse:
      if (id == kMouseType && code == CBN_SELCHANGE) app_.Mouse().OnTypeChanged();
      if (id == kMouseAdd && code == BN_CLICKED) app_.Mouse().OnAdd();
      if (id == kWaitColorAdd && code == BN_CLICKED) app_.ScreenWaits().OnAddColor();
      if (id == kWaitImageAdd && code == BN_CLICKED) app_.ScreenWaits().OnAddImage();
      break;
    case EditorKind::Keys:
      if (id == kConvertIn && code == EN_CHANGE) app_.Keys().OnConverterChanged();
      if (id == kKeyAdd && code == BN_CLICKED) app_.Keys().OnAdd();
      if (id == kKeyTextAdd && code == BN_CLICKED) app_.Keys().OnAddText();
      if (id == kKeyDownAdd && code == BN_CLICKED) app_.Keys().OnAddKeyHold(true);
      if (id == kKeyUpAdd && code == BN_CLICKED) app_.Keys().OnAddKeyHold(false);
      break;
    case EditorKind::Delay:
      if (id == kDelayAdd && code == BN_CLICKED) app_.Delay().OnAdd();
      break;
  }
}

}  // namespace xs::win
