// The main window: its creation from the layout table, and the routing of buttons, the tab
// control, the list, the StatusLog, hot keys and the repetition timer to the core.
#include "MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "Controls.h"
#include "Failures.h"
#include "WindowClass.h"
#include "MessagePump.h"
#include "SingleInstance.h"
#include "Utf16.h"
#include "app/Texts.h"
#include "operations/Texts.h"

namespace xs::win {
namespace {

constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The pointer position of a mouse message, in the receiving window's client coordinates.
POINT PointOf(LPARAM lp) { return {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

// Posted once per user pick of 组合框2 (see OnCommand).
constexpr UINT kRunModePicked = WM_APP + 1;
// Posted when a launch request was answered Playing: the run begins once the sender has its answer.
constexpr UINT kPlayRequested = WM_APP + 2;
// Posted at start: the notification-area icon is added once the window is up. Under wine the shell's
// answers took 40-60 ms, which the first window does not need to wait for.
constexpr UINT kAddTrayIcon = WM_APP + 3;
// Posted at start, before kAddTrayIcon: the controls of the pages not shown at first.
constexpr UINT kMakeHiddenPages = WM_APP + 4;

class PopupMenu {
 public:
  PopupMenu() : menu_(CreatePopupMenu()) {}
  ~PopupMenu() {
    if (menu_) DestroyMenu(menu_);
  }
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  [[nodiscard]] HMENU get() const { return menu_; }

 private:
  HMENU menu_;
};

}  // namespace

MainWindow::MainWindow(App& app, Win32Views& views, EditorWindows& editors)
    : app_(app), views_(views), editors_(editors) {}

MainWindow::~MainWindow() { Destroy(); }

bool MainWindow::Create() {
  if (hwnd_) return true;
  if (!RegisterTopLevelClass(kMainWindowClass, Proc)) return false;
  const std::wstring title = Widen(texts::kTitle);
  // Made at size 0 first: its DPI is known only once it exists.
  const HWND hwnd = CreateWindowExW(WS_EX_APPWINDOW, kMainWindowClass, title.c_str(), kMainStyle, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 0, 0, nullptr, nullptr, ThisModule(), this);
  if (!hwnd) {
    ReportFailure(L"CreateWindowExW of the main window");
    return false;
  }
  const UINT dpi = GetDpiForWindow(hwnd);
  font_ = MakeUiFont(dpi);
  if (!CreateControls(hwnd, MainLayout(), dpi, font_.get(), ControlPart::Shown)) {
    DestroyWindow(hwnd);  // not started: the window goes without the shutdown sequence
    return false;
  }
  Ctl_SetText(Item(kContact), Widen(texts::kContactLine));
  Subclass(Item(kList), ListProc, reinterpret_cast<DWORD_PTR>(this));
  // The row being played is drawn drop-highlighted: the list asks the core which one it is.
  SendMessageW(Item(kList), LVM_SETCALLBACKMASK, LVIS_DROPHILITED, 0);
  DragAcceptFiles(hwnd, TRUE);  // a macro file dropped on the window is imported
  SizeAndCentre(hwnd, kMainSize);
  views_.Attach(Surface::Main, hwnd);
  views_.HoldHiddenControls([this] { MakeHiddenPages(); });
  return true;
}

bool MainWindow::Start() {
  if (!hwnd_) return false;
  started_ = app_.OnMainWindowCreated();
  if (!started_) return false;
  if (!PostMessageW(hwnd_, kMakeHiddenPages, 0, 0)) MakeHiddenPages();
  if (!PostMessageW(hwnd_, kAddTrayIcon, 0, 0)) AddTrayIcon();
  return true;
}

void MainWindow::MakeHiddenPages() {
  if (hiddenPagesMade_ || !hwnd_) return;
  hiddenPagesMade_ = true;
  // A control that could not be made is reported; the rest of the window works without it.
  (void)CreateControls(hwnd_, MainLayout(), GetDpiForWindow(hwnd_), font_.get(), ControlPart::Hidden);
  views_.HiddenControlsMade();
}

void MainWindow::AddTrayIcon() {
  tray_.Add(hwnd_);
  // The tip follows the run's pass and row: a few looks a second, each cheap when nothing changed.
  if (!SetTimer(hwnd_, kTrayTimerId, 250, nullptr)) ReportFailure(L"SetTimer of the tray icon");
}

void MainWindow::Show(int cmdShow) {
  if (!hwnd_) return;
  ShowWindow(hwnd_, cmdShow);
  UpdateWindow(hwnd_);
}

void MainWindow::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

LaunchReply MainWindow::TakeLaunchRequest(const LaunchRequest& request) {
  const LaunchReply reply = app_.OnLaunchRequest(request);
  if (reply == LaunchReply::Shown) BringToFront(hwnd_);
  if (reply == LaunchReply::Playing) PostMessageW(hwnd_, kPlayRequested, 0, 0);
  return reply;
}

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return Guarded(
      L"the main window", [&] { return self->Handle(msg, wp, lp); },
      [&] { return DefWindowProcW(hwnd, msg, wp, lp); });
}

LRESULT MainWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lp), lp);
    case kRunModePicked:
      runModePickPending_ = false;
      app_.Settings().OnRunModeSelected();
      return 0;
    case WM_COPYDATA: {
      // Sent by a second start: answered at once, never with a box (the sender waits for it).
      const auto request = LaunchRequestOf(*reinterpret_cast<const COPYDATASTRUCT*>(lp));
      return request ? static_cast<LRESULT>(TakeLaunchRequest(*request)) : 0;
    }
    case kPlayRequested:
      app_.PlayRequested();
      return 0;
    case kMakeHiddenPages:
      MakeHiddenPages();
      return 0;
    case kAddTrayIcon:
      AddTrayIcon();
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wp));
      return 0;
    case WM_HOTKEY:
      app_.OnHotKey(static_cast<int>(wp));
      return 0;
    case WM_TIMER:
      if (wp == kRepeatTimerId) app_.Runs().OnTimerTick();
      if (wp == kAlarmTimerId) {
        KillTimer(hwnd_, kAlarmTimerId);  // one notification; the core arms the next
        app_.OnAlarm();
      }
      if (wp == kTrayTimerId) tray_.Update();
      return 0;
    case WM_CTLCOLOREDIT:
      if (reinterpret_cast<HWND>(lp) == Item(kStatusLog)) {
        const HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      }
      break;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd_);
      return 0;
    case kTrayMessage:
      tray_.OnMessage(lp);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd_, kTrayTimerId);
      tray_.Remove();
      if (started_) {
        app_.OnMainWindowDestroying();
        PostQuitMessage(0);
      }
      views_.Attach(Surface::Main, nullptr);
      return 0;
    case WM_NCDESTROY: {
      const HWND hwnd = hwnd_;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      started_ = false;
      hiddenPagesMade_ = false;
      font_.reset();  // the children are gone by now
      return DefWindowProcW(hwnd, msg, wp, lp);
    }
    default: break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

void MainWindow::OnCommand(int id, int code) {
  if (id == kStatusLog) {
    // Every change, the user's typing included, leaves the caret at the end, in view.
    if (code == EN_CHANGE) EditCtl_SetCaretToEnd(Item(kStatusLog));
    return;
  }
  if (id == kRunMode) {
    // A pick of the entry already selected raises only CBN_SELENDOK, a pick of another entry
    // raises CBN_SELCHANGE as well (in an order the system does not fix), and arrow keys on the
    // closed box raise CBN_SELCHANGE alone. Both mark the pick; one posted message then reports it
    // once, after the box has finished its own work.
    if ((code == CBN_SELCHANGE || code == CBN_SELENDOK) && !runModePickPending_) {
      runModePickPending_ = PostMessageW(hwnd_, kRunModePicked, 0, 0) != 0;
    }
    return;
  }
  if (code != BN_CLICKED) return;  // also 0 for menu items
  switch (id) {
    case kAddMouse: editors_.Open(EditorKind::Mouse); break;
    case kAddDelay: editors_.Open(EditorKind::Delay); break;
    case kAddKeys: editors_.Open(EditorKind::Keys); break;
    case kClearAll: app_.List().ClearAll(); break;
    case kStart: app_.Runs().Start(); break;
    case kStop: app_.OnCancel(); break;
    case kAbout: app_.ShowAbout(); break;
    case kRefreshProcesses: app_.Locator().RefreshProcessList(); break;
    case kLoadPosition: app_.Positions().LoadPosition(); break;
    case kSavePosition: app_.Positions().SavePosition(); break;
    case kClearPosition: app_.Positions().ClearPosition(); break;
    case kResetWindow: app_.Positions().ResetWindow(); break;
    case kAddPlace: app_.Place().OnAdd(); break;
    case kWindowWaitAdd: app_.WindowWaits().OnAdd(); break;
    case kShowPosition: app_.Locator().ShowWindowPosition(); break;
    case kSaveInterval: app_.Settings().SaveLoopInterval(); break;
    case kSaveRunMode: app_.Settings().SaveRunMode(); break;
    case kNewMacro: app_.Macros().OnNew(); break;
    case kRenameMacro: app_.Macros().OnRename(); break;
    case kCopyMacro: app_.Macros().OnCopy(); break;
    case kDeleteMacro: app_.Macros().OnDelete(); break;
    case kMakeCurrent: app_.Macros().OnMakeCurrent(); break;
    case kImportMacro: app_.Macros().OnImport(); break;
    case kExportMacro: app_.Macros().OnExport(); break;
    case kSaveOptions: app_.Macros().OnSaveOptions(); break;
    case kRecord: app_.ToggleRecording(); break;
    case kSaveHotKeys: app_.HotKeyOptions().OnSave(); break;
    case kSavePlayKey: app_.Macros().OnSavePlayKey(); break;
    case kSaveSchedule: app_.Macros().OnSaveSchedule(); break;
    case kHideToTray: app_.OnHideToTrayClicked(); break;
    default: break;
  }
}

LRESULT MainWindow::OnNotify(const NMHDR& hdr, LPARAM lp) {
  if (hdr.idFrom == kTab && hdr.code == TCN_SELCHANGE) {
    MakeHiddenPages();
    ShowPage(hwnd_, MainLayout(), TabCtl_Current(Item(kTab)));
    app_.OnTabPageChanged();
    return 0;
  }
  const bool rows = hdr.idFrom == kList, macros = hdr.idFrom == kMacroList;
  if ((rows || macros) && hdr.code == LVN_GETDISPINFOW) {
    auto& item = reinterpret_cast<NMLVDISPINFOW*>(lp)->item;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
      cellText_ = Widen(rows ? app_.List().ShownCellText(item.iItem, item.iSubItem)
                             : app_.Macros().CellText(item.iItem, item.iSubItem));
      lstrcpynW(item.pszText, cellText_.c_str(), item.cchTextMax);
    }
    if (rows && (item.mask & LVIF_STATE) && (item.stateMask & LVIS_DROPHILITED)) {
      item.state &= ~static_cast<UINT>(LVIS_DROPHILITED);
      if (item.iItem == app_.List().MarkedRow()) item.state |= LVIS_DROPHILITED;
    }
    return 0;
  }
  // The row being played in the colours of a selected row, whether or not the list has the focus
  // (some versions of the list view draw no drop-highlight of their own).
  if (rows && hdr.code == NM_CUSTOMDRAW) {
    auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
        static_cast<int>(draw.nmcd.dwItemSpec) == app_.List().MarkedRow()) {
      draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
      draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
    }
    return CDRF_DODEFAULT;
  }
  // A double click on a row: "修改".
  if (rows && hdr.code == NM_DBLCLK && reinterpret_cast<const NMITEMACTIVATE*>(lp)->iItem >= 0) {
    editors_.OpenToEditSelectedRow();
    return 0;
  }
  if (macros && hdr.code == LVN_ITEMCHANGED) {
    const auto& change = *reinterpret_cast<const NMLISTVIEW*>(lp);
    if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
      app_.Macros().OnMacroSelected();
    return 0;
  }
  if (rows && hdr.code == LVN_BEGINDRAG) {
    BeginRowDrag(reinterpret_cast<const NMLISTVIEW*>(lp)->iItem);
    return 0;
  }
  return 0;
}

// The right button never reaches the list: a right click neither selects nor deselects a row,
// and the menu acts on the row selected before. During a row drag the list has the capture and
// its mouse messages are the drag's.
LRESULT CALLBACK MainWindow::ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self) {
  const auto body = [&]() -> LRESULT {
    auto* window = reinterpret_cast<MainWindow*>(self);
    const bool dragging = window->dragFrom_ >= 0;
    switch (msg) {
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
        if (!dragging) window->OnListRightButton();
        return 0;
      case WM_RBUTTONUP: return 0;
      case WM_KEYDOWN:
        if (!dragging && window->OnListKey(wp)) return 0;
        break;
      case WM_MOUSEMOVE:
        if (!dragging) break;
        window->OnRowDragMove(PointOf(lp));
        return 0;
      case WM_LBUTTONUP:
        if (!dragging) break;
        window->OnRowDragMove(PointOf(lp));
        window->EndRowDrag(true);
        return 0;
      case WM_CAPTURECHANGED:  // Esc, another window, or the system took the mouse: no drop
        if (dragging) window->EndRowDrag(false);
        break;
      case WM_NCDESTROY: RemoveWindowSubclass(hwnd, ListProc, id); break;
      default: break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
  };
  return Guarded(L"the operation list", body, [&] { return DefSubclassProc(hwnd, msg, wp, lp); });
}

bool MainWindow::OnListKey(WPARAM key) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (key) {
    case VK_RETURN: editors_.OpenToEditSelectedRow(); return true;
    case VK_DELETE: app_.List().DeleteSelected(); return true;
    case VK_UP:
      if (!ctrl) return false;
      app_.List().MoveSelectedUp();
      return true;
    case VK_DOWN:
      if (!ctrl) return false;
      app_.List().MoveSelectedDown();
      return true;
    default: return false;
  }
}

void MainWindow::BeginRowDrag(int row) {
  const HWND list = Item(kList);
  if (row < 0 || row >= app_.List().RowCount() || !list) return;
  dragFrom_ = row;
  dragGap_ = -1;
  SetCapture(list);
  // The drop place: a dark line laid over the list, above it in the Z order.
  const HWND mark = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_BLACKRECT, 0, 0, 0, 0, hwnd_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDropMark)), ThisModule(), nullptr);
  if (mark) SetWindowPos(mark, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int MainWindow::DropGapAt(POINT p) const {
  const HWND list = Item(kList);
  const int n = ListCtl_ItemCount(list);
  const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  RECT first{LVIR_BOUNDS, 0, 0, 0};
  if (n == 0 || !SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first)))
    return 0;
  const int height = std::max<int>(1, first.bottom - first.top);
  // The gap nearest to the pointer (rounded down for points above the first row shown).
  const int offset = static_cast<int>(p.y - first.top) + height / 2;
  const int rows = offset >= 0 ? offset / height : -((height - 1 - offset) / height);
  return std::clamp(top + rows, 0, n);
}

void MainWindow::OnRowDragMove(POINT p) {
  const HWND list = Item(kList);
  RECT client{}, first{LVIR_BOUNDS, 0, 0, 0};
  GetClientRect(list, &client);
  const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first));
  const int height = std::max<int>(1, first.bottom - first.top);
  // Near the top or bottom edge the list scrolls, so a row can travel the whole list.
  if (p.y < first.top) SendMessageW(list, LVM_SCROLL, 0, -height);
  else if (p.y > client.bottom - height / 2) SendMessageW(list, LVM_SCROLL, 0, height);
  dragGap_ = DropGapAt(p);
  const int newTop = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(newTop), reinterpret_cast<LPARAM>(&first));
  const int y = std::clamp(static_cast<int>(first.top + (dragGap_ - newTop) * height), static_cast<int>(first.top),
                           static_cast<int>(client.bottom - 1));
  POINT at{0, y};
  MapWindowPoints(list, hwnd_, &at, 1);
  const int thickness = Scale(2, GetDpiForWindow(hwnd_));
  SetWindowPos(Item(kDropMark), HWND_TOP, at.x, at.y - thickness / 2, client.right, thickness,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void MainWindow::EndRowDrag(bool drop) {
  const int from = dragFrom_, gap = dragGap_;
  dragFrom_ = dragGap_ = -1;  // first: releasing the capture comes back here
  if (GetCapture() == Item(kList)) ReleaseCapture();
  if (const HWND mark = Item(kDropMark)) DestroyWindow(mark);
  if (drop && gap >= 0) app_.List().MoveRow(from, gap);
}

void MainWindow::OnDropFiles(HDROP drop) {
  std::vector<std::string> paths;
  const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < n; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
    paths.push_back(Narrow(path));
  }
  DragFinish(drop);  // before the imports, which may show message boxes
  for (const auto& path : paths) app_.Macros().ImportFile(path);
}

void MainWindow::OnListRightButton() {
  if (!app_.List().OnRightButton()) return;
  POINT at{};
  GetCursorPos(&at);
  const int offset = Scale(3, GetDpiForWindow(hwnd_));
  PopupMenu menu;  // the row menu
  if (!menu.get()) return;
  const auto item = [&](int id, const char* text, bool enabled) {
    AppendMenuW(menu.get(), MF_STRING | (enabled ? 0u : MF_GRAYED), static_cast<UINT_PTR>(id), Widen(text).c_str());
  };
  item(kMenuEdit, texts::kMenuEdit, true);
  item(kMenuCopy, texts::kMenuCopy, true);
  item(kMenuUp, texts::kMenuUp, app_.List().CanMoveUp());
  item(kMenuDown, texts::kMenuDown, app_.List().CanMoveDown());
  item(kMenuDelete, texts::kMenuDelete, true);
  item(kMenuLabel, texts::kMenuLabel, true);
  item(kMenuAddJump, texts::kMenuAddJump, true);
  item(kMenuAddCall, texts::kMenuAddCall, true);
  // TPM_RETURNCMD: the choice is handled here, after the menu has closed.
  const int chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON,
                                    at.x + offset, at.y + offset, 0, hwnd_, nullptr);
  switch (chosen) {
    case kMenuEdit:
      // A jump or a call is edited by asking again for its fields; every other row in its editor.
      if (!app_.List().EditSelectedFlowRow()) editors_.OpenToEditSelectedRow();
      break;
    case kMenuCopy: app_.List().CopySelected(); break;
    case kMenuUp: app_.List().MoveSelectedUp(); break;
    case kMenuDown: app_.List().MoveSelectedDown(); break;
    case kMenuDelete: app_.List().DeleteSelected(); break;
    case kMenuLabel: app_.List().LabelSelected(); break;
    case kMenuAddJump: app_.List().AddJump(); break;
    case kMenuAddCall: app_.List().AddCall(); break;
    default: break;
  }
}

void MainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  UniqueFont font = MakeUiFont(dpi);
  PlaceControls(hwnd_, MainLayout(), dpi, font.get());
  font_ = std::move(font);  // the old one only after no control uses it
}

}  // namespace xs::win
