#pragma once
// Texts of the console recorder xingsuo-rec. What the rows say is the player's dry run's; these
// are what only the recorder says.
namespace xs::texts {

inline constexpr char kRecName[] = "xingsuo-rec";
inline constexpr char kRecUsage[] =
    "用法：xingsuo-rec 宏文件 [--name 名称] [--include-synthetic]\n"
    "  录制鼠标和键盘，写成宏文件（“导出”所写的格式），可用 xingsuo-play 播放。\n"
    "  每录下一行就在标准输出列出一行，结束时列出文件名；录制中每秒重写一次文件。\n"
    "  --name 名称          宏的名称（默认“录制 YYYY-MM-DD HH:MM:SS”）\n"
    "  --include-synthetic  也录下程序（XTEST）发送的输入，例如其他工具的回放\n"
    "  按 F2、Ctrl+C 或发送 SIGTERM 结束录制并写好文件。\n"
    "退出码：0 录制完毕，1 参数有误或文件不能写入，2 不能录制（没有显示或没有 RECORD 扩展）";

inline constexpr char kRecArgTwoFiles[] = "只能录制到一个宏文件，却给了“%s”和“%s”";

// One line per row as it is made: its number and what the dry run of the player says of it.
inline constexpr char kRecRow[] = "第%d行  %s";
inline constexpr char kRecStarted[] = "系统提示：开始录制，按F2、Ctrl+C结束....";
inline constexpr char kRecF2Taken[] = "系统提示：热键F2已被其他程序占用，请用Ctrl+C结束录制....";
inline constexpr char kRecHooksRefused[] = "系统提示：无法监听鼠标和键盘，录制未开始....";
// A window that does not say which process it belongs to (no _NET_WM_PID): said once.
inline constexpr char kRecNoProcess[] = "系统提示：窗口%s没有说明它属于哪个进程（_NET_WM_PID），点进它之前不会有窗口复位行....";
// A write while recording failed: said, and tried again a second later.
inline constexpr char kRecWriteFailed[] = "系统提示：宏文件写入失败，一秒后再试：%s";
inline constexpr char kRecEnded[] = "系统提示：录制结束，共录制%d个操作....";

// No way to record (exit code 2).
inline constexpr char kRecWaylandOnly[] = "这是 Wayland 会话且没有 X 服务器：xingsuo-rec 需要 X11（或 XWayland）才能录制";
inline constexpr char kNoRecord[] = "显示“%s”不提供 RECORD 扩展，无法录制输入";
inline constexpr char kNoXInput[] = "显示“%s”不提供 XInput 扩展，无法区分程序发送的输入；请加 --include-synthetic 录制";

}  // namespace xs::texts
