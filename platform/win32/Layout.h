#pragma once
// The layouts of the main window and the three editors as tables, in pixels at 96 DPI, and the
// code that turns a table into child controls and places them again when the DPI changes.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <span>
#include <type_traits>

namespace xs::win {

enum class Kind {
  Group,       // group box; a frame only, hit-testing passes through it
  Tab,         // tab control; its Page rows become its tabs
  Page,        // a tab page: not a window, only the origin (the tab control's) of its rows
  Button,
  CheckBox,    // a check box that checks itself when clicked
  Label,       // one line, no word wrap (explicit line breaks still break)
  TextBlock,   // word-wrapped label
  Edit,
  NumberEdit,  // edit box that takes only digits and '-' from the keyboard
  LogEdit,     // the StatusLog: multi-line, vertical scroll bar
  TextEdit,    // multi-line, word-wrapped, Enter makes a line break
  ComboEdit,   // editable combo box with a drop-down list
  ComboList,   // drop-down list of the row's items
  List,        // report list view (owner data)
  HotKey,      // the system's hot-key control
  Picture,     // a framed box its window draws (SS_OWNERDRAW): the mouse editor's picture
};

// One row of a layout: position relative to the parent row (0 = the window's client area).
struct ControlDef {
  Kind kind;
  int id;
  const wchar_t* caption;
  int x, y, w, h;
  int parent;
  DWORD extraStyle = 0;
  // The entries of a combo box: the core's texts, never a copy of them.
  std::span<const char* const> items = {};
};

// Control ids of the main window. They double as the WM_COMMAND ids.
enum MainId : int {
  kStrip = 100,  // 分组框1
  kAddMouse,
  kAddDelay,
  kAddKeys,
  kClearAll,
  kStart,
  kStop,
  kAbout,
  kTabGroup,  // 分组框2
  kTab,       // 高级选择夹1
  kPage0,
  kPage1,
  kList,        // 超级列表框1
  kResetGroup,  // 分组框4
  kProcessLabel,
  kProcessCombo,  // 组合框1
  kPositionXLabel,
  kPositionX,  // 编辑框2
  kPositionYLabel,
  kPositionY,  // 编辑框3
  kShownXLabel,
  kShownX,  // 透明标签5
  kShownYLabel,
  kShownY,  // 透明标签7
  kRefreshProcesses,
  kLoadPosition,
  kSavePosition,
  kShowPosition,
  kResetWindow,
  kClearPosition,
  kIntervalGroup,  // 分组框5
  kIntervalLabel,
  kLoopInterval,  // 编辑框4
  kIntervalHint,
  kSaveInterval,
  kModeGroup,  // 分组框6
  kModeLabel,
  kRunMode,  // 组合框2
  kCountLabel,
  kRunCount,  // 编辑框5
  kCountHint,
  kSaveRunMode,
  kLogGroup,   // 分组框3
  kStatusLog,  // 编辑框1
  kContact,    // 标签1
  kAddPlace,   // "添加复位操作": a 窗口复位 row from the reset area's process and boxes
  // Page 2 "宏管理".
  kPage2,
  kMacroList,
  kNewMacro,
  kRenameMacro,
  kCopyMacro,
  kDeleteMacro,
  kMakeCurrent,
  kImportMacro,
  kExportMacro,
  kOptionsGroup,  // "当前宏选项"
  kPauseLabel,
  kPauseAfterMoveClick,
  kSaveOptions,
  kRecord,  // "录制/F2"
  kHotKeyGroup,  // "热键": the keys of record, start and stop
  kRecordKeyLabel,
  kRecordKey,
  kStartKeyLabel,
  kStartKey,
  kStopKeyLabel,
  kStopKey,
  kSaveHotKeys,  // "保存热键"
  kSpeedLabel,
  kSpeed,
  kJitterMsLabel,
  kJitterMs,
  kJitterPxLabel,
  kJitterPx,
  kStopOnMouseMove,
  kDropMark,  // the line that shows where a dragged row would go (made for the drag)
  // Page "宏管理", in the 热键 group's free second line: the program's tray choice and the
  // selected macro's own play key.
  kHideToTray,    // "运行时隐藏到托盘"
  kPlayKeyLabel,  // "播放热键："
  kPlayKey,
  kSavePlayKey,   // "设置"
  // Page 4 "定时启动": the timed start of the macro selected on page "宏管理".
  kPage3,
  kScheduleGroup,
  kScheduleKindLabel,
  kScheduleKind,
  kScheduleWhenLabel,
  kScheduleWhen,
  kScheduleHint,
  kScheduleEnabled,  // "启用定时启动"
  kSaveSchedule,     // "保存定时"
  // Page 1, under "添加复位操作": a window wait for the process chosen in 组合框1.
  kWindowWaitTitleLabel,
  kWindowWaitTitle,
  kWindowWaitState,
  kWindowWaitTimeoutMs,
  kWindowWaitMsLabel,
  kWindowWaitOnTimeout,
  kWindowWaitAdd,  // "添加等待窗口"
  // Items of the row menu, in their order.
  kMenuDelete = 900,  // "删除"
  kMenuEdit,          // "修改"
  kMenuCopy,          // "复制"
  kMenuUp,            // "上移"
  kMenuDown,          // "下移"
  kMenuLabel,         // "标签…"
  kMenuAddJump,       // "添加跳转…"
  kMenuAddCall,       // "添加运行宏…"
};

// Control ids of the editors (each window has its own).
enum MouseId : int {
  kMouseTypeLabel = 200, kMouseType, kMouseButtonLabel, kMouseButton, kMouseActionLabel, kMouseAction,
  kMouseXLabel, kMouseX, kMouseYLabel, kMouseY, kMouseLiveXLabel, kMouseLiveX, kMouseLiveYLabel,
  kMouseLiveY, kMouseAdd, kMouseNotchesLabel, kMouseNotches,
  // The colour under the cursor and the capture key, then the colour and image waits.
  kMouseLiveColorLabel, kMouseLiveColor, kWaitCaptureKey, kWaitGroup,
  kWaitPointXLabel, kWaitPointX, kWaitPointYLabel, kWaitPointY, kWaitColorLabel, kWaitColor,
  kWaitToleranceLabel, kWaitTolerance, kWaitStateLabel, kWaitState, kWaitOnTimeoutLabel, kWaitOnTimeout,
  kWaitTimeoutLabel, kWaitTimeoutMs, kWaitCaptureWidthLabel, kWaitCaptureWidth, kWaitCaptureHeightLabel,
  kWaitCaptureHeight, kWaitMinMatchLabel, kWaitMinMatch, kWaitMoveTo, kWaitRegionLabel, kWaitRegionX,
  kWaitRegionY, kWaitRegionWidth, kWaitRegionHeight, kWaitPicture, kWaitPictureSize, kWaitColorAdd, kWaitImageAdd,
};
enum KeyId : int {
  kKey1Label = 300, kKey1, kKey2Label, kKey2, kKey3Label, kKey3, kConvertLabel, kConvertIn, kConvertOut,
  kHintEnter, kHintShift, kHintTab, kHintCtrl, kHintDel, kHintAlt, kKeyHelp, kKeyAdd,
  kKeyTextLabel, kKeyText, kKeyTextAdd,  // a "输入文本" row
  kKeyHoldLabel, kKeyDownAdd, kKeyUpAdd,  // "键盘按下" and "键盘放开" rows
};
enum DelayId : int { kDelayLabel = 400, kDelayValue, kDelayHint, kDelayAdd };
// The input box that asks for a name.
enum InputId : int { kInputPrompt = 500, kInputText, kInputOk, kInputCancel };

std::span<const ControlDef> MainLayout();
std::span<const ControlDef> MouseEditorLayout();
std::span<const ControlDef> KeyEditorLayout();
std::span<const ControlDef> DelayEditorLayout();
std::span<const ControlDef> InputBoxLayout();
// The columns of a list view of the main window, by its id.
// The columns of a list view.
struct ListColumnDef {
  const wchar_t* title;
  int width;
  int format;  // LVCFMT_LEFT or LVCFMT_CENTER
};
std::span<const ListColumnDef> ColumnsOf(int listId);

// Outer sizes at 96 DPI.
inline constexpr SIZE kMainSize{805, 446};
// The mouse editor is 256 taller than its first design (339 x 224): the colour and image waits
// stand below everything that was there.
inline constexpr SIZE kMouseEditorSize{339, 480};
// The key editor is 205 taller than its first design (280 x 295): its text row's box and button,
// then the buttons of the rows that hold one key, stand below everything that was there.
inline constexpr SIZE kKeyEditorSize{280, 500};
inline constexpr SIZE kDelayEditorSize{226, 141};
inline constexpr SIZE kInputBoxSize{360, 148};

// A row's rectangle in the window's client area at 96 DPI, and the tab page it sits on (-1: none).
struct Placement {
  RECT rect;
  int page;
};
Placement Place(std::span<const ControlDef> table, const ControlDef& row);

inline int Scale(int v, UINT dpi) { return MulDiv(v, static_cast<int>(dpi), 96); }

struct FontDeleter {
  void operator()(HFONT f) const { DeleteObject(f); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;
// The system's message font at the given DPI.
UniqueFont MakeUiFont(UINT dpi);

// Which rows of a table to make: all of them, or those shown at first (on no page or on page 0)
// and later the rest (on the other pages), so that a window can show itself before it has made
// controls that nobody sees yet.
enum class ControlPart { All, Shown, Hidden };
// Creates the rows of the table (except Page rows) as children of `window`, with the font, and
// puts the frames (group boxes, tab control) beneath the controls they hold. Controls on a page
// other than page 0 start hidden. False (each failure reported) when a control could not be made.
[[nodiscard]] bool CreateControls(HWND window, std::span<const ControlDef> table, UINT dpi, HFONT font,
                                  ControlPart part = ControlPart::All);
// Places the controls again for a new DPI and gives them the new font.
void PlaceControls(HWND window, std::span<const ControlDef> table, UINT dpi, HFONT font);
// Shows the controls of one tab page and hides those of the others.
void ShowPage(HWND window, std::span<const ControlDef> table, int page);

// Subclasses a control (subclass id 1) with proc; a refusal is reported, and the control then
// keeps its own behaviour.
void Subclass(HWND control, SUBCLASSPROC proc, DWORD_PTR data);

// Gives a top-level window its outer size at its DPI and centres it on its monitor's work area.
void SizeAndCentre(HWND window, SIZE outerAt96);

}  // namespace xs::win
