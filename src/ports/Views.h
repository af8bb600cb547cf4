#pragma once
// Port: what the windows show and what the core reads back from them. The Win32 adapter maps each
// Control to a real control (doing nothing for a control whose window is closed); tests use an
// in-memory fake.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/HotKeys.h"
#include "ports/Pixels.h"

namespace xs {

enum class Control {
  // Main window, page 1 "综合设置区域".
  ProcessCombo,    // 组合框1: process list
  PositionX,       // 编辑框2: X (top edge) to save or reset
  PositionY,       // 编辑框3: Y (left edge)
  ShownX,          // 透明标签5: top edge of the found window
  ShownY,          // 透明标签7: left edge of the found window
  LoopInterval,    // 编辑框4
  RunMode,         // 组合框2: 0 "无限循环", 1 "自定义"
  RunCount,        // 编辑框5
  // MouseEditor.
  MouseType,       // 组合框1: 0 "鼠标点击", 1 "鼠标移动", 2 "鼠标滚轮"
  MouseButton,     // 组合框2: "左键", "右键", "中键"
  MouseAction,     // 组合框3: "单击", "双击", "按下", "放开"
  MouseX,          // 编辑框1
  MouseY,          // 编辑框2
  MouseLiveX,      // 标签7
  MouseLiveY,      // 标签9
  MouseNotches,    // "滚动格数：", the notches of a "鼠标滚轮" row
  // KeyEditor.
  Key1,            // 编辑框1
  Key2,            // 编辑框2
  Key3,            // 编辑框3
  KeyConvertIn,    // 编辑框4
  KeyConvertOut,   // 标签2
  KeyText,         // the text of a "输入文本" row; line breaks are typed as Enter
  // DelayEditor.
  DelayValue,      // 编辑框1
  // The editors' "添加" buttons, which read "修改" while a row is being edited.
  MouseAdd,
  KeyAdd,
  DelayAdd,
  KeyTextAdd,      // "添加文本", which reads "修改" while a text row is being edited
  KeyDownAdd,      // "添加按下": a "键盘按下" row
  KeyUpAdd,        // "添加放开": a "键盘放开" row
  // Main window, page 2 "宏管理", group "当前宏选项".
  PauseAfterMoveClick,  // "移动/点击后停顿（毫秒）"
  AddPlace,  // "添加复位操作" on page "综合设置区域", "修改复位操作" while a row is edited
  // The buttons whose captions name their hot keys: "启动/F3", "取消/F4", "录制/F2".
  StartButton,
  StopButton,
  RecordButton,
  // Page 2 "宏管理", group "热键": the system's hot-key controls.
  RecordHotKey,
  StartHotKey,
  StopHotKey,
  Speed,                // "速度": 0.1 to 10
  JitterMs,             // "随机延迟 ±毫秒"
  JitterPx,             // "随机坐标 ±像素"
  StopOnMouseMove,      // check box "鼠标移动时停止运行"
  // Page 2 "宏管理": the selected macro's own play key and timed start, and the program's tray
  // choice.
  PlayHotKey,           // "播放热键"
  ScheduleKind,         // 0 "不定时", 1 "一次", 2 "每天", 3 "每隔N分钟"
  ScheduleWhen,         // "2026-12-24 08:00:00", "08:00:00" or the minutes
  ScheduleEnabled,      // check box "启用定时启动"
  HideToTray,           // check box "运行时隐藏到托盘"
  // The mouse editor's colour and image waits, below its first controls.
  MouseLiveColor,       // the colour under the cursor, beside 标签7 / 标签9: "#RRGGBB"
  WaitCaptureKey,       // "捕获键：F6": the key that takes the point, its colour and the block
  WaitPointX,           // the colour's point
  WaitPointY,
  WaitColor,            // "#RRGGBB"
  WaitTolerance,        // 0 to 255
  WaitState,            // 0 "出现", 1 "消失"
  WaitOnTimeout,        // 0 "停止运行", 1 "跳过"
  WaitTimeoutMs,        // the time limit
  WaitCaptureWidth,     // the block the capture key takes: 1 to 512, 48 at first
  WaitCaptureHeight,
  WaitMinMatch,         // the share of the picture's pixels that must match, 50 to 100
  WaitMoveTo,           // check box "找到后移动鼠标到图像中心"
  WaitRegionX,          // the search region: all four given, or none (the whole screen)
  WaitRegionY,
  WaitRegionWidth,
  WaitRegionHeight,
  WaitPicture,          // the picture taken (ShowImage)
  WaitPictureSize,      // its size: "图像：48×48"
  WaitColorAdd,         // "添加等待颜色", "修改" while a colour wait is edited
  WaitImageAdd,         // "添加等待图像", "修改" while an image wait is edited
  // Page 1 "综合设置区域", under "添加复位操作": a wait for a window of the process chosen in 组合框1.
  WindowWaitTitle,      // a text the title must contain (empty: any)
  WindowWaitState,      // 0 "出现", 1 "激活", 2 "消失"
  WindowWaitTimeoutMs,
  WindowWaitOnTimeout,  // 0 "停止", 1 "跳过" (the list's words: no room for "停止运行")
  WindowWaitAdd,        // "添加等待窗口", "修改等待窗口" while a row is edited
};

enum class MessageIcon { None = 0, Error = 16 };

class Views {
 public:
  virtual ~Views() = default;

  // Edit boxes, labels and the text of a combo box's selected entry.
  virtual std::string Text(Control c) = 0;
  virtual void SetText(Control c, std::string_view text) = 0;
  virtual void SetEnabled(Control c, bool enabled) = 0;
  // Check boxes.
  virtual bool Checked(Control c) = 0;
  virtual void SetChecked(Control c, bool checked) = 0;

  // Hot-key controls: the key shown (key 0 when none). A view without them keeps the defaults.
  virtual HotKey HotKeyOf(Control /*c*/) { return {}; }
  virtual void SetHotKey(Control /*c*/, const HotKey& /*key*/) {}

  // A picture control shows a block of pixels (an empty image: nothing). A view without one
  // ignores it.
  virtual void ShowImage(Control /*c*/, const Image& /*image*/) {}

  // Combo boxes: the selected entry (-1 for none), the entries.
  virtual int Selection(Control c) = 0;
  virtual void SetSelection(Control c, int index) = 0;
  virtual void SetItems(Control c, const std::vector<std::string>& items) = 0;
  virtual std::string ItemText(Control c, int index) = 0;

  // Main window.
  virtual std::string Title() = 0;
  virtual void SetTitle(std::string_view title) = 0;
  virtual int CurrentPage() = 0;  // tab control 高级选择夹1, 0-based
  // Shows a page as a click on its tab would, without the change notification: the caller says
  // it to the core. A view without pages ignores it.
  virtual void ShowPage(int /*page*/) {}

  // The OperationList view (超级列表框1) shows the core's rows; it only needs to know how many
  // there are and when they changed. The selection lives in the control.
  virtual void ListRowsChanged(int rowCount) = 0;
  virtual int ListSelectedRow() = 0;  // -1 when none

  // The StatusLog (编辑框1). Lines end in "\r\n"; the caret stays at the end after every change.
  virtual void LogReplaceAll(std::string_view text) = 0;
  virtual void LogAppend(std::string_view text) = 0;
  virtual int LogLineCount() = 0;
  virtual void LogRemoveLeadingLines(int count) = 0;
  // While held, appended lines may be kept aside (LogLineCount counts them) and go into the box,
  // in order, when the hold ends, painted then. Writing to a box can cost milliseconds, which a
  // playing macro must not spend between two rows of input. A view whose writes cost nothing
  // may ignore it.
  virtual void HoldLogPaint(bool /*hold*/) {}

  // Message box: caption "信息：", one OK button, task-modal, no owner; returns when closed.
  // It runs a message loop, so handlers may run nested inside it.
  virtual void ShowMessage(std::string_view text, MessageIcon icon) = 0;

  // Selects one row of the OperationList view and brings it into view (-1: no row selected).
  virtual void ListSelectRow(int row) = 0;
  // The row being played moved from oldRow to newRow (-1: none): both are drawn again, with the
  // view's drop-highlight on the marked one (OperationList::MarkedRow), which is brought into
  // view; the selection is not touched.
  virtual void ListMarkChanged(int /*oldRow*/, int /*newRow*/) {}

  // The macro list of page "宏管理", shown like the OperationList view: it asks the core for its
  // cells, and keeps the selection.
  virtual void MacroRowsChanged(int rowCount) = 0;
  virtual int MacroSelectedRow() = 0;  // -1 when none
  virtual void MacroSelectRow(int row) = 0;

  // Modal questions; like the message box they run a message loop. Texts are shown as given.
  // An input box with one line of text: nullopt when cancelled.
  virtual std::optional<std::string> AskText(std::string_view prompt, std::string_view initial) = 0;
  // Yes and No buttons, caption "信息：": true for Yes.
  virtual bool AskYesNo(std::string_view question) = 0;
  // The system's open and save dialogs for macro files: the chosen path (UTF-8), nullopt when
  // cancelled. The save dialog offers defaultName and asks before it replaces a file.
  virtual std::optional<std::string> AskOpenFile() = 0;
  virtual std::optional<std::string> AskSaveFile(std::string_view defaultName) = 0;
};

}  // namespace xs
