#pragma once
// Texts of recording. The key that ends a recording is the user's choice (F2 unless changed), so
// the lines that name it are built around its name.
namespace xs::texts {

inline constexpr char kRecordingMark[] = "【正在录制....】";
inline constexpr char kRecordingStartedPrefix[] = "系统提示：开始录制，按";
inline constexpr char kRecordingStartedSuffix[] = "结束....\r\n";
inline constexpr char kRecordingEndedPrefix[] = "系统提示：录制结束，共录制";
inline constexpr char kRecordingEndedSuffix[] = "个操作....\r\n";
// The system refused the input hooks (another program's security software, a policy).
inline constexpr char kRecordingHooksRefused[] = "系统提示：无法监听鼠标和键盘，录制未开始....\r\n";
// The system stopped giving us the user's input in the middle of a recording (it removes a hook
// it finds slow, without a word): the recording ends there, every row recorded kept.
inline constexpr char kRecordingHooksLost[] = "系统提示：系统已停止向本程序报告鼠标和键盘操作，录制提前结束，已录制的操作都已保存....\r\n";

}  // namespace xs::texts
