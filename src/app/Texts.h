#pragma once
// Texts of the application shell, shown exactly as they stand.
namespace xs::texts {

// The version is the CMake project's, handed to every build of the core.
#ifndef XS_VERSION
#error "XS_VERSION (the project version) must be defined by the build"
#endif
inline constexpr char kTitle[] = "星梭" XS_VERSION;
inline constexpr char kRunDatePrefix[] = "运行日期： ";
inline constexpr char kInitialising[] = "系统提示：软件正在初始化...\r\n";
inline constexpr char kInitialised[] = "系统提示：软件初始化成功...\r\n";
inline constexpr char kStoreMissing[] = "数据库丢失，请用户重新下载";
// The store file is kept exactly as it was in both cases.
inline constexpr char kStoreNewer[] = "数据文件来自更新版本的星梭，本版本不能打开它；文件未被改动";
inline constexpr char kStoreUpgradeFailed[] = "数据文件升级失败，文件未被改动，请稍后再试";
// A recording's macro: this, then the local time "YYYY-MM-DD HH:MM:SS".
inline constexpr char kRecordedMacroPrefix[] = "录制 ";
inline constexpr char kStoreFileName[] = "NBDA.rdb";
// The system refused to make a window: the main one at start-up (the program then ends), or an
// editor when its button was pressed.
inline constexpr char kMainWindowFailed[] = "系统提示：主窗口创建失败，软件无法启动";
inline constexpr char kEditorWindowFailed[] = "系统提示：窗口创建失败，请稍后再试";

// The about box: four blocks separated by a blank line. Contact, initials and site are the
// project's own neutral values.
inline constexpr char kContactLine[] = "作者QQ：未公开";
inline constexpr char kAbout[] =
    "作者QQ：未公开\r\n\r\n"
    "解放双手，让生活成为一种态度\r\n\r\n"
    "BY XS 2017.2.28\r\n\r\n"
    "官网地址：未公开";

// A hot key set aside while a macro row sent its key, which another program took in between.
inline constexpr char kHotKeyLostPrefix[] = "系统提示：热键";
inline constexpr char kHotKeyLostSuffix[] = "在宏发送同一个键后未能重新注册（已被其他程序占用），请在“宏管理”页重新保存热键....\r\n";

// The command line: `xingsuo.exe --play NAME [--count N]`, and one copy at a time.
inline constexpr char kLaunchUsage[] = "用法：xingsuo.exe [--play 宏名称 [--count 次数]]";
inline constexpr char kLaunchNoName[] = "--play 后面要跟宏的名称";
inline constexpr char kLaunchBadCount[] = "--count 后面要跟大于0的整数，例如 --count 5";
inline constexpr char kLaunchUnknownArgPrefix[] = "不认识的参数：";
// Why a play request was not done (the log wraps it in kLaunchLogPrefix and "....\r\n").
inline constexpr char kLaunchUnknownName[] = "没有这个名称的宏：";
inline constexpr char kLaunchBusyPrefix[] = "正在运行或录制，宏";
inline constexpr char kLaunchNotStarted[] = "未启动";
inline constexpr char kLaunchBadSettingsPrefix[] = "宏";
inline constexpr char kLaunchBadSettingsSuffix[] = "的运行设置无效（运行时间或运行次数），未启动";
inline constexpr char kLaunchNotReady[] = "星梭正在启动或关闭，请稍后再试";
inline constexpr char kLaunchLogPrefix[] = "系统提示：命令行请求：";
inline constexpr char kLaunchPlayingPrefix[] = "系统提示：命令行启动宏“";
inline constexpr char kLaunchPlayingSuffix[] = "”....\r\n";
// The second start, when the running copy does not answer.
inline constexpr char kOtherCopyNoAnswer[] =
    "星梭已经在运行，但它在5秒内没有应答（可能正在关闭，或没有响应）。请稍后再试，或在任务管理器中结束它。";
// The notification-area icon: its tip and its menu (启动, 停止 and 录制 take the buttons' captions,
// which name their hot keys).
inline constexpr char kTrayTipPrefix[] = "星梭 - 当前宏：";
inline constexpr char kTrayRecording[] = "\n正在录制";
inline constexpr char kTrayShowWindow[] = "显示窗口";
inline constexpr char kTrayExit[] = "退出";
inline constexpr char kTrayStartPrefix[] = "启动 ";
inline constexpr char kTrayStopPrefix[] = "停止 ";
inline constexpr char kTrayRecordPrefix[] = "录制 ";

}  // namespace xs::texts
