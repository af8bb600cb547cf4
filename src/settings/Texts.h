#pragma once
// Texts of the run settings.
namespace xs::texts {

inline constexpr char kModeInfinite[] = "无限循环";
inline constexpr char kModeCustom[] = "自定义";
// The entries of 组合框2, in the order of RunMode.
inline constexpr const char* kRunModes[] = {kModeInfinite, kModeCustom};
inline constexpr char kIntervalEmpty[] = "运行时间不能为空";
inline constexpr char kIntervalSaved[] = "运行时间修改成功";
inline constexpr char kCountEmpty[] = "运行次数不能为空";
inline constexpr char kSettingSaved[] = "系统提示：修改成功！\r\n";
inline constexpr char kSettingFailed[] = "未知原因修改失败，请稍后再试\r\n";
// "请先先设置" is kept as given, on purpose: do not correct it.
inline constexpr char kCustomReminder[] = "星梭提醒你：自定义运行，请先先设置延迟操作~！避免出错~！\r\n";
inline constexpr char kIntervalInvalid[] = "运行时间必须是大于0的整数（毫秒），例如 1000";
inline constexpr char kCountInvalid[] = "运行次数必须是大于0的整数，例如 5";
inline constexpr char kIntervalStoreFailed[] = "运行时间保存失败，请稍后再试";

// The hot keys (group "热键" on page "宏管理"). The buttons and the log lines name the key chosen
// for their action: caption prefix + key name; line prefix + key name + suffix.
inline constexpr char kStartCaption[] = "启动/";
inline constexpr char kStopCaption[] = "取消/";
inline constexpr char kRecordCaption[] = "录制/";
inline constexpr char kHotKeyTakenPrefix[] = "系统提示：热键";
inline constexpr char kStartKeyTakenSuffix[] = "已被其他程序占用，请用按钮启动....\r\n";
inline constexpr char kStopKeyTakenSuffix[] = "已被其他程序占用，请用按钮取消....\r\n";
inline constexpr char kRecordKeyTakenSuffix[] = "已被其他程序占用，请用按钮录制....\r\n";
inline constexpr char kHotKeyEmpty[] = "热键不能为空：请在录制、启动、取消三个框中各按一个键";
inline constexpr char kHotKeyTwice[] = "两个操作不能使用同一个热键：请为录制、启动、取消各选一个不同的键";
inline constexpr char kHotKeyWhileRecording[] = "正在录制，不能修改热键：请先结束录制";
inline constexpr char kHotKeyStoreFailed[] = "热键保存失败，请稍后再试";
inline constexpr char kHotKeySaved[] = "系统提示：热键保存成功....\r\n";

// Keys that may not be global hot keys (settings/HotKeyRules.h): prefix + key name + suffix.
inline constexpr char kHotKeyRefusedPrefix[] = "不能用";
inline constexpr char kHotKeyTypingSuffix[] =
    "作热键：它是打字用的键，其他程序会收不到它。请加上 Ctrl 或 Alt，或选 F1–F24、Pause、Scroll Lock 这类不打字的键";
inline constexpr char kHotKeyAltGrSuffix[] =
    "作热键：Ctrl 和 Alt 同按在许多键盘布局上就是 AltGr，用来打出 @、€ 等字符。请只加 Ctrl 或只加 Alt";
inline constexpr char kHotKeyShortcutSuffix[] =
    "作热键：它是各个程序都在用的编辑或窗口快捷键（复制、粘贴、撤销、保存、切换或关闭窗口等）。请换一个键";
inline constexpr char kHotKeyOnlyModifier[] = "不能只用 Ctrl、Alt、Shift 或 Win 作热键：请再按一个键，例如 F6 或 Ctrl+F6";
// Start-up, a stored key that breaks the rule: prefix + action + key name + middle + default + end.
inline constexpr char kStoredKeyRefusedPrefix[] = "系统提示：保存的";
inline constexpr char kStoredKeyRefusedMiddle[] = "不适合作全局热键，未注册，改用默认的";
inline constexpr char kStoredKeyRefusedEnd[] = "，请在“宏管理”页重新设置....\r\n";
inline constexpr char kStartAction[] = "启动热键";
inline constexpr char kStopAction[] = "取消热键";
inline constexpr char kRecordAction[] = "录制热键";

}  // namespace xs::texts
