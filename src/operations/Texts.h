#pragma once
// Texts of the operation list and its editors, exactly as shown and stored.
namespace xs::texts {

inline constexpr char kKindClick[] = "鼠标点击";
inline constexpr char kKindMove[] = "鼠标移动";
inline constexpr char kKindDelay[] = "延迟";
inline constexpr char kKindKeys[] = "键盘操作";
// 参数一: the notches, positive away from the user.
inline constexpr char kKindWheel[] = "鼠标滚轮";
// 参数一: the text typed, line breaks typed as Enter.
inline constexpr char kKindText[] = "输入文本";
// 参数一: the process name; 坐标X: the window's top edge, 坐标Y: its left edge (as page
// "综合设置区域" pairs them).
inline constexpr char kKindPlace[] = "窗口复位";
// 参数一: one key code, pressed ("键盘按下") or released ("键盘放开") on its own: a modifier held
// over a click or a drag.
inline constexpr char kKindKeyDown[] = "键盘按下";
inline constexpr char kKindKeyUp[] = "键盘放开";
// Rows that wait for the screen (operations/WaitRows.h lays out their cells).
inline constexpr char kKindWaitWindow[] = "等待窗口";
inline constexpr char kKindWaitColor[] = "等待颜色";
inline constexpr char kKindWaitImage[] = "等待图像";
// 参数一: the label to go to; 参数二: 次数, how many times it jumps before the run goes on (0:
// every time). The label of a row is kept beside it (column "标签").
inline constexpr char kKindJump[] = "跳转";
// 参数一: the name of the macro it plays.
inline constexpr char kKindCall[] = "运行宏";
// What a run could trip over, found before it sends anything (N: the row, from 1, of the macro
// that holds it).
inline constexpr char kFlowRowPrefix[] = "系统提示：第";
inline constexpr char kFlowMissingLabelMid[] = "行跳转到不存在的标签“";
inline constexpr char kFlowMissingMacroMid[] = "行运行的宏“";
inline constexpr char kFlowMissingMacroSuffix[] = "”不存在，无法运行....\r\n";
inline constexpr char kFlowCannotRunSuffix[] = "”，无法运行....\r\n";
inline constexpr char kFlowTooDeep[] = "系统提示：宏调用超过8层，无法运行....\r\n";
inline constexpr char kFlowSelfCallPrefix[] = "系统提示：宏“";
inline constexpr char kFlowSelfCallSuffix[] = "”调用了自己，无法运行....\r\n";
inline constexpr char kAddedJump[] = "系统提示：成功添加跳转操作....\r\n";
inline constexpr char kAddedCall[] = "系统提示：成功添加运行宏操作....\r\n";
inline constexpr char kAddedWait[] = "系统提示：成功添加等待操作....\r\n";
// A wait refused before it is stored, by the value out of range.
inline constexpr char kWaitBadTimeout[] = "等待的时间限制必须是1到86400000之间的整数毫秒";
inline constexpr char kWaitBadState[] = "只有等待窗口可以等待“激活”";
inline constexpr char kWaitBadProcess[] = "请先选择要等待的进程（1到50个字符的进程名）";
inline constexpr char kWaitBadTitle[] = "窗口标题最多50个字符";
inline constexpr char kWaitBadTolerance[] = "容差必须是0到255之间的整数";
inline constexpr char kWaitBadMinMatch[] = "匹配比例必须是50到100之间的整数";
inline constexpr char kWaitBadImage[] = "请先截取要等待的图像（1×1到512×512像素）";
inline constexpr char kWaitBadRegion[] = "搜索区域的宽和高不能小于图像";
// The boxes that make waits: the mouse editor's (colours and pictures) and page "综合设置区域"'s
// (windows). Their entries, in order; a state's or an outcome's place is how the core reads it.
inline constexpr char kWaitAppears[] = "出现";
inline constexpr char kWaitActive[] = "激活";
inline constexpr char kWaitGone[] = "消失";
inline constexpr char kWaitStop[] = "停止运行";
inline constexpr char kWaitSkip[] = "跳过";
inline constexpr const char* kScreenWaitStates[] = {kWaitAppears, kWaitGone};
inline constexpr const char* kWindowWaitStates[] = {kWaitAppears, kWaitActive, kWaitGone};
inline constexpr const char* kWaitOutcomes[] = {kWaitStop, kWaitSkip};
// The same two as the list's 参数三 writes them ("出现 停止"), where a box has no room for more.
inline constexpr char kWaitStopShort[] = "停止";
inline constexpr const char* kWaitOutcomesShort[] = {kWaitStopShort, kWaitSkip};
inline constexpr char kAddColorWaitCaption[] = "添加等待颜色";
inline constexpr char kAddImageWaitCaption[] = "添加等待图像";
inline constexpr char kAddWindowWaitCaption[] = "添加等待窗口";
inline constexpr char kEditWindowWaitCaption[] = "修改等待窗口";
// The capture key as the mouse editor shows it ("捕获键：F6"), or that F6 to F12 are all taken.
inline constexpr char kCaptureKeyPrefix[] = "捕获键：";
inline constexpr char kCaptureKeyNone[] = "捕获键：无";
inline constexpr char kCaptureKeyNoneLine[] = "系统提示：F6到F12都已被占用，鼠标编辑器没有捕获键....\r\n";
// The picture taken, as its size: "图像：48×48"; none yet.
inline constexpr char kWaitPicturePrefix[] = "图像：";
inline constexpr char kWaitPictureNone[] = "图像：无";
// Boxes that do not read, refused before anything is stored.
inline constexpr char kWaitBadColor[] = "颜色必须写成#RRGGBB，例如 #FF0000";
inline constexpr char kWaitBadRegionBoxes[] = "搜索区域的X、Y、宽、高要么都填整数，要么都不填（全屏）";
inline constexpr char kWaitBadCaptureSize[] = "截取的宽和高必须是1到512之间的整数";
inline constexpr char kWaitCaptureFailed[] = "无法读取光标处的屏幕，未截取";
// A wait row whose cells do not read as a wait (written by another tool).
inline constexpr char kWaitNotEditable[] = "这一行的等待参数无法读取，不能修改";

inline constexpr char kButtonLeft[] = "左键";
inline constexpr char kButtonRight[] = "右键";
inline constexpr char kButtonMiddle[] = "中键";
inline constexpr char kActionClick[] = "单击";
inline constexpr char kActionDoubleClick[] = "双击";
inline constexpr char kActionDown[] = "按下";
inline constexpr char kActionUp[] = "放开";

// The entries of the mouse editor's boxes, in order. The windows are filled from these and
// playback matches a row's cells against them: a button's code is its place here plus 1, and so
// is an action's.
inline constexpr const char* kMouseTypes[] = {kKindClick, kKindMove, kKindWheel};
inline constexpr const char* kMouseButtons[] = {kButtonLeft, kButtonRight, kButtonMiddle};
inline constexpr const char* kMouseActions[] = {kActionClick, kActionDoubleClick, kActionDown, kActionUp};

inline constexpr char kCleared[] = "系统提示：清空成功...\r\n";
// "系统系统" (not "系统提示") is kept as given, on purpose: do not correct it.
inline constexpr char kDeleted[] = "系统系统：删除操作成功....\r\n";
inline constexpr char kAddedClick[] = "系统提示：成功添加鼠标按键操作....\r\n";
inline constexpr char kAddedMove[] = "系统提示：成功添加鼠标方位操作....\r\n";
inline constexpr char kAddedKeys[] = "系统提示：成功添加按键操作....\r\n";
inline constexpr char kAddedDelay[] = "系统提示：成功添加延迟操作....\r\n";
inline constexpr char kAddedWheel[] = "系统提示：成功添加鼠标滚轮操作....\r\n";
inline constexpr char kAddedPlace[] = "系统提示：成功添加窗口复位操作....\r\n";
// The button on page "综合设置区域" that adds a "窗口复位" row, and its caption while a row is edited.
inline constexpr char kAddPlaceCaption[] = "添加复位操作";
inline constexpr char kEditPlaceCaption[] = "修改复位操作";
inline constexpr char kAddedText[] = "系统提示：成功添加文本输入操作....\r\n";

inline constexpr char kMoveNeedsXY[] = "坐标X，坐标Y不能为空";
inline constexpr char kKeysNeedFirst[] = "至少有一个按键操作";
inline constexpr char kDelayNeedsValue[] = "延迟添加数不能为空";
// A "输入文本" row holds 1 to kMaxTextRowChars characters.
inline constexpr char kTextNeedsValue[] = "输入文本不能为空";
inline constexpr char kTextTooLong[] = "输入文本最多1000个字符";
inline constexpr char kPlaceNeedsProcess[] = "请先在“进程名”中选择一个进程（可先点“刷新进程表”）";

// A box that is filled but holds no 32-bit integer (a lone minus, pasted letters, "12a", a blank,
// a value out of range): refused before anything is added.
inline constexpr char kXNotNumber[] = "坐标X必须是整数（可带负号），例如 100";
inline constexpr char kYNotNumber[] = "坐标Y必须是整数（可带负号），例如 100";
inline constexpr char kDelayNotNumber[] = "延迟必须是整数毫秒，例如 500";
inline constexpr char kNotchesNotNumber[] = "滚动格数必须是-100到100之间、不为0的整数（负数向用户方向滚动），例如 3";
inline constexpr char kKey1NotNumber[] = "按键参数一必须是按键代码（整数），例如 86";
inline constexpr char kKey2NotNumber[] = "按键参数二必须是按键代码（整数），例如 86";
inline constexpr char kKey3NotNumber[] = "按键参数三必须是按键代码（整数），例如 86";

// The store refused a write: the list shows only what the store holds.
inline constexpr char kAddRefused[] = "操作保存失败，未添加到列表";
inline constexpr char kDeleteRefused[] = "未知原因，删除操作失败";
inline constexpr char kClearRefused[] = "清空操作失败，已保存的操作未删除，列表未改变";

// The row menu, in its order ("删除" was its one item before the others came).
inline constexpr char kMenuEdit[] = "修改";
inline constexpr char kMenuCopy[] = "复制";
inline constexpr char kMenuUp[] = "上移";
inline constexpr char kMenuDown[] = "下移";
inline constexpr char kMenuDelete[] = "删除";
// Added after the first five, which keep their places.
inline constexpr char kMenuLabel[] = "标签…";
inline constexpr char kMenuAddJump[] = "添加跳转…";
inline constexpr char kMenuAddCall[] = "添加运行宏…";

// Labels, jumps and calls as the row menu asks for them.
inline constexpr char kLabelPrompt[] = "这一行的标签（1–20个字符，留空则去掉标签）：";
inline constexpr char kLabelTaken[] = "这个宏已有同名的标签（不区分大小写），请换一个";
inline constexpr char kLabelInvalid[] = "标签必须是1到20个字符，不能含控制字符";
inline constexpr char kLabelRefused[] = "标签保存失败，列表未改变";
inline constexpr char kLabelSet[] = "系统提示：设置标签成功....\r\n";
inline constexpr char kJumpToPrompt[] = "跳转到哪个标签：";
inline constexpr char kJumpTimesPrompt[] = "跳转次数（0表示每次都跳转，最多1000000）：";
inline constexpr char kJumpBadTimes[] = "跳转次数必须是0到1000000之间的整数";
inline constexpr char kCallPrompt[] = "要运行的宏的名称：";
inline constexpr char kCallBadName[] = "宏的名称必须是1到50个字符";

// Editing rows in place.
inline constexpr char kAddCaption[] = "添加";   // the editors' button while adding
inline constexpr char kEditCaption[] = "修改";  // ... while a row is being edited
inline constexpr char kAddTextCaption[] = "添加文本";  // the key editor's button for text rows
// The key editor's buttons for "键盘按下" and "键盘放开" rows, which take 参数一 alone.
inline constexpr char kAddKeyDownCaption[] = "添加按下";
inline constexpr char kAddKeyUpCaption[] = "添加放开";
inline constexpr char kAddedKeyDown[] = "系统提示：成功添加键盘按下操作....\r\n";
inline constexpr char kAddedKeyUp[] = "系统提示：成功添加键盘放开操作....\r\n";
inline constexpr char kKeyHoldOneCode[] = "键盘按下和键盘放开只用按键参数一，按键参数二和参数三请留空";
inline constexpr char kEdited[] = "系统提示：修改操作成功....\r\n";
inline constexpr char kCopied[] = "系统提示：复制操作成功....\r\n";
inline constexpr char kMoved[] = "系统提示：移动操作成功....\r\n";
inline constexpr char kEditRefused[] = "操作保存失败，列表未改变";
inline constexpr char kCopyRefused[] = "未知原因，复制操作失败";
inline constexpr char kMoveRefused[] = "未知原因，移动操作失败";
// The row being edited was deleted (or its macro left) while the editor was open.
inline constexpr char kEditedRowGone[] = "要修改的操作已不在列表中，未修改";
// A row of a kind no editor makes (written into the store by another tool).
inline constexpr char kKindNotEditable[] = "这一行不是鼠标、键盘或延迟操作，不能修改";

}  // namespace xs::texts
