// The real main window and editors with the real ports on a store in a temporary folder: controls
// where the layout puts them, the list's columns and rows, Views on real controls, page switching,
// the editors' one-instance rule, Esc ending the program, and windows the system refuses.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "Controls.h"
#include "Failures.h"
#include "Layout.h"
#include "MessagePump.h"
#include "Program.h"
#include "SqlFile.h"
#include "Utf16.h"
#include "Dialogs.h"
#include "app/Texts.h"
#include "operations/Texts.h"
#include "operations/WaitRows.h"
#include "macrofile/MacroFile.h"
#include "macros/Texts.h"
#include "settings/Texts.h"

namespace xs::win {
namespace {

std::wstring ClassOf(HWND w) {
  wchar_t name[128] = {};
  GetClassNameW(w, name, static_cast<int>(std::size(name)));
  return name;
}

// A control's rectangle in its parent's client coordinates.
RECT RectInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

SIZE OuterSize(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void DropQuit() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// A fresh folder under the system's temporary folder for one test's store, removed afterwards.
class TestFolder {
 public:
  TestFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    path_ = std::filesystem::path(temp) /
            (L"xs-ui-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  [[nodiscard]] std::string StorePath() const { return Narrow((path_ / L"NBDA.rdb").wstring()); }
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Answers the next message box of this process from another thread, as a user pressing OK, and
// keeps its text.
class MessageBoxAnswer {
 public:
  MessageBoxAnswer() : thread_([this] { Answer(); }) {}
  ~MessageBoxAnswer() { Wait(); }
  MessageBoxAnswer(const MessageBoxAnswer&) = delete;
  MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;
  // The text of the box, once it has been answered; "" when none came within the limit.
  std::string Wait() {
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  void Answer() {
    for (int i = 0; i < 500; ++i) {
      DWORD pid = 0;
      const HWND box = FindWindowW(L"#32770", L"信息：");
      if (box && GetWindowThreadProcessId(box, &pid) && pid == GetCurrentProcessId()) {
        wchar_t text[512] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 512);  // the box's text control
        text_ = Narrow(text);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(20);
    }
  }
  std::string text_;
  std::thread thread_;
};

// Makes the system refuse windows of one of our classes while it lives: a class of that name
// whose procedure declines to be created stands in for the real one. No window of the class may
// exist; the real class is registered again at the next window of ours.
class RefusedWindowClass {
 public:
  explicit RefusedWindowClass(const wchar_t* name) : name_(name) {
    UnregisterClassW(name_, GetModuleHandleW(nullptr));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      return m == WM_NCCREATE ? FALSE : DefWindowProcW(w, m, wp, lp);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name_;
    registered = RegisterClassExW(&wc) != 0;
  }
  ~RefusedWindowClass() { UnregisterClassW(name_, GetModuleHandleW(nullptr)); }
  RefusedWindowClass(const RefusedWindowClass&) = delete;
  RefusedWindowClass& operator=(const RefusedWindowClass&) = delete;
  bool registered = false;

 private:
  const wchar_t* name_;
};

// Reports of failed calls, caught instead of going to the debug output.
class CapturedReports {
 public:
  CapturedReports() : previous_(SetFailureSink([this](const std::wstring& line) { all += line + L"\n"; })) {}
  ~CapturedReports() { SetFailureSink(std::move(previous_)); }
  CapturedReports(const CapturedReports&) = delete;
  CapturedReports& operator=(const CapturedReports&) = delete;
  std::wstring all;

 private:
  FailureSink previous_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { StartProgram(); }
  void TearDown() override { EndProgram(); }

  // As the program starts: shown, then the messages it posted itself (the hidden pages' controls,
  // the notification-area icon) taken, unless `takePosted` is false.
  void StartProgram(bool takePosted = true) {
    program_ = std::make_unique<Program>(folder_.StorePath());
    ASSERT_EQ(program_->Start(), Program::StartResult::Ready);
    program_->Show(SW_SHOWNOACTIVATE);
    main_ = program_->Main().Hwnd();
    dpi_ = GetDpiForWindow(main_);
    if (takePosted) PumpPending();
  }
  void EndProgram() {
    program_.reset();
    DropQuit();
  }

  HWND Item(int id) const { return GetDlgItem(main_, id); }
  int S(int v) const { return Scale(v, dpi_); }
  // A click on a tab, as the user's (the tab control then tells the main window).
  void ClickTab(int index) const {
    const HWND tab = Item(kTab);
    RECT r{};
    SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tab, WM_LBUTTONUP, 0, at);
  }
  Win32Views& V() { return program_->Views(); }
  App& Core() { return program_->Core(); }

  TestFolder folder_;
  std::unique_ptr<Program> program_;
  HWND main_ = nullptr;
  UINT dpi_ = 96;
};

TEST_F(MainWindowTest, WindowIsFixedCentredAndCarriesItsTitle) {
  EXPECT_EQ(ClassOf(main_), L"XsMainWindow");
  EXPECT_EQ(Narrow(Ctl_GetText(main_)), texts::kTitle);
  const SIZE size = OuterSize(main_);
  EXPECT_EQ(size.cx, S(805));
  EXPECT_EQ(size.cy, S(446));
  const LONG style = GetWindowLongW(main_, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);

  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  GetMonitorInfoW(MonitorFromWindow(main_, MONITOR_DEFAULTTOPRIMARY), &mi);
  RECT r{};
  GetWindowRect(main_, &r);
  EXPECT_LE(std::abs((r.left + r.right) - (mi.rcWork.left + mi.rcWork.right)), 1);
  EXPECT_LE(std::abs((r.top + r.bottom) - (mi.rcWork.top + mi.rcWork.bottom)), 1);
}

// Positions worked out by hand from the nesting (group box, tab control, group on a page), in the
// main window's client coordinates at 96 DPI. -1 for a height the control decides itself.
struct Expected {
  const char* name;
  int id;
  const wchar_t* caption;  // nullptr: not checked
  int x, y, w, h;          // h < 0: not checked (a combo's window holds its dropped list)
};

// The control's place in its parent, scaled, and its caption; its rectangle.
RECT ExpectPlaced(HWND w, const Expected& c, UINT dpi) {
  const RECT r = RectInParent(w);
  EXPECT_EQ(r.left, Scale(c.x, dpi));
  EXPECT_EQ(r.top, Scale(c.y, dpi));
  EXPECT_EQ(r.right - r.left, Scale(c.w, dpi));
  if (c.h >= 0) {
    EXPECT_EQ(r.bottom - r.top, Scale(c.h, dpi));
  }
  if (c.caption) {
    EXPECT_EQ(Ctl_GetText(w), c.caption);
  }
  return r;
}

TEST_F(MainWindowTest, ControlsStandAtTheirScaledPlacesWithTheirCaptions) {
  const Expected cases[] = {
      {"add mouse", kAddMouse, L"添加鼠标操作", 8, 17, 80, 32},
      {"add delay", kAddDelay, L"添加延迟操作", 126, 17, 80, 32},
      {"add keys", kAddKeys, L"添加键盘操作", 237, 17, 80, 32},
      {"clear", kClearAll, L"清空操作", 353, 17, 80, 32},
      {"start", kStart, L"启动/F3", 476, 17, 80, 32},
      {"stop", kStop, L"取消/F4", 593, 17, 80, 32},
      {"about", kAbout, L"关于软件", 707, 16, 80, 32},
      {"tab", kTab, nullptr, 3, 67, 797, 241},
      {"list", kList, nullptr, 4, 91, 788, 212},
      {"reset group", kResetGroup, L"设置复位区域", 8, 96, 720, 72},
      {"process combo", kProcessCombo, nullptr, 76, 120, 140, -1},
      {"position X", kPositionX, L"", 268, 107, 80, 20},
      {"shown Y", kShownY, L"", 402, 136, 80, 24},
      {"refresh processes", kRefreshProcesses, L"刷新进程表", 487, 105, 73, 29},
      {"show position", kShowPosition, L"刷新进程坐标", 487, 136, 73, 29},
      {"clear position", kClearPosition, L"清空", 654, 135, 73, 29},
      {"interval group", kIntervalGroup, L"执行区域循环时间", 9, 169, 351, 136},
      {"loop interval", kLoopInterval, nullptr, 114, 189, 216, 20},
      {"save interval", kSaveInterval, L"修改", 130, 257, 104, 32},
      {"mode group", kModeGroup, L"执行区域执行次数", 368, 169, 360, 136},
      {"run mode", kRunMode, nullptr, 456, 193, 264, -1},
      {"run count", kRunCount, L"", 456, 225, 264, 20},
      {"count hint", kCountHint, L"1等于运行1次，2等于运行2次\r\n     如此类推", 456, 248, 233, 16},
      {"save run mode", kSaveRunMode, L"设置", 520, 267, 80, 32},
      {"add place row", kAddPlace, L"添加复位操作", 732, 102, 62, 44},
      {"log group", kLogGroup, L"系统提示：", -1, 312, 801, 104},
      {"status log", kStatusLog, nullptr, 5, 327, 787, 85},
      {"contact", kContact, nullptr, 16, 427, 120, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND w = Item(c.id);
    ASSERT_NE(w, nullptr);
    // Every control is a direct child, so its notifications reach the window procedure.
    EXPECT_EQ(GetParent(w), main_);
    ExpectPlaced(w, c, dpi_);
  }
  EXPECT_EQ(Narrow(Ctl_GetText(Item(kContact))), texts::kContactLine);
  EXPECT_EQ(ComboCtl_Selection(Item(kRunMode)), 0);
  EXPECT_FALSE(IsWindowEnabled(Item(kRunCount)));
  EXPECT_EQ(Narrow(Ctl_GetText(Item(kLoopInterval))), "20001");  // the new store's interval
}

// A control added to a page stands in free space: inside the tab's pages and the window, over no
// control of its page, and its caption fits (on its two lines).
TEST_F(MainWindowTest, TheAddedButtonOfPage1FitsWithoutCoveringAnything) {
  const HWND button = Item(kAddPlace);
  ASSERT_NE(button, nullptr);
  const RECT b = RectInParent(button);
  RECT client{};
  GetClientRect(main_, &client);
  RECT pages = RectInParent(Item(kTab));
  SendMessageW(Item(kTab), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pages));
  for (const RECT& outer : {client, pages}) {
    EXPECT_GE(b.left, outer.left);
    EXPECT_GE(b.top, outer.top);
    EXPECT_LE(b.right, outer.right);
    EXPECT_LE(b.bottom, outer.bottom);
  }
  for (const ControlDef& row : MainLayout()) {
    if (row.id == kAddPlace || row.kind == Kind::Page || Place(MainLayout(), row).page != 1) continue;
    const RECT r = RectInParent(Item(row.id));
    RECT both{};
    EXPECT_FALSE(IntersectRect(&both, &r, &b)) << "covers control " << row.id;
  }
  // The caption's widest line and its two lines' height fit inside the button's frame.
  const HDC dc = GetDC(button);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
  RECT text{0, 0, b.right - b.left - S(6), 0};
  DrawTextW(dc, L"添加复位操作", -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  SelectObject(dc, old);
  ReleaseDC(button, dc);
  EXPECT_LE(text.right - text.left, b.right - b.left - S(6));
  EXPECT_LE(text.bottom - text.top, b.bottom - b.top - S(6));
}

TEST_F(MainWindowTest, ListHasNineColumnsAndShowsTheCoreRows) {
  const HWND list = Item(kList);
  const LONG style = GetWindowLongW(list, GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(style & LVS_SINGLESEL);
  EXPECT_TRUE(style & LVS_OWNERDATA);
  EXPECT_FALSE(style & LVS_SHOWSELALWAYS);
  const DWORD ex = static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  EXPECT_TRUE(ex & LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(ex & LVS_EX_GRIDLINES);

  // One column for each cell of the core's rows, each with a title; the widths follow the DPI.
  ASSERT_EQ(ListCtl_ColumnCount(list), kColumnCount);
  std::vector<int> widths;
  for (int i = 0; i < kColumnCount; ++i) {
    SCOPED_TRACE(i);
    wchar_t title[64] = {};
    const LVCOLUMNW col = ListCtl_Column(list, i, title, 64);
    EXPECT_NE(title[0], L'\0');
    widths.push_back(col.cx);
  }
  const auto widthAt = [&](int i) {
    wchar_t title[64] = {};
    return ListCtl_Column(list, i, title, 64).cx;
  };
  RECT suggested{};
  GetWindowRect(main_, &suggested);
  SendMessageW(main_, WM_DPICHANGED, MAKEWPARAM(2 * dpi_, 2 * dpi_), reinterpret_cast<LPARAM>(&suggested));
  for (int i = 0; i < kColumnCount; ++i) EXPECT_NEAR(widthAt(i), 2 * widths[i], 1) << i;
  SendMessageW(main_, WM_DPICHANGED, MAKEWPARAM(dpi_, dpi_), reinterpret_cast<LPARAM>(&suggested));
  for (int i = 0; i < kColumnCount; ++i) EXPECT_EQ(widthAt(i), widths[i]) << i;

  // Rows come from the core through the editors, as the user adds them.
  program_->Editors().Open(EditorKind::Delay);
  V().SetText(Control::DelayValue, "4000");
  Core().Delay().OnAdd();
  Core().Delay().OnAdd();
  ASSERT_EQ(ListCtl_ItemCount(list), 2);
  const wchar_t* row1[] = {L"2", L"2", L"延迟", L"0", L"0", L"0", L"0", L"0", L"4000"};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(ListCtl_ItemText(list, 1, c), row1[c]) << "column " << c;

  // A right press never reaches the list: no row gets selected, and with none selected no menu.
  const int rowY = S(24) + 4;  // inside the first row, under the header
  SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(S(30), rowY));
  SendMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(S(30), rowY));
  EXPECT_EQ(V().ListSelectedRow(), -1);

  // An appended row keeps the selection; a rebuild starts without one.
  ListCtl_SetState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(V().ListSelectedRow(), 0);
  Core().Delay().OnAdd();
  EXPECT_EQ(V().ListSelectedRow(), 0);
  Core().List().Reload();
  EXPECT_EQ(ListCtl_ItemCount(list), 3);
  EXPECT_EQ(V().ListSelectedRow(), -1);
  Core().List().ClearAll();
  EXPECT_EQ(ListCtl_ItemCount(list), 0);
  EXPECT_EQ(ListCtl_ItemText(list, 0, 2), L"");
}

TEST_F(MainWindowTest, ViewsRoundTripOnRealControls) {
  const std::string wide = "延迟 \xF0\x9F\x98\x80 1000";  // CJK and a character beyond 16 bits
  V().SetText(Control::LoopInterval, wide);
  EXPECT_EQ(V().Text(Control::LoopInterval), wide);

  V().SetSelection(Control::RunMode, 1);
  EXPECT_EQ(V().Selection(Control::RunMode), 1);
  EXPECT_EQ(V().Text(Control::RunMode), texts::kModeCustom);
  V().SetEnabled(Control::RunCount, true);
  EXPECT_TRUE(IsWindowEnabled(Item(kRunCount)));

  V().SetItems(Control::ProcessCombo, {"a.exe", "星梭.exe"});
  EXPECT_EQ(V().Selection(Control::ProcessCombo), -1);
  EXPECT_EQ(V().Text(Control::ProcessCombo), "");
  V().SetSelection(Control::ProcessCombo, 1);
  EXPECT_EQ(V().Text(Control::ProcessCombo), "星梭.exe");
  EXPECT_EQ(V().ItemText(Control::ProcessCombo, 0), "a.exe");
  EXPECT_EQ(V().ItemText(Control::ProcessCombo, 2), "");

  V().SetTitle("星梭2.5.2 运行中");
  EXPECT_EQ(V().Title(), "星梭2.5.2 运行中");

  // The log: appended at the end, the program's own lines counted, the caret at the end.
  const HWND log = Item(kStatusLog);
  V().LogReplaceAll("一\r\n二\r\n");
  V().LogAppend("三\r\n");
  EXPECT_EQ(Narrow(Ctl_GetText(log)), "一\r\n二\r\n三\r\n");
  EXPECT_EQ(V().LogLineCount(), 3);
  DWORD start = 0, end = 0;
  SendMessageW(log, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, static_cast<DWORD>(EditCtl_TextLength(log)));
  EXPECT_EQ(end, start);
  V().LogRemoveLeadingLines(2);
  EXPECT_EQ(Narrow(Ctl_GetText(log)), "三\r\n");
  EXPECT_EQ(V().LogLineCount(), 1);
  // Far beyond an edit box's default limit of 32K characters.
  const std::string line(1000, 'x');
  for (int i = 0; i < 100; ++i) V().LogAppend(line + "\r\n");
  EXPECT_EQ(EditCtl_TextLength(log), 3 + 100 * 1002);
  // The user's typing moves the caret to the end too.
  EditCtl_Select(log, 0, 0);
  SendMessageW(log, WM_CHAR, L'z', 0);
  SendMessageW(log, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, static_cast<DWORD>(EditCtl_TextLength(log)));

  // Controls of a closed editor read as empty and take no writes.
  V().SetText(Control::MouseX, "5");
  EXPECT_EQ(V().Text(Control::MouseX), "");
  EXPECT_EQ(V().Selection(Control::MouseType), -1);
}

TEST_F(MainWindowTest, HeldLogLinesGoInOnlyWhenTheHoldEndsInOrderCountedAndPainted) {
  const HWND log = Item(kStatusLog);
  V().LogReplaceAll("一\r\n");
  V().HoldLogPaint(true);
  V().LogAppend("二\r\n");
  V().LogAppend("三\r\n");
  EXPECT_EQ(Narrow(Ctl_GetText(log)), "一\r\n") << "held lines wait";
  EXPECT_EQ(V().LogLineCount(), 3) << "but are counted";
  V().LogRemoveLeadingLines(1);  // of every line written, held ones included
  EXPECT_EQ(Narrow(Ctl_GetText(log)), "二\r\n三\r\n");
  V().LogAppend("四\r\n");
  V().HoldLogPaint(false);
  EXPECT_EQ(Narrow(Ctl_GetText(log)), "二\r\n三\r\n四\r\n");
  EXPECT_EQ(V().LogLineCount(), 3);
  DWORD start = 0, end = 0;
  SendMessageW(log, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, static_cast<DWORD>(EditCtl_TextLength(log))) << "the caret at the end";
  EXPECT_FALSE(GetUpdateRect(log, nullptr, FALSE)) << "painted at once, not left to a later dispatch";

  // A whole-text write replaces what was held too.
  V().HoldLogPaint(true);
  V().LogAppend("五\r\n");
  V().LogReplaceAll("六\r\n");
  V().HoldLogPaint(false);
  EXPECT_EQ(Narrow(Ctl_GetText(log)), "六\r\n");
  EXPECT_EQ(V().LogLineCount(), 1);
}

TEST_F(MainWindowTest, TabSwitchShowsOnePageAndTellsTheCore) {
  EXPECT_EQ(V().CurrentPage(), 0);
  EXPECT_TRUE(IsWindowVisible(Item(kList)));
  EXPECT_FALSE(IsWindowVisible(Item(kLoopInterval)));
  EXPECT_FALSE(IsWindowVisible(Item(kResetGroup)));
  // A stored "自定义" reaches the controls when page 1 is shown.
  ASSERT_TRUE(Core().GetStore().SetRunModeCustom("7"));
  ClickTab(1);
  EXPECT_EQ(V().CurrentPage(), 1);
  EXPECT_FALSE(IsWindowVisible(Item(kList)));
  for (int id : {kResetGroup, kProcessCombo, kLoopInterval, kRunMode, kRunCount, kSaveRunMode})
    EXPECT_TRUE(IsWindowVisible(Item(id))) << id;
  EXPECT_EQ(V().Selection(Control::RunMode), 1);
  EXPECT_EQ(V().Text(Control::RunCount), "7");

  ClickTab(0);
  EXPECT_EQ(V().CurrentPage(), 0);
  EXPECT_TRUE(IsWindowVisible(Item(kList)));
  EXPECT_FALSE(IsWindowVisible(Item(kRunMode)));
}

// True when `upper` lies above `lower` among their siblings (what paints over what).
bool IsAbove(HWND upper, HWND lower) {
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
    if (w == lower) return true;
  return false;
}

// The controls of the pages not shown at first are made from the message loop once the window is
// up. What was written to them before stands in them then, in the order written; they start
// hidden, above their frames.
TEST_F(MainWindowTest, HiddenPagesAreMadeAfterTheWindowIsUpWithWhatWasWrittenToThem) {
  EndProgram();
  StartProgram(/*takePosted=*/false);
  for (const int id : {kList, kStatusLog, kStart, kTab}) EXPECT_NE(Item(id), nullptr) << id;
  for (const int id : {kProcessCombo, kRunMode, kMacroList, kSpeed, kPlayKey, kScheduleKind})
    EXPECT_EQ(Item(id), nullptr) << id;
  V().SetText(Control::Speed, "2");
  V().SetText(Control::Speed, "1.5");
  V().SetItems(Control::ProcessCombo, {"a.exe", "b.exe"});
  V().SetText(Control::ScheduleKind, texts::kScheduleKinds[1]);
  V().SetChecked(Control::HideToTray, true);
  V().SetEnabled(Control::RunCount, true);
  V().SetHotKey(Control::PlayHotKey, HotKey{VK_F9, HotKey::kCtrl});
  EXPECT_EQ(Item(kSpeed), nullptr) << "writes alone make nothing";

  PumpPending();
  ASSERT_NE(Item(kSpeed), nullptr);
  EXPECT_EQ(Ctl_GetText(Item(kSpeed)), L"1.5");
  EXPECT_EQ(ComboCtl_Count(Item(kProcessCombo)), 2);
  EXPECT_EQ(Narrow(ComboCtl_ItemText(Item(kScheduleKind), ComboCtl_Selection(Item(kScheduleKind)))),
            texts::kScheduleKinds[1]);
  EXPECT_EQ(SendMessageW(Item(kHideToTray), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(Item(kRunCount)));
  EXPECT_EQ(V().HotKeyOf(Control::PlayHotKey).key, VK_F9);
  // The core's own start wrote the macro list (its one macro, selected) before the page existed.
  ASSERT_EQ(ListCtl_ItemCount(Item(kMacroList)), 1);
  EXPECT_EQ(V().MacroSelectedRow(), 0);
  EXPECT_EQ(Ctl_GetText(Item(kPauseAfterMoveClick)), L"500");
  for (const int id : {kSpeed, kMacroList, kRunMode, kScheduleKind}) EXPECT_FALSE(IsWindowVisible(Item(id))) << id;
  EXPECT_TRUE(IsAbove(Item(kSpeed), Item(kOptionsGroup)));
  EXPECT_TRUE(IsAbove(Item(kRunMode), Item(kModeGroup)));
  EXPECT_TRUE(IsAbove(Item(kModeGroup), Item(kTab)));
  EXPECT_TRUE(IsAbove(Item(kList), Item(kTab)));
}

// Nothing waits for the message loop that needs them: a read, or a click on another page's tab,
// makes them at once.
TEST_F(MainWindowTest, AReadOrATabClickMakesTheHiddenPagesAtOnce) {
  EndProgram();
  StartProgram(/*takePosted=*/false);
  EXPECT_EQ(V().Text(Control::Speed), "1");
  EXPECT_NE(Item(kScheduleKind), nullptr);

  EndProgram();
  StartProgram(/*takePosted=*/false);
  ASSERT_EQ(Item(kMacroList), nullptr);
  ClickTab(2);
  ASSERT_NE(Item(kMacroList), nullptr);
  EXPECT_TRUE(IsWindowVisible(Item(kMacroList)));
  EXPECT_EQ(ListCtl_ItemCount(Item(kMacroList)), 1);
}

TEST_F(MainWindowTest, EveryPickOfTheRunModeIsReportedOnce) {
  const HWND combo = Item(kRunMode);
  const auto pick = [&](int index, std::initializer_list<int> codes) {
    ComboCtl_Select(combo, index);
    for (int code : codes) SendMessageW(main_, WM_COMMAND, MAKEWPARAM(kRunMode, code), reinterpret_cast<LPARAM>(combo));
    PumpPending();
  };
  const auto reminders = [&] {
    const std::string text = Narrow(Ctl_GetText(Item(kStatusLog)));
    int n = 0;
    for (size_t at = text.find(texts::kCustomReminder); at != std::string::npos;
         at = text.find(texts::kCustomReminder, at + 1))
      ++n;
    return n;
  };
  pick(1, {CBN_SELENDOK, CBN_SELCHANGE});  // another entry: both notifications
  EXPECT_EQ(reminders(), 1);
  EXPECT_TRUE(IsWindowEnabled(Item(kRunCount)));
  pick(1, {CBN_SELENDOK});  // the selected entry again
  EXPECT_EQ(reminders(), 2);
  pick(1, {CBN_SELCHANGE, CBN_SELENDOK});  // either order
  EXPECT_EQ(reminders(), 3);
  pick(0, {CBN_SELCHANGE});  // arrow key on the closed box
  EXPECT_EQ(reminders(), 3);
  EXPECT_FALSE(IsWindowEnabled(Item(kRunCount)));
}

TEST_F(MainWindowTest, EditorsOpenOnceAtTheirSizesAndKeepTheirValues) {
  const struct {
    EditorKind kind;
    const wchar_t* cls;
    SIZE size;
  } editors[] = {
      {EditorKind::Mouse, L"XsMouseEditor", {339, 480}},
      {EditorKind::Keys, L"XsKeyEditor", {280, 500}},
      {EditorKind::Delay, L"XsDelayEditor", {226, 141}},
  };
  for (const auto& e : editors) {
    SCOPED_TRACE(Narrow(e.cls));
    program_->Editors().Open(e.kind);
    const HWND w = program_->Editors().Window(e.kind);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ClassOf(w), e.cls);
    EXPECT_EQ(Ctl_GetText(w), L"");
    const UINT dpi = GetDpiForWindow(w);
    EXPECT_EQ(OuterSize(w).cx, Scale(e.size.cx, dpi));
    EXPECT_EQ(OuterSize(w).cy, Scale(e.size.cy, dpi));
    EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & WS_MAXIMIZEBOX);
  }

  // The mouse editor opens in click mode; a re-open of the minimised window restores it as left.
  const HWND mouse = program_->Editors().Window(EditorKind::Mouse);
  EXPECT_EQ(V().Text(Control::MouseType), "鼠标点击");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(mouse, kMouseX)));
  V().SetSelection(Control::MouseType, 1);
  SendMessageW(mouse, WM_COMMAND, MAKEWPARAM(kMouseType, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(mouse, kMouseType)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(mouse, kMouseX)));
  // Integer-text mode: typed digits and '-' only.
  for (wchar_t c : std::wstring(L"1a-2 x")) SendMessageW(GetDlgItem(mouse, kMouseX), WM_CHAR, c, 0);
  EXPECT_EQ(V().Text(Control::MouseX), "1-2");
  ShowWindow(mouse, SW_MINIMIZE);
  program_->Editors().Open(EditorKind::Mouse);
  EXPECT_EQ(program_->Editors().Window(EditorKind::Mouse), mouse);
  EXPECT_FALSE(IsIconic(mouse));
  EXPECT_EQ(V().Selection(Control::MouseType), 1);
  EXPECT_EQ(V().Text(Control::MouseX), "1-2");

  // The key editor's converter takes one character and shows its code.
  const HWND keys = program_->Editors().Window(EditorKind::Keys);
  EXPECT_EQ(SendMessageW(GetDlgItem(keys, kConvertIn), EM_GETLIMITTEXT, 0, 0), 1);
  V().SetText(Control::KeyConvertIn, "a");
  EXPECT_EQ(V().Text(Control::KeyConvertOut), "65");
  // The text row's box and button, and the buttons of the rows that hold one key, stand in the
  // window below the key rows' controls, which keep their places; the box shows the core's "\n"
  // as line breaks and gives them back as "\r\n".
  RECT client{};
  GetClientRect(keys, &client);
  const int textIds[] = {kKeyTextLabel, kKeyText, kKeyTextAdd, kKeyHoldLabel, kKeyDownAdd, kKeyUpAdd};
  for (const int id : textIds) {
    const RECT r = RectInParent(GetDlgItem(keys, id));
    EXPECT_GE(r.left, 0) << id;
    EXPECT_LE(r.right, client.right) << id;
    EXPECT_LE(r.bottom, client.bottom) << id;
    for (const ControlDef& row : KeyEditorLayout()) {
      if (std::find(std::begin(textIds), std::end(textIds), row.id) != std::end(textIds)) continue;
      const RECT other = RectInParent(GetDlgItem(keys, row.id));
      RECT both{};
      EXPECT_FALSE(IntersectRect(&both, &r, &other)) << id << " covers " << row.id;
    }
  }
  EXPECT_EQ(RectInParent(GetDlgItem(keys, kKeyAdd)).top, S(221));
  EXPECT_EQ(Ctl_GetText(GetDlgItem(keys, kKeyTextAdd)), L"添加文本");
  EXPECT_EQ(Ctl_GetText(GetDlgItem(keys, kKeyDownAdd)), L"添加按下");
  EXPECT_EQ(Ctl_GetText(GetDlgItem(keys, kKeyUpAdd)), L"添加放开");
  V().SetText(Control::KeyText, "一\n二");
  EXPECT_EQ(Ctl_GetText(GetDlgItem(keys, kKeyText)), L"一\r\n二");
  EXPECT_EQ(V().Text(Control::KeyText), "一\r\n二");
  EXPECT_EQ(SendMessageW(GetDlgItem(keys, kKeyText), EM_GETLINECOUNT, 0, 0), 2);

  // Closing destroys the window; its controls then read as empty.
  SendMessageW(mouse, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(mouse));
  EXPECT_EQ(program_->Editors().Window(EditorKind::Mouse), nullptr);
  EXPECT_EQ(V().Selection(Control::MouseType), -1);
  program_->Editors().Open(EditorKind::Mouse);
  EXPECT_EQ(V().Selection(Control::MouseType), 0);
  EXPECT_EQ(V().Text(Control::MouseX), "");
}

// ---- Page "宏管理", the row menu's keys, the editors in "修改" mode, dropped files ----

TEST_F(MainWindowTest, MacroPageHoldsTheListButtonsAndOptions) {
  const Expected cases[] = {
      {"macro list", kMacroList, nullptr, 8, 96, 440, 113},
      {"new", kNewMacro, L"新建", 455, 96, 84, 25},
      {"rename", kRenameMacro, L"重命名", 455, 125, 84, 25},
      {"copy", kCopyMacro, L"复制宏", 455, 154, 84, 25},
      {"delete", kDeleteMacro, L"删除宏", 455, 183, 84, 25},
      {"make current", kMakeCurrent, L"设为当前", 455, 212, 84, 25},
      {"import", kImportMacro, L"导入", 455, 241, 84, 25},
      {"export", kExportMacro, L"导出", 455, 270, 84, 25},
      {"options group", kOptionsGroup, L"当前宏选项", 548, 92, 240, 207},
      {"pause label", kPauseLabel, L"移动/点击后停顿（毫秒）", 558, 114, 220, 20},
      {"pause", kPauseAfterMoveClick, L"500", 558, 138, 110, 20},
      {"save options", kSaveOptions, L"保存选项", 678, 134, 96, 28},
      {"record", kRecord, L"录制/F2", 678, 262, 96, 28},
      {"hot-key group", kHotKeyGroup, L"热键", 8, 213, 440, 86},
      {"record key label", kRecordKeyLabel, L"录制：", 18, 238, 36, 20},
      {"record key", kRecordKey, nullptr, 54, 235, 92, 22},
      {"start key label", kStartKeyLabel, L"启动：", 156, 238, 36, 20},
      {"start key", kStartKey, nullptr, 192, 235, 92, 22},
      {"stop key label", kStopKeyLabel, L"取消：", 294, 238, 36, 20},
      {"stop key", kStopKey, nullptr, 330, 235, 92, 22},
      {"save hot keys", kSaveHotKeys, L"保存热键", 330, 265, 92, 28},
      {"speed label", kSpeedLabel, L"速度", 558, 168, 116, 20},
      {"speed", kSpeed, L"1", 678, 166, 96, 20},
      {"jitter ms label", kJitterMsLabel, L"随机延迟 ±毫秒", 558, 192, 116, 20},
      {"jitter ms", kJitterMs, L"0", 678, 190, 96, 20},
      {"jitter px label", kJitterPxLabel, L"随机坐标 ±像素", 558, 216, 116, 20},
      {"jitter px", kJitterPx, L"0", 678, 214, 96, 20},
      {"stop on mouse move", kStopOnMouseMove, L"鼠标移动时停止运行", 558, 238, 216, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND w = Item(c.id);
    ASSERT_NE(w, nullptr);
    const RECT r = RectInParent(w);
    EXPECT_EQ(r.left, S(c.x));
    EXPECT_EQ(r.top, S(c.y));
    EXPECT_EQ(r.right - r.left, S(c.w));
    EXPECT_EQ(r.bottom - r.top, S(c.h));
    if (c.caption) {
      EXPECT_EQ(Ctl_GetText(w), c.caption);
    }
    EXPECT_FALSE(IsWindowVisible(w));  // page 0 is shown
  }
  // The check box checks itself when clicked, and the core reads and sets it.
  EXPECT_EQ(GetWindowLongW(Item(kStopOnMouseMove), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_FALSE(V().Checked(Control::StopOnMouseMove));
  V().SetChecked(Control::StopOnMouseMove, true);
  EXPECT_EQ(SendMessageW(Item(kStopOnMouseMove), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(V().Checked(Control::StopOnMouseMove));
  V().SetChecked(Control::StopOnMouseMove, false);
  // The operation list stays the window's first list view.
  EXPECT_EQ(FindWindowExW(main_, nullptr, WC_LISTVIEWW, nullptr), Item(kList));
  const HWND list = Item(kMacroList);
  EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & LVS_SHOWSELALWAYS);
  ASSERT_EQ(ListCtl_ColumnCount(list), 4);
  const wchar_t* titles[] = {L"名称", L"操作数", L"修改时间", L"定时启动"};
  for (int i = 0; i < 4; ++i) {
    wchar_t title[64] = {};
    ListCtl_Column(list, i, title, 64);
    EXPECT_STREQ(title, titles[i]);
  }
  ASSERT_EQ(ListCtl_ItemCount(list), 1);
  EXPECT_EQ(ListCtl_ItemText(list, 0, 0), L"● 默认宏");
  EXPECT_EQ(V().MacroSelectedRow(), 0);

  // A macro made by the core shows once the page is shown, and the buttons reach the core.
  ASSERT_TRUE(Core().GetStore().CreateMacro("Second", {}, {}));
  ClickTab(2);
  EXPECT_EQ(V().CurrentPage(), 2);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_FALSE(IsWindowVisible(Item(kList)));
  ASSERT_EQ(ListCtl_ItemCount(list), 2);
  EXPECT_EQ(ListCtl_ItemText(list, 1, 0), L"Second");
  EXPECT_EQ(ListCtl_ItemText(list, 1, 1), L"0");
  V().MacroSelectRow(1);
  SendMessageW(main_, WM_COMMAND, MAKEWPARAM(kMakeCurrent, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kMakeCurrent)));
  EXPECT_EQ(ListCtl_ItemText(list, 1, 0), L"● Second");
  EXPECT_EQ(V().MacroSelectedRow(), 1);
  V().SetText(Control::PauseAfterMoveClick, "0");
  SendMessageW(main_, WM_COMMAND, MAKEWPARAM(kSaveOptions, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kSaveOptions)));
  EXPECT_EQ(Core().State().pauseAfterMoveClickMs, 0);
}

// The tray choice and the play key take the free second line of group "热键"; the timed start
// has a page of its own. None of them covers a control that was there before.
TEST_F(MainWindowTest, PlayKeyTrayChoiceAndTimedStartStandInFreeRoom) {
  const Expected cases[] = {
      {"hide to tray", kHideToTray, L"运行时隐藏到托盘", 18, 269, 124, 20},
      {"play key label", kPlayKeyLabel, L"播放热键：", 146, 270, 58, 20},
      {"play key", kPlayKey, nullptr, 204, 267, 80, 22},
      {"save play key", kSavePlayKey, L"设置", 288, 265, 38, 28},
      {"schedule group", kScheduleGroup, L"宏管理中选中的宏的定时启动", 8, 96, 560, 150},
      {"schedule time", kScheduleWhen, L"", 274, 120, 160, 20},
      {"schedule on", kScheduleEnabled, L"启用定时启动", 18, 180, 150, 20},
      {"save schedule", kSaveSchedule, L"保存定时", 18, 208, 96, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND w = Item(c.id);
    ASSERT_NE(w, nullptr);
    const RECT r = RectInParent(w);
    EXPECT_EQ(r.left, S(c.x));
    EXPECT_EQ(r.top, S(c.y));
    EXPECT_EQ(r.right - r.left, S(c.w));
    EXPECT_EQ(r.bottom - r.top, S(c.h));
    if (c.caption) {
      EXPECT_EQ(Ctl_GetText(w), c.caption);
    }
  }
  const int before[] = {kMacroList, kNewMacro, kRenameMacro, kCopyMacro, kDeleteMacro, kMakeCurrent, kImportMacro,
                        kExportMacro, kOptionsGroup, kRecordKeyLabel, kRecordKey, kStartKeyLabel, kStartKey,
                        kStopKeyLabel, kStopKey, kSaveHotKeys};
  for (const int added : {kHideToTray, kPlayKeyLabel, kPlayKey, kSavePlayKey}) {
    const RECT a = RectInParent(Item(added));
    for (const int old : before) {
      const RECT b = RectInParent(Item(old));
      RECT both{};
      EXPECT_FALSE(IntersectRect(&both, &a, &b)) << added << " covers " << old;
    }
  }
  EXPECT_EQ(GetWindowLongW(Item(kHideToTray), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_EQ(GetWindowLongW(Item(kScheduleEnabled), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  ClickTab(3);
  EXPECT_EQ(V().CurrentPage(), 3);
  EXPECT_TRUE(IsWindowVisible(Item(kScheduleWhen)));
  EXPECT_FALSE(IsWindowVisible(Item(kMacroList)));
  EXPECT_EQ(V().ItemText(Control::ScheduleKind, 2), "每天");
  // A schedule saved from the page reaches the store and the macro list's column.
  V().MacroSelectRow(0);
  V().SetSelection(Control::ScheduleKind, 2);
  V().SetText(Control::ScheduleWhen, "08:00:00");
  V().SetChecked(Control::ScheduleEnabled, true);
  SendMessageW(main_, WM_COMMAND, MAKEWPARAM(kSaveSchedule, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kSaveSchedule)));
  EXPECT_TRUE(Core().GetStore().ReadMacroSettings(kFirstMacroId)->schedule.enabled);
  EXPECT_EQ(ListCtl_ItemText(Item(kMacroList), 0, 3), L"每天 08:00:00");
}

TEST_F(MainWindowTest, ListKeysEditCopyMoveAndDeleteTheSelectedRow) {
  const HWND list = Item(kList);
  program_->Editors().Open(EditorKind::Delay);
  for (const char* ms : {"100", "200", "300"}) {
    V().SetText(Control::DelayValue, ms);
    Core().Delay().OnAdd();
  }
  const auto delays = [&] {
    std::wstring s;
    for (int r = 0; r < ListCtl_ItemCount(list); ++r) s += ListCtl_ItemText(list, r, 8) + L" ";
    return s;
  };
  const auto key = [&](WPARAM vk, bool ctrl) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(list, WM_KEYDOWN, vk, 1);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
  };
  V().ListSelectRow(2);
  key(VK_UP, true);  // Ctrl+Up
  EXPECT_EQ(delays(), L"100 300 200 ");
  EXPECT_EQ(V().ListSelectedRow(), 1);
  key(VK_DOWN, true);
  EXPECT_EQ(delays(), L"100 200 300 ");
  EXPECT_EQ(V().ListSelectedRow(), 2);
  key(VK_UP, false);  // a plain arrow only moves the selection
  EXPECT_EQ(delays(), L"100 200 300 ");

  // Enter: the delay editor shows the row, its button reads "修改".
  V().ListSelectRow(1);
  key(VK_RETURN, false);
  const HWND editor = program_->Editors().Window(EditorKind::Delay);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Ctl_GetText(GetDlgItem(editor, kDelayAdd)), L"修改");
  EXPECT_EQ(V().Text(Control::DelayValue), "200");
  V().SetText(Control::DelayValue, "250");
  SendMessageW(editor, WM_COMMAND, MAKEWPARAM(kDelayAdd, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(editor, kDelayAdd)));
  EXPECT_EQ(delays(), L"100 250 300 ");
  EXPECT_EQ(ListCtl_ItemText(list, 1, 1), L"2");
  EXPECT_EQ(Ctl_GetText(GetDlgItem(editor, kDelayAdd)), L"添加");

  // "修改" again, then "添加延迟操作" from the main window: the row stays, the editor adds.
  V().ListSelectRow(0);
  key(VK_RETURN, false);
  EXPECT_EQ(Ctl_GetText(GetDlgItem(editor, kDelayAdd)), L"修改");
  SendMessageW(main_, WM_COMMAND, MAKEWPARAM(kAddDelay, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kAddDelay)));
  EXPECT_EQ(Ctl_GetText(GetDlgItem(editor, kDelayAdd)), L"添加");
  EXPECT_EQ(delays(), L"100 250 300 ");

  V().ListSelectRow(0);
  key(VK_DELETE, false);
  EXPECT_EQ(delays(), L"250 300 ");
}

TEST_F(MainWindowTest, HotKeyControlsShowTheChoiceAndSavingRenamesTheButtons) {
  const auto value = [&](int id) { return static_cast<WORD>(SendMessageW(Item(id), HKM_GETHOTKEY, 0, 0)); };
  EXPECT_EQ(ClassOf(Item(kRecordKey)), HOTKEY_CLASSW);
  EXPECT_EQ(value(kRecordKey), VK_F2);
  EXPECT_EQ(value(kStartKey), VK_F3);
  EXPECT_EQ(value(kStopKey), VK_F4);

  SendMessageW(Item(kRecordKey), HKM_SETHOTKEY, MAKEWORD(VK_F9, HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
  SendMessageW(Item(kStartKey), HKM_SETHOTKEY, MAKEWORD(VK_F10, 0), 0);
  EXPECT_EQ(V().HotKeyOf(Control::RecordHotKey), (HotKey{VK_F9, HotKey::kCtrl | HotKey::kAlt}));
  SendMessageW(main_, WM_COMMAND, MAKEWPARAM(kSaveHotKeys, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kSaveHotKeys)));
  EXPECT_EQ(Ctl_GetText(Item(kStart)), L"启动/F10");
  EXPECT_EQ(Ctl_GetText(Item(kStop)), L"取消/F4");
  EXPECT_EQ(Ctl_GetText(Item(kRecord)), L"录制/Ctrl+Alt+F9");
  // The keys are ours now: another window cannot have them; F3 is free again.
  EXPECT_FALSE(RegisterHotKey(Item(kContact), 1, MOD_NOREPEAT, VK_F10));
  EXPECT_TRUE(RegisterHotKey(Item(kContact), 1, MOD_NOREPEAT, VK_F3));
  UnregisterHotKey(Item(kContact), 1);

  // Views writes what the core chose.
  V().SetHotKey(Control::StopHotKey, {VK_F11, HotKey::kShift});
  EXPECT_EQ(value(kStopKey), MAKEWORD(VK_F11, HOTKEYF_SHIFT));
}

TEST_F(MainWindowTest, EditingAPlaceRowShowsPage1UntilThePageIsLeft) {
  ASSERT_TRUE(Core().GetStore().InsertOperation({0, "窗口复位", "110", "1530", "gone.exe", "", "", "0"}));
  EndProgram();
  StartProgram();
  V().ListSelectRow(0);
  SendMessageW(Item(kList), WM_KEYDOWN, VK_RETURN, 1);  // "修改"
  EXPECT_EQ(V().CurrentPage(), 1);
  EXPECT_EQ(TabCtl_Current(Item(kTab)), 1);
  EXPECT_TRUE(IsWindowVisible(Item(kAddPlace)));
  EXPECT_FALSE(IsWindowVisible(Item(kList)));
  EXPECT_EQ(Ctl_GetText(Item(kAddPlace)), L"修改复位操作");
  EXPECT_EQ(V().Text(Control::ProcessCombo), "gone.exe");
  EXPECT_EQ(V().Text(Control::PositionX), "110");
  EXPECT_EQ(V().Text(Control::PositionY), "1530");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(program_->Editors().Window(static_cast<EditorKind>(i)), nullptr);

  ClickTab(0);
  EXPECT_EQ(V().CurrentPage(), 0);
  EXPECT_EQ(Ctl_GetText(Item(kAddPlace)), L"添加复位操作");
}

// ---- Wait rows: the boxes that make them, their picture, and "修改" of them ----

// The width a text takes in a control's font.
int TextWidth(HWND control, const std::wstring& text) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

// Every caption and every combo entry of the controls is seen whole: a label's text within its
// width, a check box's beside its box, a button's within its frame (on two lines when it has
// them), a drop-down list's entries left of its arrow.
void ExpectCaptionsFit(HWND window, std::span<const ControlDef> table, const std::vector<int>& ids, UINT dpi) {
  for (const ControlDef& row : table) {
    if (std::find(ids.begin(), ids.end(), row.id) == ids.end()) continue;
    const HWND c = GetDlgItem(window, row.id);
    const int width = RectInParent(c).right - RectInParent(c).left;
    switch (row.kind) {
      case Kind::Label: EXPECT_LE(TextWidth(c, Ctl_GetText(c)), width) << row.id; break;
      case Kind::CheckBox:
        EXPECT_LE(TextWidth(c, row.caption) + GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + Scale(6, dpi), width) << row.id;
        break;
      case Kind::Button: {
        const int lines = (row.extraStyle & BS_MULTILINE) ? 2 : 1;
        EXPECT_LE(TextWidth(c, row.caption), lines * (width - Scale(6, dpi))) << row.id;
        break;
      }
      case Kind::ComboList:
        for (const char* item : row.items)
          EXPECT_LE(TextWidth(c, Widen(item)), width - GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) - Scale(4, dpi))
              << row.id << " " << item;
        break;
      default: break;
    }
  }
}

// No two controls of the list overlap, and none of them overlaps a control of `others`.
void ExpectNoOverlap(HWND window, const std::vector<int>& ids, const std::vector<int>& others) {
  for (size_t i = 0; i < ids.size(); ++i) {
    const RECT a = RectInParent(GetDlgItem(window, ids[i]));
    std::vector<int> against(others);
    against.insert(against.end(), ids.begin() + static_cast<std::ptrdiff_t>(i) + 1, ids.end());
    for (const int other : against) {
      const RECT b = RectInParent(GetDlgItem(window, other));
      RECT both{};
      EXPECT_FALSE(IntersectRect(&both, &a, &b)) << ids[i] << " covers " << other;
    }
  }
}

TEST_F(MainWindowTest, TheWindowWaitStandsInTheStripUnderTheResetButtonCoveringNothing) {
  const Expected cases[] = {
      {"title label", kWindowWaitTitleLabel, L"标题含：", 732, 151, 62, 16},
      {"title", kWindowWaitTitle, L"", 732, 167, 62, 20},
      {"state", kWindowWaitState, nullptr, 732, 190, 62, -1},
      {"time limit", kWindowWaitTimeoutMs, L"10000", 732, 213, 38, 20},
      {"ms label", kWindowWaitMsLabel, L"毫秒", 772, 216, 24, 16},
      {"on time out", kWindowWaitOnTimeout, nullptr, 732, 236, 62, -1},
      {"add", kWindowWaitAdd, L"添加等待窗口", 732, 259, 62, 44},
  };
  RECT client{};
  GetClientRect(main_, &client);
  RECT pages = RectInParent(Item(kTab));
  SendMessageW(Item(kTab), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pages));
  std::vector<int> added;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    added.push_back(c.id);
    const HWND w = Item(c.id);
    ASSERT_NE(w, nullptr);
    RECT closed = ExpectPlaced(w, c, dpi_);
    if (c.h < 0) closed.bottom = closed.top + S(20);
    for (const RECT& outer : {client, pages}) {
      EXPECT_GE(closed.left, outer.left);
      EXPECT_GE(closed.top, outer.top);
      EXPECT_LE(closed.right, outer.right);
      EXPECT_LE(closed.bottom, outer.bottom);
    }
  }
  std::vector<int> page1;
  for (const ControlDef& row : MainLayout())
    if (row.kind != Kind::Page && Place(MainLayout(), row).page == 1 &&
        std::find(added.begin(), added.end(), row.id) == added.end() && row.kind != Kind::ComboEdit)
      page1.push_back(row.id);
  // The combos' windows include their dropped lists; their closed faces are checked above.
  ExpectNoOverlap(main_, {kWindowWaitTitleLabel, kWindowWaitTitle, kWindowWaitTimeoutMs, kWindowWaitMsLabel, kWindowWaitAdd},
                  page1);
  ExpectCaptionsFit(main_, MainLayout(), added, dpi_);
  EXPECT_EQ(V().Text(Control::WindowWaitState), "出现");
  EXPECT_EQ(V().ItemText(Control::WindowWaitState, 1), "激活");
  EXPECT_EQ(V().Text(Control::WindowWaitOnTimeout), "停止");
  ClickTab(1);
  EXPECT_TRUE(IsWindowVisible(Item(kWindowWaitAdd)));
  ClickTab(0);
  EXPECT_FALSE(IsWindowVisible(Item(kWindowWaitAdd)));
}

TEST_F(MainWindowTest, TheMouseEditorGrewForTheWaitsWithoutMovingAControl) {
  program_->Editors().Open(EditorKind::Mouse);
  const HWND mouse = program_->Editors().Window(EditorKind::Mouse);
  ASSERT_NE(mouse, nullptr);
  const UINT dpi = GetDpiForWindow(mouse);
  RECT client{};
  GetClientRect(mouse, &client);
  std::vector<int> first, added, addedOutsideTheGroup;
  for (const ControlDef& row : MouseEditorLayout()) {
    const HWND c = GetDlgItem(mouse, row.id);
    ASSERT_NE(c, nullptr) << row.id;
    const RECT r = RectInParent(c);
    if (row.id <= kMouseNotches) {
      // Where the first design put it.
      const RECT want = Place(MouseEditorLayout(), row).rect;
      EXPECT_EQ(r.left, Scale(want.left, dpi)) << row.id;
      EXPECT_EQ(r.top, Scale(want.top, dpi)) << row.id;
      first.push_back(row.id);
      continue;
    }
    added.push_back(row.id);
    if (row.id != kWaitGroup) addedOutsideTheGroup.push_back(row.id);
    const int bottom = row.kind == Kind::ComboList ? r.top + Scale(row.h, dpi) : r.bottom;
    EXPECT_GE(r.left, 0) << row.id;
    EXPECT_LE(r.right, client.right) << row.id;
    EXPECT_LE(bottom, client.bottom) << row.id;
  }
  std::vector<int> firstClosed;  // the combos' windows reach down over their dropped lists
  for (const ControlDef& row : MouseEditorLayout())
    if (row.id <= kMouseNotches && row.kind != Kind::ComboList) firstClosed.push_back(row.id);
  std::vector<int> addedClosed;
  for (const ControlDef& row : MouseEditorLayout())
    if (row.id > kMouseNotches && row.id != kWaitGroup && row.kind != Kind::ComboList) addedClosed.push_back(row.id);
  ExpectNoOverlap(mouse, addedClosed, firstClosed);
  ExpectNoOverlap(mouse, {kWaitGroup}, first);
  ExpectCaptionsFit(mouse, MouseEditorLayout(), added, dpi);

  EXPECT_EQ(V().Text(Control::WaitTimeoutMs), "10000");
  EXPECT_EQ(V().Text(Control::WaitState), "出现");
  EXPECT_EQ(V().Text(Control::WaitOnTimeout), "停止运行");
  EXPECT_TRUE(V().Checked(Control::WaitMoveTo));
  EXPECT_EQ(SendMessageW(GetDlgItem(mouse, kWaitColor), EM_GETLIMITTEXT, 0, 0), 7);
}

// The capture key is the system's while the editor is open: nobody else can take it, and it is
// free again once the editor closes. A key held elsewhere is passed over.
TEST_F(MainWindowTest, TheMouseEditorHoldsItsCaptureKeyOnlyWhileOpen) {
  constexpr int kTestId = 0xB006;
  program_->Editors().Open(EditorKind::Mouse);
  const std::string shown = V().Text(Control::WaitCaptureKey);
  ASSERT_EQ(shown.rfind("捕获键：F", 0), 0u) << shown;
  const int n = std::stoi(shown.substr(std::string("捕获键：F").size()));
  ASSERT_GE(n, 6);
  ASSERT_LE(n, 12);
  const UINT key = VK_F1 + static_cast<UINT>(n - 1);
  EXPECT_EQ(Core().CaptureKeyName(), "F" + std::to_string(n));
  EXPECT_FALSE(RegisterHotKey(nullptr, kTestId, MOD_NOREPEAT, key)) << "held by the editor";
  SendMessageW(program_->Editors().Window(EditorKind::Mouse), WM_CLOSE, 0, 0);
  EXPECT_EQ(Core().CaptureKeyName(), "");
  ASSERT_TRUE(RegisterHotKey(nullptr, kTestId, MOD_NOREPEAT, key)) << "given back";
  // Now held here: the editor takes the next one.
  program_->Editors().Open(EditorKind::Mouse);
  EXPECT_NE(V().Text(Control::WaitCaptureKey), shown);
  EXPECT_NE(Core().CaptureKeyName(), "F" + std::to_string(n));
  UnregisterHotKey(nullptr, kTestId);
}

TEST(PictureTest, IsDrawnAsLargeAsTheBoxHoldsItInItsOwnColoursAndShape) {
  const HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 80;
  info.bmiHeader.biHeight = -80;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  const HGDIOBJ old = SelectObject(dc, dib);
  // Two pixels side by side, in a 72 x 72 box at (4, 4): each becomes a 36 x 36 block, centred.
  Image picture(2, 1);
  picture.At(0, 0) = 0xFF0000;
  picture.At(1, 0) = 0x0000FF;
  DrawPicture(dc, RECT{4, 4, 76, 76}, picture);
  GdiFlush();
  const auto at = [&](int x, int y) { return static_cast<const uint32_t*>(bits)[y * 80 + x] & 0xFFFFFF; };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  EXPECT_EQ(at(10, 40), 0xFF0000u) << "the left pixel, red";
  EXPECT_EQ(at(70, 40), 0x0000FFu) << "the right pixel, blue";
  // 72 x 36, centred: rows 22 to 57.
  EXPECT_EQ(at(10, 22), 0xFF0000u);
  EXPECT_EQ(at(10, 57), 0xFF0000u);
  EXPECT_EQ(at(10, 21), faceRgb);
  EXPECT_EQ(at(10, 58), faceRgb);
  EXPECT_EQ(at(40, 10), faceRgb) << "above the picture: the face colour";
  EXPECT_EQ(at(40, 70), faceRgb) << "below it";
  EXPECT_EQ(at(2, 40), 0u) << "nothing outside the box";
  // No picture: the box is the face colour.
  DrawPicture(dc, RECT{4, 4, 76, 76}, Image{});
  GdiFlush();
  EXPECT_EQ(at(40, 40), faceRgb);
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
}

TEST_F(MainWindowTest, ModifyOfAWaitRowOpensTheEditorThatMakesIt) {
  auto insert = [&](const WaitSpec& w) {
    const WaitRowFields f = FormatWait(w);
    return Core().GetStore().InsertOperation({0, f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay}).has_value();
  };
  WaitSpec colour;
  colour.kind = WaitKind::Color;
  colour.x = 12;
  colour.y = 34;
  colour.color = 0x00FF00;
  WaitSpec window;
  window.kind = WaitKind::Window;
  window.process = "gone.exe";
  window.title = "标题";
  window.state = WaitState::Active;
  ASSERT_TRUE(insert(colour));
  ASSERT_TRUE(insert(window));
  EndProgram();
  StartProgram();

  V().ListSelectRow(1);
  SendMessageW(Item(kList), WM_KEYDOWN, VK_RETURN, 1);  // "修改"
  EXPECT_EQ(V().CurrentPage(), 1);
  EXPECT_EQ(Ctl_GetText(Item(kWindowWaitAdd)), L"修改等待窗口");
  EXPECT_EQ(V().Text(Control::ProcessCombo), "gone.exe");
  EXPECT_EQ(V().Text(Control::WindowWaitTitle), "标题");
  EXPECT_EQ(V().Text(Control::WindowWaitState), "激活");
  EXPECT_EQ(program_->Editors().Window(EditorKind::Mouse), nullptr);

  ClickTab(0);
  EXPECT_EQ(Ctl_GetText(Item(kWindowWaitAdd)), L"添加等待窗口");
  V().ListSelectRow(0);
  SendMessageW(Item(kList), WM_KEYDOWN, VK_RETURN, 1);
  const HWND mouse = program_->Editors().Window(EditorKind::Mouse);
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(Ctl_GetText(GetDlgItem(mouse, kWaitColorAdd)), L"修改");
  EXPECT_EQ(Ctl_GetText(GetDlgItem(mouse, kWaitImageAdd)), L"添加等待图像");
  EXPECT_EQ(V().Text(Control::WaitColor), "#00FF00");
  EXPECT_EQ(V().Text(Control::WaitPointX), "12");
  // "添加鼠标操作" on the open editor: adding again.
  SendMessageW(main_, WM_COMMAND, MAKEWPARAM(kAddMouse, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kAddMouse)));
  EXPECT_EQ(Ctl_GetText(GetDlgItem(mouse, kWaitColorAdd)), L"添加等待颜色");
}

TEST_F(MainWindowTest, ADroppedFileIsImported) {
  // A file that is not a macro: the import is refused with the reader's message, and nothing is
  // stored; either way the drop reached the core with the file's path.
  const std::wstring path = (folder_.Path() / L"dropped 宏.json").wstring();
  { HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, "{", 1, &written, nullptr);
    CloseHandle(f); }
  // A drop as the shell makes it: DROPFILES followed by the wide path and two zeros.
  const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  ASSERT_NE(memory, nullptr);
  auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
  GlobalUnlock(memory);

  const std::string expected = "导入失败，未保存任何内容：\r\n" + ReadMacroFile(Narrow(path)).error;
  // The message box runs its own loop: read and close it from a timer there.
  static std::wstring seen;
  seen.clear();
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
    const HWND box = FindWindowW(L"#32770", L"信息：");
    if (!box) return;
    KillTimer(nullptr, id);
    seen = Ctl_GetText(GetDlgItem(box, 0xFFFF));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  SendMessageW(main_, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);  // the window frees it
  EXPECT_EQ(Narrow(seen), expected);
  EXPECT_EQ(Core().Macros().RowCount(), 1);
}

TEST_F(MainWindowTest, InputBoxAnswersWithTheTextOrNothing) {
  const auto answerWith = [](int button, const wchar_t* text) {
    static int pressed;
    static const wchar_t* typed;
    pressed = button;
    typed = text;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
      const HWND box = FindWindowW(kInputBoxClass, nullptr);
      if (!box) return;
      KillTimer(nullptr, id);
      if (typed) SetWindowTextW(GetDlgItem(box, kInputText), typed);
      if (pressed == IDCLOSE) PostMessageW(box, WM_CLOSE, 0, 0);
      else PostMessageW(box, WM_COMMAND, MAKEWPARAM(pressed, BN_CLICKED), 0);
    });
  };
  answerWith(kInputOk, L"宏 Ä");
  EXPECT_EQ(V().AskText("名称：", "初始"), "宏 Ä");
  EXPECT_TRUE(IsWindowEnabled(main_));  // the window takes input again
  answerWith(kInputOk, nullptr);
  EXPECT_EQ(V().AskText("名称：", "初始"), "初始");
  answerWith(kInputCancel, L"x");
  EXPECT_EQ(V().AskText("名称：", ""), std::nullopt);
  answerWith(IDCLOSE, L"x");
  EXPECT_EQ(V().AskText("名称：", ""), std::nullopt);
  EXPECT_EQ(FindWindowW(kInputBoxClass, nullptr), nullptr);
}

TEST_F(MainWindowTest, EscapeInTheLogClosesTheWindowAndEndsTheLoopWithZero) {
  const HWND log = Item(kStatusLog);
  SetFocus(log);
  PostMessageW(log, WM_KEYDOWN, VK_ESCAPE, 1);
  MSG msg{};
  bool quit = false;
  for (int i = 0; i < 10000 && !quit; ++i) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      continue;
    }
    if (msg.message == WM_QUIT) quit = true;
    else DispatchOne(msg);
  }
  ASSERT_TRUE(quit);
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_FALSE(IsWindow(main_));
  EXPECT_EQ(program_->Main().Hwnd(), nullptr);
  EXPECT_FALSE(Core().GetStore().IsConnected());
  EXPECT_EQ(V().Title(), "");
}

// Every combo box holds the core's entries, in the core's order: what playback and the settings
// match against is what the user can pick.
TEST_F(MainWindowTest, CombosHoldTheCoresEntries) {
  program_->Editors().Open(EditorKind::Mouse);
  const HWND mouse = program_->Editors().Window(EditorKind::Mouse);
  ASSERT_NE(mouse, nullptr);
  const struct {
    const char* name;
    HWND combo;
    std::span<const char* const> entries;
  } cases[] = {
      {"组合框2", Item(kRunMode), texts::kRunModes},
      {"mouse type", GetDlgItem(mouse, kMouseType), texts::kMouseTypes},
      {"mouse button", GetDlgItem(mouse, kMouseButton), texts::kMouseButtons},
      {"mouse action", GetDlgItem(mouse, kMouseAction), texts::kMouseActions},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ComboCtl_Count(c.combo), static_cast<int>(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i)
      EXPECT_EQ(Narrow(ComboCtl_ItemText(c.combo, static_cast<int>(i))), c.entries[i]) << i;
  }
}

TEST_F(MainWindowTest, TheCountBoxStartsDisabledWhenTheRunModeRowCannotBeRead) {
  // The next start finds 代码运行次数 empty: nothing then touches 编辑框5 at start-up.
  EndProgram();
  ASSERT_EQ(xs::testing::SqlFile(folder_.StorePath()).Exec("DELETE FROM 代码运行次数"), "");
  StartProgram();
  EXPECT_FALSE(IsWindowEnabled(Item(kRunCount)));
  EXPECT_EQ(V().Selection(Control::RunMode), 0);
  EXPECT_EQ(V().Text(Control::RunCount), "");
}

TEST_F(MainWindowTest, AnEditorTheSystemRefusesIsToldAndTheProgramGoesOn) {
  CapturedReports reports;
  {
    RefusedWindowClass refused(kMouseEditorClass);
    ASSERT_TRUE(refused.registered);
    MessageBoxAnswer answer;
    program_->Editors().Open(EditorKind::Mouse);
    EXPECT_EQ(answer.Wait(), texts::kEditorWindowFailed);
    EXPECT_EQ(program_->Editors().Window(EditorKind::Mouse), nullptr);
  }
  EXPECT_NE(reports.all.find(L"CreateWindowExW of XsMouseEditor failed"), std::wstring::npos) << Narrow(reports.all);
  // Once the system makes windows again, the editor opens as ever.
  program_->Editors().Open(EditorKind::Mouse);
  EXPECT_NE(program_->Editors().Window(EditorKind::Mouse), nullptr);
  EXPECT_EQ(V().Text(Control::MouseType), texts::kKindClick);
}

TEST(ProgramTest, AMainWindowTheSystemRefusesIsToldAndEndsWithExitCode1) {
  TestFolder folder;
  CapturedReports reports;
  int exitCode = -1;
  std::string told;
  {
    RefusedWindowClass refused(kMainWindowClass);
    ASSERT_TRUE(refused.registered);
    MessageBoxAnswer answer;
    Program program(folder.StorePath());
    exitCode = program.Run(SW_SHOWNOACTIVATE);
    told = answer.Wait();
  }
  DropQuit();
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(told, texts::kMainWindowFailed);
  EXPECT_NE(reports.all.find(L"CreateWindowExW of the main window failed"), std::wstring::npos)
      << Narrow(reports.all);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Widen(folder.StorePath())))) << "start-up never ran";
}

}  // namespace
}  // namespace xs::win
