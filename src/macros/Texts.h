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

}  // namespace xs::texts
