// Layout tables of our windows and their realisation as Win32 child controls. All controls are
// children of the top-level window itself (never of a group box or the tab control, which would
// swallow their WM_COMMAND/WM_NOTIFY), at the absolute offset of their chain of parent rows.
#include "Layout.h"

#include <commctrl.h>

#include <string>

#include "Controls.h"
#include "Failures.h"
#include "Utf16.h"
#include "macros/Texts.h"
#include "operations/Texts.h"
#include "settings/Texts.h"

namespace xs::win {
namespace {

// Label sizes of the main window are not part of its design; these fit the text and end before
// the control each label introduces.
constexpr ControlDef kMain[] = {
    {Kind::Group, kStrip, L"", 0, 0, 800, 56, 0},
    {Kind::Button, kAddMouse, L"添加鼠标操作", 8, 17, 80, 32, kStrip},
    {Kind::Button, kAddDelay, L"添加延迟操作", 126, 17, 80, 32, kStrip},
    {Kind::Button, kAddKeys, L"添加键盘操作", 237, 17, 80, 32, kStrip},
    {Kind::Button, kClearAll, L"清空操作", 353, 17, 80, 32, kStrip},
    {Kind::Button, kStart, L"启动/F3", 476, 17, 80, 32, kStrip},
    {Kind::Button, kStop, L"取消/F4", 593, 17, 80, 32, kStrip},
    {Kind::Button, kAbout, L"关于软件", 707, 16, 80, 32, kStrip},

    {Kind::Group, kTabGroup, L"", 0, 55, 800, 257, 0},
    {Kind::Tab, kTab, L"", 3, 12, 797, 241, kTabGroup},
    {Kind::Page, kPage0, L"执行区域", 0, 0, 0, 0, kTab},
    {Kind::List, kList, L"", 1, 24, 788, 212, kPage0},
    {Kind::Page, kPage1, L"综合设置区域", 0, 0, 0, 0, kTab},

    {Kind::Group, kResetGroup, L"设置复位区域", 5, 29, 720, 72, kPage1},
    {Kind::Label, kProcessLabel, L"进程名：", 8, 23, 58, 20, kResetGroup},
    {Kind::ComboEdit, kProcessCombo, L"", 68, 24, 140, 20, kResetGroup},
    {Kind::Label, kPositionXLabel, L"坐标X：", 215, 9, 44, 20, kResetGroup},
    {Kind::Edit, kPositionX, L"", 260, 11, 80, 20, kResetGroup},
    {Kind::Label, kPositionYLabel, L"坐标Y：", 346, 8, 44, 20, kResetGroup},
    {Kind::Edit, kPositionY, L"", 391, 10, 80, 20, kResetGroup},
    {Kind::Label, kShownXLabel, L"坐标X：", 215, 40, 45, 20, kResetGroup},
    {Kind::Label, kShownX, L"", 262, 40, 80, 24, kResetGroup},
    {Kind::Label, kShownYLabel, L"坐标Y：", 347, 40, 45, 20, kResetGroup},
    {Kind::Label, kShownY, L"", 394, 40, 80, 24, kResetGroup},
    {Kind::Button, kRefreshProcesses, L"刷新进程表", 479, 9, 73, 29, kResetGroup},
    {Kind::Button, kLoadPosition, L"读入", 561, 9, 73, 29, kResetGroup},
    {Kind::Button, kSavePosition, L"保存", 646, 8, 73, 29, kResetGroup},
    {Kind::Button, kShowPosition, L"刷新进程坐标", 479, 40, 73, 29, kResetGroup},
    {Kind::Button, kResetWindow, L"复位", 562, 40, 73, 29, kResetGroup},
    {Kind::Button, kClearPosition, L"清空", 646, 39, 73, 29, kResetGroup},

    {Kind::Group, kIntervalGroup, L"执行区域循环时间", 6, 102, 351, 136, kPage1},
    {Kind::Label, kIntervalLabel, L"运行时间：", 17, 17, 86, 20, kIntervalGroup},
    {Kind::Edit, kLoopInterval, L"", 105, 20, 216, 20, kIntervalGroup},
    {Kind::Label, kIntervalHint, L"1秒=1000，如此类推", 125, 48, 160, 20, kIntervalGroup},
    {Kind::Button, kSaveInterval, L"修改", 121, 88, 104, 32, kIntervalGroup},

    {Kind::Group, kModeGroup, L"执行区域执行次数", 365, 102, 360, 136, kPage1},
    {Kind::Label, kModeLabel, L"运行时间：", 9, 21, 78, 20, kModeGroup},
    {Kind::ComboList, kRunMode, L"", 88, 24, 264, 20, kModeGroup, 0, texts::kRunModes},
    {Kind::Label, kCountLabel, L"运行次数：", 10, 53, 77, 20, kModeGroup},
    // Disabled at creation: only a stored or picked "自定义" enables it.
    {Kind::Edit, kRunCount, L"", 88, 56, 264, 20, kModeGroup, WS_DISABLED},
    {Kind::Label, kCountHint, L"1等于运行1次，2等于运行2次\r\n     如此类推", 88, 79, 233, 16, kModeGroup},
    {Kind::Button, kSaveRunMode, L"设置", 152, 98, 80, 32, kModeGroup},
    // In the free strip right of the groups, beside the reset area it reads from; two lines.
    {Kind::Button, kAddPlace, L"添加复位操作", 729, 35, 62, 44, kPage1, BS_MULTILINE},
    // Below it in the same strip, as it takes the process chosen in 组合框1: a window wait. No
    // room for labels beside the boxes: the combos' entries say what they are.
    {Kind::Label, kWindowWaitTitleLabel, L"标题含：", 729, 84, 62, 16, kPage1},
    {Kind::Edit, kWindowWaitTitle, L"", 729, 100, 62, 20, kPage1},
    {Kind::ComboList, kWindowWaitState, L"", 729, 123, 62, 20, kPage1, 0, texts::kWindowWaitStates},
    {Kind::NumberEdit, kWindowWaitTimeoutMs, L"", 729, 146, 38, 20, kPage1},
    {Kind::Label, kWindowWaitMsLabel, L"毫秒", 769, 149, 24, 16, kPage1},
    {Kind::ComboList, kWindowWaitOnTimeout, L"", 729, 169, 62, 20, kPage1, 0, texts::kWaitOutcomesShort},
    {Kind::Button, kWindowWaitAdd, L"添加等待窗口", 729, 192, 62, 44, kPage1, BS_MULTILINE},

    // Page 2 "宏管理": the macro list, its buttons, and the options of the current macro. Later
    // options join the group below the pause.
    {Kind::Page, kPage2, L"宏管理", 0, 0, 0, 0, kTab},
    {Kind::List, kMacroList, L"", 5, 29, 440, 113, kPage2, LVS_SHOWSELALWAYS},
    {Kind::Button, kNewMacro, L"新建", 452, 29, 84, 25, kPage2},
    {Kind::Button, kRenameMacro, L"重命名", 452, 58, 84, 25, kPage2},
    {Kind::Button, kCopyMacro, L"复制宏", 452, 87, 84, 25, kPage2},
    {Kind::Button, kDeleteMacro, L"删除宏", 452, 116, 84, 25, kPage2},
    {Kind::Button, kMakeCurrent, L"设为当前", 452, 145, 84, 25, kPage2},
    {Kind::Button, kImportMacro, L"导入", 452, 174, 84, 25, kPage2},
    {Kind::Button, kExportMacro, L"导出", 452, 203, 84, 25, kPage2},
    {Kind::Group, kOptionsGroup, L"当前宏选项", 545, 25, 240, 207, kPage2},
    {Kind::Label, kPauseLabel, L"移动/点击后停顿（毫秒）", 10, 22, 220, 20, kOptionsGroup},
    {Kind::NumberEdit, kPauseAfterMoveClick, L"", 10, 46, 110, 20, kOptionsGroup},
    {Kind::Button, kSaveOptions, L"保存选项", 130, 42, 96, 28, kOptionsGroup},
    // Saved with "保存选项" too; labels left, boxes in the buttons' column.
    {Kind::Label, kSpeedLabel, L"速度", 10, 76, 116, 20, kOptionsGroup},
    {Kind::Edit, kSpeed, L"", 130, 74, 96, 20, kOptionsGroup},
    {Kind::Label, kJitterMsLabel, L"随机延迟 ±毫秒", 10, 100, 116, 20, kOptionsGroup},
    {Kind::NumberEdit, kJitterMs, L"", 130, 98, 96, 20, kOptionsGroup},
    {Kind::Label, kJitterPxLabel, L"随机坐标 ±像素", 10, 124, 116, 20, kOptionsGroup},
    {Kind::NumberEdit, kJitterPx, L"", 130, 122, 96, 20, kOptionsGroup},
    {Kind::CheckBox, kStopOnMouseMove, L"鼠标移动时停止运行", 10, 146, 216, 20, kOptionsGroup},
    // At the group's foot, clear of the options that join below the pause.
    {Kind::Button, kRecord, L"录制/F2", 130, 170, 96, 28, kOptionsGroup},
    // Under the macro list: the keys the three actions answer to.
    {Kind::Group, kHotKeyGroup, L"热键", 5, 146, 440, 86, kPage2},
    {Kind::Label, kRecordKeyLabel, L"录制：", 10, 25, 36, 20, kHotKeyGroup},
    {Kind::HotKey, kRecordKey, L"", 46, 22, 92, 22, kHotKeyGroup},
    {Kind::Label, kStartKeyLabel, L"启动：", 148, 25, 36, 20, kHotKeyGroup},
    {Kind::HotKey, kStartKey, L"", 184, 22, 92, 22, kHotKeyGroup},
    {Kind::Label, kStopKeyLabel, L"取消：", 286, 25, 36, 20, kHotKeyGroup},
    {Kind::HotKey, kStopKey, L"", 322, 22, 92, 22, kHotKeyGroup},
    {Kind::Button, kSaveHotKeys, L"保存热键", 322, 52, 92, 28, kHotKeyGroup},
    // The group's second line, left of "保存热键", was free: the tray choice (the program's) and
    // the play key of the macro selected in the list above.
    {Kind::CheckBox, kHideToTray, L"运行时隐藏到托盘", 10, 56, 124, 20, kHotKeyGroup},
    {Kind::Label, kPlayKeyLabel, L"播放热键：", 138, 57, 58, 20, kHotKeyGroup},
    {Kind::HotKey, kPlayKey, L"", 196, 54, 80, 22, kHotKeyGroup},
    {Kind::Button, kSavePlayKey, L"设置", 280, 52, 38, 28, kHotKeyGroup},

    // Page 4 "定时启动": page "宏管理" has no free room left for these; they act on the macro
    // selected there, as its play key does.
    {Kind::Page, kPage3, L"定时启动", 0, 0, 0, 0, kTab},
    {Kind::Group, kScheduleGroup, L"宏管理中选中的宏的定时启动", 5, 29, 560, 150, kPage3},
    {Kind::Label, kScheduleKindLabel, L"定时方式：", 10, 27, 70, 20, kScheduleGroup},
    {Kind::ComboList, kScheduleKind, L"", 80, 24, 130, 20, kScheduleGroup, 0, texts::kScheduleKinds},
    {Kind::Label, kScheduleWhenLabel, L"时间：", 222, 27, 44, 20, kScheduleGroup},
    {Kind::Edit, kScheduleWhen, L"", 266, 24, 160, 20, kScheduleGroup},
    {Kind::Label, kScheduleHint, L"一次：2026-12-24 08:00:00　每天：08:00:00　每隔N分钟：分钟数（1–10080，从零点起算）",
     10, 56, 540, 20, kScheduleGroup},
    {Kind::CheckBox, kScheduleEnabled, L"启用定时启动", 10, 84, 150, 20, kScheduleGroup},
    {Kind::Button, kSaveSchedule, L"保存定时", 10, 112, 96, 28, kScheduleGroup},

    {Kind::Group, kLogGroup, L"系统提示：", -1, 312, 801, 104, 0},
    {Kind::LogEdit, kStatusLog, L"", 6, 15, 787, 85, kLogGroup},
    // Below the client area at the fixed size, as designed; it is never seen.
    {Kind::Label, kContact, L"", 16, 427, 120, 24, 0},
};

constexpr ControlDef kMouse[] = {
    {Kind::Label, kMouseTypeLabel, L"类  型：", 8, 8, 48, 24, 0},
    {Kind::ComboList, kMouseType, L"", 65, 8, 256, 20, 0, 0, texts::kMouseTypes},
    {Kind::Label, kMouseButtonLabel, L"参数一：", 8, 40, 48, 24, 0},
    {Kind::ComboList, kMouseButton, L"", 65, 40, 80, 20, 0, 0, texts::kMouseButtons},
    {Kind::Label, kMouseActionLabel, L"参数二：", 184, 40, 48, 24, 0},
    {Kind::ComboList, kMouseAction, L"", 240, 40, 80, 20, 0, 0, texts::kMouseActions},
    {Kind::Label, kMouseXLabel, L"坐标 X：", 8, 72, 48, 24, 0},
    {Kind::NumberEdit, kMouseX, L"", 65, 73, 80, 20, 0},
    {Kind::Label, kMouseYLabel, L"坐标 Y：", 184, 72, 48, 24, 0},
    {Kind::NumberEdit, kMouseY, L"", 241, 73, 80, 20, 0},
    {Kind::Label, kMouseLiveXLabel, L"坐标 X：", 8, 104, 48, 24, 0},
    {Kind::Label, kMouseLiveX, L"", 64, 104, 80, 24, 0},
    {Kind::Label, kMouseLiveYLabel, L"坐标 Y：", 185, 102, 48, 24, 0},
    {Kind::Label, kMouseLiveY, L"", 241, 102, 80, 24, 0},
    {Kind::Button, kMouseAdd, L"添加", 102, 142, 112, 40, 0},
    // The notches of a "鼠标滚轮" row, in the free corner left of the button.
    {Kind::Label, kMouseNotchesLabel, L"滚动格数：", 8, 132, 90, 16, 0},
    {Kind::NumberEdit, kMouseNotches, L"", 8, 152, 80, 20, 0},
    // The colour under the cursor and the capture key, in the free corner right of the button.
    {Kind::Label, kMouseLiveColorLabel, L"颜色：", 222, 138, 36, 20, 0},
    {Kind::Label, kMouseLiveColor, L"", 258, 138, 64, 20, 0},
    {Kind::Label, kWaitCaptureKey, L"", 222, 162, 100, 20, 0},
    // Colour and image waits, below everything that was there, in the window made taller for them.
    {Kind::Group, kWaitGroup, L"等待颜色 / 等待图像", 4, 190, 318, 250, 0},
    {Kind::Label, kWaitPointXLabel, L"点X：", 8, 22, 36, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitPointX, L"", 44, 20, 52, 20, kWaitGroup},
    {Kind::Label, kWaitPointYLabel, L"点Y：", 102, 22, 36, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitPointY, L"", 138, 20, 58, 20, kWaitGroup},
    {Kind::Label, kWaitColorLabel, L"颜色：", 202, 22, 36, 20, kWaitGroup},
    {Kind::Edit, kWaitColor, L"", 238, 20, 72, 20, kWaitGroup},
    {Kind::Label, kWaitToleranceLabel, L"容差：", 8, 48, 36, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitTolerance, L"", 44, 46, 52, 20, kWaitGroup},
    {Kind::Label, kWaitStateLabel, L"状态：", 102, 48, 36, 20, kWaitGroup},
    {Kind::ComboList, kWaitState, L"", 138, 46, 58, 20, kWaitGroup, 0, texts::kScreenWaitStates},
    {Kind::Label, kWaitOnTimeoutLabel, L"超时：", 202, 48, 36, 20, kWaitGroup},
    {Kind::ComboList, kWaitOnTimeout, L"", 238, 46, 72, 20, kWaitGroup, 0, texts::kWaitOutcomes},
    {Kind::Label, kWaitTimeoutLabel, L"时限毫秒：", 8, 74, 60, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitTimeoutMs, L"", 68, 72, 62, 20, kWaitGroup},
    {Kind::Label, kWaitCaptureWidthLabel, L"截取宽：", 138, 74, 48, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitCaptureWidth, L"", 186, 72, 36, 20, kWaitGroup},
    {Kind::Label, kWaitCaptureHeightLabel, L"高：", 230, 74, 24, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitCaptureHeight, L"", 254, 72, 36, 20, kWaitGroup},
    {Kind::Label, kWaitMinMatchLabel, L"匹配%：", 8, 100, 50, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitMinMatch, L"", 58, 98, 38, 20, kWaitGroup},
    {Kind::CheckBox, kWaitMoveTo, L"找到后移动鼠标到图像中心", 102, 98, 208, 20, kWaitGroup},
    {Kind::Label, kWaitRegionLabel, L"搜索区域 X、Y、宽、高（都不填为全屏）：", 8, 126, 300, 16, kWaitGroup},
    {Kind::NumberEdit, kWaitRegionX, L"", 8, 144, 70, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitRegionY, L"", 82, 144, 70, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitRegionWidth, L"", 156, 144, 70, 20, kWaitGroup},
    {Kind::NumberEdit, kWaitRegionHeight, L"", 230, 144, 70, 20, kWaitGroup},
    {Kind::Picture, kWaitPicture, L"", 8, 170, 72, 72, kWaitGroup},
    {Kind::Label, kWaitPictureSize, L"", 88, 172, 220, 20, kWaitGroup},
    {Kind::Button, kWaitColorAdd, L"添加等待颜色", 88, 200, 106, 32, kWaitGroup},
    {Kind::Button, kWaitImageAdd, L"添加等待图像", 202, 200, 106, 32, kWaitGroup},
};

constexpr ControlDef kKeys[] = {
    {Kind::Label, kKey1Label, L"按键参数一：", 6, 3, 66, 24, 0},
    {Kind::NumberEdit, kKey1, L"", 80, 6, 40, 20, 0},
    {Kind::Label, kKey2Label, L"按键参数二：", 5, 30, 67, 24, 0},
    {Kind::NumberEdit, kKey2, L"", 80, 35, 40, 20, 0},
    {Kind::Label, kKey3Label, L"按键参数三：", 6, 57, 66, 24, 0},
    {Kind::NumberEdit, kKey3, L"", 80, 61, 40, 20, 0},
    {Kind::Label, kConvertLabel, L"代码转换", 175, 4, 56, 24, 0},
    {Kind::Edit, kConvertIn, L"", 160, 32, 80, 20, 0, ES_CENTER},
    {Kind::Label, kConvertOut, L"0", 173, 58, 56, 16, 0},
    {Kind::Label, kHintEnter, L"回车键 = 13", 9, 81, 80, 24, 0},
    {Kind::Label, kHintShift, L"SHIFT键 = 16", 97, 81, 80, 24, 0},
    {Kind::Label, kHintTab, L"TAB键 = 9", 186, 81, 80, 24, 0},
    {Kind::Label, kHintCtrl, L"CTRL = 17", 9, 104, 80, 24, 0},
    {Kind::Label, kHintDel, L"DEL键 = 46", 97, 104, 80, 24, 0},
    // "ATL" is kept as given, on purpose: do not correct it.
    {Kind::Label, kHintAlt, L"ATL键 = 18", 186, 104, 80, 24, 0},
    {Kind::TextBlock, kKeyHelp,
     L"单个输入只需要填写参数一，例如：V 代码转换后是 86 参数一填写 86 参数二 参数三 则不需要填写，"
     L"组合键操作，例如：CTRL+V 则参数一填写 17 参数二 则填写 86 参数三则不需要填写 如此类推",
     6, 149, 258, 64, 0},
    {Kind::Button, kKeyAdd, L"添加", 73, 221, 112, 32, 0},
    // A "输入文本" row: below the key rows' controls, in the window made taller for them.
    {Kind::Label, kKeyTextLabel, L"输入文本：", 6, 262, 80, 20, 0},
    {Kind::TextEdit, kKeyText, L"", 6, 282, 258, 72, 0},
    {Kind::Button, kKeyTextAdd, L"添加文本", 73, 362, 112, 32, 0},
    // "键盘按下" / "键盘放开" rows (a modifier held over a click): 参数一 alone, below the text row.
    {Kind::Label, kKeyHoldLabel, L"单独按下或放开参数一的按键：", 6, 402, 258, 20, 0},
    {Kind::Button, kKeyDownAdd, L"添加按下", 6, 422, 124, 32, 0},
    {Kind::Button, kKeyUpAdd, L"添加放开", 140, 422, 124, 32, 0},
};

constexpr ControlDef kDelay[] = {
    {Kind::Label, kDelayLabel, L"延迟：", 8, 8, 40, 24, 0},
    {Kind::Edit, kDelayValue, L"", 48, 10, 168, 20, 0},
    {Kind::Label, kDelayHint, L"1秒=1000，如此类推", 64, 32, 112, 24, 0},
    {Kind::Button, kDelayAdd, L"添加", 72, 64, 80, 32, 0},
};

constexpr ControlDef kInput[] = {
    {Kind::Label, kInputPrompt, L"", 12, 10, 330, 20, 0},
    {Kind::Edit, kInputText, L"", 12, 34, 330, 22, 0},
    {Kind::Button, kInputOk, L"确定", 150, 68, 86, 28, 0},
    {Kind::Button, kInputCancel, L"取消", 246, 68, 86, 28, 0},
};

constexpr ListColumnDef kMacroColumns[] = {
    {L"名称", 220, LVCFMT_LEFT},
    {L"操作数", 70, LVCFMT_CENTER},
    {L"修改时间", 130, LVCFMT_CENTER},
    {L"定时启动", 170, LVCFMT_LEFT},
};

constexpr ListColumnDef kColumns[] = {
    {L"ID", 50, LVCFMT_LEFT},      {L"编号", 60, LVCFMT_CENTER},   {L"类型", 100, LVCFMT_CENTER},
    {L"坐标X", 100, LVCFMT_CENTER}, {L"坐标Y", 100, LVCFMT_CENTER}, {L"参数一", 100, LVCFMT_CENTER},
    {L"参数二", 100, LVCFMT_CENTER}, {L"参数三", 100, LVCFMT_CENTER}, {L"延迟", 70, LVCFMT_CENTER},
    // Added last: the columns before keep their places and widths; the list scrolls sideways to it.
    {L"标签", 100, LVCFMT_CENTER},
};

const ControlDef* Find(std::span<const ControlDef> table, int id) {
  for (const auto& row : table)
    if (row.id == id) return &row;
  return nullptr;
}

bool IsFrame(Kind k) { return k == Kind::Group || k == Kind::Tab; }

// The combo's window height includes its dropped list; the table gives the closed height.
constexpr int kComboListHeight = 160;

RECT ScaledRect(std::span<const ControlDef> table, const ControlDef& row, UINT dpi) {
  const RECT r = Place(table, row).rect;
  int h = r.bottom - r.top;
  if (row.kind == Kind::ComboEdit || row.kind == Kind::ComboList) h += kComboListHeight;
  const int x = Scale(r.left, dpi), y = Scale(r.top, dpi);
  return RECT{x, y, x + Scale(r.right - r.left, dpi), y + Scale(h, dpi)};
}

struct ClassAndStyle {
  const wchar_t* cls;
  DWORD style;
  DWORD exStyle;
};

ClassAndStyle ClassOf(Kind k) {
  switch (k) {
    case Kind::Group: return {L"BUTTON", BS_GROUPBOX, 0};
    case Kind::Tab: return {WC_TABCONTROLW, 0, 0};
    case Kind::Button: return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case Kind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case Kind::Label: return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case Kind::TextBlock: return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case Kind::Edit:
    case Kind::NumberEdit: return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::LogEdit:
    case Kind::TextEdit:
      return {L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::ComboEdit: return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0};
    case Kind::ComboList: return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case Kind::List:
      return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::HotKey: return {HOTKEY_CLASSW, WS_TABSTOP, 0};
    case Kind::Picture: return {L"STATIC", SS_OWNERDRAW, WS_EX_STATICEDGE};
    case Kind::Page: break;
  }
  return {L"STATIC", 0, 0};
}

// Integer-text mode: typed characters other than digits and '-' are dropped; control characters
// (backspace, Ctrl+C/V/X/A) pass. Pasted text is not filtered.
LRESULT CALLBACK NumberEditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
  if (msg == WM_CHAR) {
    const wchar_t c = static_cast<wchar_t>(wp);
    if (!(c < 0x20 || (c >= L'0' && c <= L'9') || c == L'-')) return 0;
  } else if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(w, NumberEditProc, id);
  }
  return DefSubclassProc(w, msg, wp, lp);
}

// A group box paints only its frame and caption and leaves its inside to the parent, which
// (WS_CLIPCHILDREN) never paints there: the group box fills its inside itself. It lies beneath
// the controls it holds (WS_CLIPSIBLINGS), so the fill never covers them.
LRESULT CALLBACK GroupProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(w, &r);
    FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(w, GroupProc, id);
  return DefSubclassProc(w, msg, wp, lp);
}

// The tab control in its classic look: its pages then have the same face colour as the labels,
// group boxes and the window, instead of a themed pane that the labels would show through as
// grey boxes. Reached at run time, so the program needs no import of the theme library.
void UseClassicLook(HWND w) {
  using SetThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  const HMODULE theme = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!theme) return;
  if (auto set = reinterpret_cast<SetThemeFn>(reinterpret_cast<void*>(GetProcAddress(theme, "SetWindowTheme"))))
    set(w, L"", L"");
  // The module stays loaded: the control keeps using it while themed drawing is off.
}

void SetupControl(HWND c, const ControlDef& row, UINT dpi) {
  switch (row.kind) {
    case Kind::Group: Subclass(c, GroupProc, 0); break;
    case Kind::Tab: UseClassicLook(c); break;
    case Kind::ComboList:
    case Kind::ComboEdit: {
      for (const char* item : row.items) ComboCtl_Add(c, Widen(item));
      if (row.kind == Kind::ComboList && ComboCtl_Count(c) > 0) ComboCtl_Select(c, 0);
      break;
    }
    case Kind::NumberEdit: Subclass(c, NumberEditProc, 0); break;
    case Kind::LogEdit:
    case Kind::TextEdit: EditCtl_SetLimit(c, 0); break;  // 0: the largest a multi-line edit takes
    case Kind::List: {
      ListCtl_SetExtendedStyle(c, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
      int i = 0;
      for (const auto& col : ColumnsOf(row.id)) ListCtl_InsertColumn(c, i++, col.title, Scale(col.width, dpi), col.format);
      break;
    }
    default: break;
  }
}

void ForEachTab(HWND window, std::span<const ControlDef> table, auto&& f) {
  for (const auto& row : table)
    if (row.kind == Kind::Tab) f(GetDlgItem(window, row.id), row);
}

}  // namespace

void Subclass(HWND control, SUBCLASSPROC proc, DWORD_PTR data) {
  if (SetWindowSubclass(control, proc, 1, data)) return;
  const DWORD error = GetLastError();
  ReportFailure(L"SetWindowSubclass of control " + std::to_wstring(GetDlgCtrlID(control)), error);
}

std::span<const ControlDef> MainLayout() { return kMain; }
std::span<const ControlDef> MouseEditorLayout() { return kMouse; }
std::span<const ControlDef> KeyEditorLayout() { return kKeys; }
std::span<const ControlDef> DelayEditorLayout() { return kDelay; }
std::span<const ControlDef> InputBoxLayout() { return kInput; }
std::span<const ListColumnDef> ColumnsOf(int listId) {
  if (listId == kMacroList) return kMacroColumns;
  return kColumns;
}

Placement Place(std::span<const ControlDef> table, const ControlDef& row) {
  int x = row.x, y = row.y, page = -1;
  for (const ControlDef* p = Find(table, row.parent); p != nullptr; p = Find(table, p->parent)) {
    if (p->kind == Kind::Page && page < 0) {
      page = 0;
      for (const auto& r : table) {
        if (&r == p) break;
        if (r.kind == Kind::Page && r.parent == p->parent) ++page;
      }
    }
    x += p->x;
    y += p->y;
  }
  if (row.kind == Kind::Page) page = -1;
  return {RECT{x, y, x + row.w, y + row.h}, page};
}

UniqueFont MakeUiFont(UINT dpi) {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof(m);
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0, dpi)) {
    ReportFailure(L"SystemParametersInfoForDpi");
    return UniqueFont();  // the controls keep the system font
  }
  UniqueFont font(CreateFontIndirectW(&m.lfMessageFont));
  if (!font) ReportFailure(L"CreateFontIndirectW");
  return font;
}

bool CreateControls(HWND window, std::span<const ControlDef> table, UINT dpi, HFONT font, ControlPart part) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  bool made = true;
  for (const auto& row : table) {
    if (row.kind == Kind::Page) continue;
    const Placement place = Place(table, row);
    const bool hidden = place.page > 0;
    if ((part == ControlPart::Shown && hidden) || (part == ControlPart::Hidden && !hidden)) continue;
    const auto [cls, style, exStyle] = ClassOf(row.kind);
    const RECT r = ScaledRect(table, row, dpi);
    const HWND c = CreateWindowExW(exStyle, cls, row.caption,
                                   WS_CHILD | WS_CLIPSIBLINGS | (hidden ? 0 : WS_VISIBLE) | style | row.extraStyle,
                                   r.left, r.top, r.right - r.left, r.bottom - r.top, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
    if (c == nullptr) {
      const DWORD error = GetLastError();
      ReportFailure(L"CreateWindowExW of control " + std::to_wstring(row.id), error);
      made = false;
      continue;
    }
    Ctl_SetFont(c, font);
    SetupControl(c, row, dpi);
  }
  if (part != ControlPart::Hidden) {
    ForEachTab(window, table, [&](HWND tab, const ControlDef& tabRow) {
      int index = 0;
      for (const auto& row : table)
        if (row.kind == Kind::Page && row.parent == tabRow.id) TabCtl_Insert(tab, index++, row.caption);
    });
  }
  // Frames go beneath everything, outer frames lowest, so a frame repainting never covers the
  // controls inside it (children otherwise stack in creation order, frames first). All frames made
  // so far, each time: controls made later must come above the frames made before them.
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (!IsFrame(it->kind)) continue;
    if (const HWND frame = GetDlgItem(window, it->id))
      SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return made;
}

void PlaceControls(HWND window, std::span<const ControlDef> table, UINT dpi, HFONT font) {
  for (const auto& row : table) {
    if (row.kind == Kind::Page) continue;
    const HWND c = GetDlgItem(window, row.id);
    if (c == nullptr) continue;
    const RECT r = ScaledRect(table, row, dpi);
    Ctl_SetFont(c, font);
    SetWindowPos(c, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (row.kind == Kind::List) {
      int i = 0;
      for (const auto& col : ColumnsOf(row.id)) ListCtl_SetColumnWidth(c, i++, Scale(col.width, dpi));
    }
  }
  InvalidateRect(window, nullptr, TRUE);
}

void ShowPage(HWND window, std::span<const ControlDef> table, int page) {
  // Hide first, then show: the new page never shares the screen with the old one.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& row : table) {
      if (row.kind == Kind::Page) continue;
      const int p = Place(table, row).page;
      if (p < 0) continue;
      const bool show = p == page;
      if (show == (pass == 1)) ShowWindow(GetDlgItem(window, row.id), show ? SW_SHOW : SW_HIDE);
    }
  }
}

void SizeAndCentre(HWND window, SIZE outerAt96) {
  const UINT dpi = GetDpiForWindow(window);
  const int w = Scale(outerAt96.cx, dpi), h = Scale(outerAt96.cy, dpi);
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &mi);
  const RECT& a = mi.rcWork;
  const int x = a.left + ((a.right - a.left) - w) / 2;
  const int y = a.top + ((a.bottom - a.top) - h) / 2;
  SetWindowPos(window, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace xs::win
