#pragma once
// Texts of playback and run control.
namespace xs::texts {

inline constexpr char kRunningMark[] = "【正在运行....】";
inline constexpr char kRunStarted[] = "系统提示：软件正在运行....\r\n";
inline constexpr char kRunStopped[] = "系统提示：取消运行成功....\r\n";
inline constexpr char kDidMouse[] = "系统提示：执行鼠标类操作成功....\r\n";
inline constexpr char kDidDelay[] = "系统提示：执行延迟类操作成功....\r\n";
inline constexpr char kDidWheel[] = "系统提示：执行鼠标滚轮操作成功....\r\n";
inline constexpr char kDidText[] = "系统提示：执行文本输入操作成功....\r\n";
inline constexpr char kDidKeys[] = "系统提示：执行键盘类操作成功....\r\n";
// In place of the lines above when the system refused the input.
inline constexpr char kMouseRefused[] = "系统提示：执行鼠标类操作失败，输入被系统拒绝....\r\n";
inline constexpr char kKeysRefused[] = "系统提示：执行键盘类操作失败，输入被系统拒绝....\r\n";
inline constexpr char kCursorMoveRefused[] = "系统提示：移动鼠标失败，输入被系统拒绝....\r\n";
inline constexpr char kDidPlace[] = "系统提示：执行窗口复位操作成功....\r\n";
// Around the process name of a "窗口复位" row.
inline constexpr char kPlaceNoWindowPrefix[] = "系统提示：未找到进程";
inline constexpr char kPlaceNoWindowSuffix[] = "的窗口，跳过窗口复位....\r\n";
inline constexpr char kPlaceNotMovedPrefix[] = "系统提示：进程";
inline constexpr char kPlaceNotMovedSuffix[] = "的窗口未能移到复位位置，继续执行....\r\n";
// A wait row: followed by the ms the wait took and its suffix.
inline constexpr char kWaitMetPrefix[] = "系统提示：等待成功，用时";
inline constexpr char kWaitMetSuffix[] = "毫秒....\r\n";
inline constexpr char kWaitRanOutPrefix[] = "系统提示：等待超时（";
inline constexpr char kWaitRanOutStopSuffix[] = "毫秒），已停止运行....\r\n";
inline constexpr char kWaitRanOutSkipSuffix[] = "毫秒），跳过....\r\n";
inline constexpr char kWaitRanOutJumpMid[] = "毫秒），跳转到标签“";
inline constexpr char kWaitRanOutJumpSuffix[] = "”....\r\n";
inline constexpr char kJumpedPrefix[] = "系统提示：跳转到标签“";
inline constexpr char kJumpedSuffix[] = "”....\r\n";
inline constexpr char kCallPrefix[] = "系统提示：运行宏“";
inline constexpr char kCallSuffix[] = "”....\r\n";
// Followed by the seed in decimal and "....\r\n"; only when the run's options ask for random offsets.
inline constexpr char kSeedPrefix[] = "系统提示：随机种子：";
inline constexpr char kStoppedOnMouseMove[] = "系统提示：检测到鼠标移动，已自动停止运行....\r\n";
inline constexpr char kPassCountPrefix[] = "系统提示：代码执行次数为：";
inline constexpr char kBadRunCount[] = "运行次数必须是大于0的整数，请在“综合设置区域”修改";
inline constexpr char kBadLoopInterval[] = "运行时间必须是大于0的整数（毫秒），请在“综合设置区域”修改";
// A macro started by its own key or by the clock whose stored mode cannot run (the log only).
inline constexpr char kStoredRunBadSettingsPrefix[] = "系统提示：宏“";
inline constexpr char kStoredRunBadSettingsSuffix[] = "”的运行设置无效（运行时间或运行次数），未启动....\r\n";

}  // namespace xs::texts
