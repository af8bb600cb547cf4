#pragma once
// Texts of page "宏管理": the macro list, its buttons and the options of the current macro.
namespace xs::texts {

inline constexpr char kFirstMacroName[] = "默认宏";  // the name the upgrade gives the older rows
inline constexpr char kNewMacroName[] = "新宏";      // offered by "新建"
inline constexpr char kUnnamedMacro[] = "导入的宏";  // a file whose name is blank
inline constexpr char kCurrentMark[] = "● ";          // before the current macro's name in the list

inline constexpr char kNewPrompt[] = "新宏的名称（1–50个字符）：";
inline constexpr char kRenamePrompt[] = "宏的新名称（1–50个字符）：";
inline constexpr char kNameEmpty[] = "宏名称不能为空";
inline constexpr char kNameTooLong[] = "宏名称不能超过50个字符";
// Followed by the name and kNameTakenSuffix.
inline constexpr char kNameTakenPrefix[] = "已有名为“";
inline constexpr char kNameTakenSuffix[] = "”的宏（不区分大小写），请换一个名称";
inline constexpr char kNoMacroSelected[] = "请先在宏列表中选择一个宏";
// "删除宏" asks first: prefix + name + suffix.
inline constexpr char kDeleteQuestionPrefix[] = "确定删除宏“";
inline constexpr char kDeleteQuestionSuffix[] = "”及其全部操作吗？";
// After the question when other macros have a "运行宏" row that plays it: "…调用了它：“A”、“B”…".
inline constexpr char kDeleteCalledByPrefix[] = "\r\n以下宏运行了它，删除后它们将无法运行：";
inline constexpr char kDeleteCalledBySuffix[] = "";
inline constexpr char kCannotDeleteLast[] = "这是最后一个宏，不能删除";
inline constexpr char kCannotDeleteFirst[] = "第一个宏保存着原有的运行设置，不能删除";
inline constexpr char kAlreadyCurrent[] = "选中的宏已经是当前宏";
inline constexpr char kSwitchDuringRun[] = "正在运行，不能切换宏：请先取消运行（取消/F4）";
inline constexpr char kImportDuringRun[] = "正在运行，不能导入宏：请先取消运行（取消/F4）";
inline constexpr char kMacroStoreFailed[] = "宏保存失败，请稍后再试";
inline constexpr char kImportFailedPrefix[] = "导入失败，未保存任何内容：\r\n";
inline constexpr char kExportFailedPrefix[] = "导出失败：\r\n";

inline constexpr char kMacroCreated[] = "系统提示：新建宏成功....\r\n";
inline constexpr char kMacroRenamed[] = "系统提示：重命名宏成功....\r\n";
inline constexpr char kMacroCopied[] = "系统提示：复制宏成功....\r\n";
inline constexpr char kMacroDeleted[] = "系统提示：删除宏成功....\r\n";
inline constexpr char kMacroImported[] = "系统提示：导入宏成功....\r\n";
inline constexpr char kMacroExported[] = "系统提示：导出宏成功....\r\n";
// Followed by the name and "....\r\n".
inline constexpr char kMacroSwitchedPrefix[] = "系统提示：当前宏：";

// Group "当前宏选项".
inline constexpr char kOptionsSaved[] = "系统提示：选项保存成功....\r\n";
inline constexpr char kPauseEmpty[] = "移动/点击后停顿不能为空";
inline constexpr char kPauseInvalid[] = "移动/点击后停顿必须是不小于0的整数（毫秒），例如 500";
inline constexpr char kOptionsStoreFailed[] = "选项保存失败，请稍后再试";
inline constexpr char kSpeedInvalid[] = "速度必须是0.1到10之间的数，例如 1、2 或 0.5";
inline constexpr char kJitterMsInvalid[] = "随机延迟必须是不小于0的整数（毫秒），例如 20";
inline constexpr char kJitterPxInvalid[] = "随机坐标必须是不小于0的整数（像素），例如 3";

// A macro's own play key ("播放热键") and its timed start ("启用定时启动"). Lines with a name:
// prefix + name + suffix.
inline constexpr char kPlayKeyStartPrefix[] = "系统提示：播放热键启动宏“";
inline constexpr char kPlayKeyStartSuffix[] = "”....\r\n";
inline constexpr char kTimedStartPrefix[] = "系统提示：定时启动宏“";
inline constexpr char kTimedStartSuffix[] = "”....\r\n";
inline constexpr char kTimedSkipPrefix[] = "系统提示：宏“";
inline constexpr char kTimedSkipSuffix[] = "”的定时启动因正在运行而跳过....\r\n";
inline constexpr char kTimedMissedPrefix[] = "系统提示：错过了宏“";
inline constexpr char kTimedMissedSuffix[] = "”的定时启动....\r\n";
inline constexpr char kMacroLinePrefix[] = "系统提示：宏“";
// After the name: the key, then one of these.
inline constexpr char kPlayKeyTakenMiddle[] = "”的播放热键";
inline constexpr char kPlayKeyTakenSuffix[] = "已被其他程序占用....\r\n";
inline constexpr char kPlayKeyDroppedSuffix[] = "已被占用或不能作热键，宏未保留热键....\r\n";
inline constexpr char kScheduleArrivesOffSuffix[] = "”的定时启动未启用：请在“宏管理”中勾选“启用定时启动”....\r\n";
inline constexpr char kPlayKeySaved[] = "系统提示：播放热键保存成功....\r\n";
inline constexpr char kScheduleSaved[] = "系统提示：定时启动保存成功....\r\n";
// Refusals of a play key: prefix + key + middle + name + suffix.
inline constexpr char kPlayKeyUsedPrefix[] = "热键";
inline constexpr char kPlayKeyUsedByMacro[] = "已是宏“";
inline constexpr char kPlayKeyUsedByMacroSuffix[] = "”的播放热键，请换一个键";
inline constexpr char kPlayKeyUsedByAction[] = "已用于录制、启动或取消，请换一个键";
inline constexpr char kPlayKeyWhileRecording[] = "正在录制，不能修改热键：请先结束录制";
inline constexpr char kPlayKeyStoreFailed[] = "播放热键保存失败，请稍后再试";
inline constexpr char kScheduleStoreFailed[] = "定时启动保存失败，请稍后再试";
inline constexpr char kOncePast[] = "定时启动的时间已经过去，请选一个将来的时间";
inline constexpr char kScheduleNeedsKind[] = "请先选择定时方式（一次、每天或每隔N分钟）";
inline constexpr char kScheduleKindNone[] = "不定时";
inline constexpr char kScheduleKindOnce[] = "一次";
inline constexpr char kScheduleKindDaily[] = "每天";
inline constexpr char kScheduleKindEvery[] = "每隔N分钟";
// The entries of the schedule's combo box, in the order of ScheduleKind.
inline constexpr const char* kScheduleKinds[] = {kScheduleKindNone, kScheduleKindOnce, kScheduleKindDaily,
                                                 kScheduleKindEvery};

}  // namespace xs::texts
