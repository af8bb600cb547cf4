#pragma once
// Texts of the console player xingsuo-play. The log lines of a run are the window's own (playback
// texts); these are what only the console says.
namespace xs::texts {

inline constexpr char kPlayerName[] = "xingsuo-play";
inline constexpr char kPlayerUsage[] =
    "用法：xingsuo-play 宏文件 [--count N | --loop 毫秒] [--speed 倍数] [--dry-run]\n"
    "  按宏文件（“导出”所写的格式）播放一个宏，日志写到标准输出，错误写到标准错误。\n"
    "  不带选项时按文件自己的运行方式和次数播放。\n"
    "  --count N     播放 N 遍（整数，至少 1）\n"
    "  --loop 毫秒   无限循环，每遍结束后隔这么多毫秒再播放下一遍，直到停止\n"
    "  --speed 倍数  0.1 到 10，所有延迟、停顿和循环间隔都除以它\n"
    "  --dry-run     只列出每一行将在何时执行，不发送任何输入\n"
    "  按 F4、Ctrl+C 或发送 SIGTERM 停止，按下的键和鼠标按钮都会放开。\n"
    "退出码：0 播放完毕，3 被 F4 或“鼠标移动时停止运行”停止，4 等待超时而停止运行，130 Ctrl+C，143 SIGTERM，\n"
    "  1 文件或参数有误，2 系统不能发送输入，5 有输入被系统拒绝（与其他退出码同时适用时为 5）";

// Argument errors; each is followed by the usage.
inline constexpr char kArgNoFile[] = "缺少宏文件";
inline constexpr char kArgTwoFiles[] = "只能播放一个宏文件，却给了“%s”和“%s”";
inline constexpr char kArgUnknown[] = "不认识的选项“%s”";
inline constexpr char kArgMissingValue[] = "选项%s缺少取值";
inline constexpr char kArgTwice[] = "选项%s给了两次";
inline constexpr char kArgBadCount[] = "--count 须是 1 到 2147483647 的整数，而不是“%s”";
inline constexpr char kArgBadLoop[] = "--loop 须是 1 到 2147483647 的整数毫秒，而不是“%s”";
inline constexpr char kArgBadSpeed[] = "--speed 须是 0.1 到 10 之间的数，例如 2 或 0.5，而不是“%s”";
inline constexpr char kArgCountAndLoop[] = "--count 和 --loop 只能选一个";

// The file could not be used: the reader's own message says what and where.
inline constexpr char kBadFilePrefix[] = "宏文件“%s”不能播放：";

// The run.
inline constexpr char kF4Taken[] = "系统提示：热键F4已被其他程序占用，请用Ctrl+C停止....";

// A dry run: one line per row of the first pass, then what follows it.
inline constexpr char kDryHeader[] = "试运行：不发送任何输入。时间从启动算起（毫秒）：";
inline constexpr char kDryRow[] = "%10.1f  第%d行  %s";
inline constexpr char kDryCounted[] = "一遍用时 %.1f 毫秒；共 %d 遍，一遍接一遍，预计 %.1f 毫秒播完";
inline constexpr char kDryLoop[] = "无限循环：每遍结束 %.1f 毫秒后开始下一遍（一遍用时 %.1f 毫秒），直到停止";

// No way to send input (exit code 2).
inline constexpr char kNoDisplay[] = "没有可用的显示：DISPLAY 未设置，无法发送输入";
inline constexpr char kDisplayRefused[] = "无法连接显示“%s”，无法发送输入";
inline constexpr char kWaylandOnly[] = "这是 Wayland 会话且没有 X 服务器：xingsuo-play 需要 X11（或 XWayland）才能发送输入";
inline constexpr char kNoXTest[] = "显示“%s”不提供 XTEST 输入扩展，无法发送输入";
inline constexpr char kNoConsoleWindow[] = "无法创建接收热键和定时器的消息窗口：%s";

}  // namespace xs::texts
