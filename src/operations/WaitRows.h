#pragma once
// Rows that wait for the screen before the run goes on: for a window, a colour or a picture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ports/Pixels.h"

namespace xs {

enum class WaitKind { Window, Color, Image };
// 出现 (a window, the colour, the picture is there), 激活 (the window is the foreground one; windows
// only), 消失 (none is left).
enum class WaitState { Appears, Active, Gone };
// When the time limit runs out: 停止运行, 跳过, or 跳转到标签 (jumpTo).
enum class WaitTimeout { Stop, Skip, Jump };

struct WaitSpec {
  WaitKind kind = WaitKind::Color;
  WaitState state = WaitState::Appears;
  int32_t timeoutMs = 10000;  // 1 to 86,400,000, divided by the run's speed
  WaitTimeout onTimeout = WaitTimeout::Stop;
  std::string jumpTo;  // the label a Jump goes to; empty for the other outcomes
  // 等待窗口: the process name as page "综合设置区域" lists it; a text the title must contain,
  // ignoring case (empty: any title).
  std::string process, title;
  // 等待颜色: the point; 等待图像: the search region's corner when there is one (0, 0 without one,
  // and always the same as region's x and y); 等待窗口: 0, 0.
  int32_t x = 0, y = 0;
  Rgb color = 0;               // 等待颜色
  int32_t tolerance = 0;       // 0 to 255, the largest difference in any of R, G and B
  // 等待图像: the region (none: the whole virtual screen), the share of pixels that must match, and
  // whether the cursor moves to the centre of the match. The picture itself is kept beside the row.
  std::optional<PixelRect> region;
  int32_t minMatch = 100;      // 50 to 100 %
  bool moveTo = true;
  int32_t imageWidth = 0, imageHeight = 0;
  bool operator==(const WaitSpec&) const = default;
};

inline constexpr int32_t kMaxWaitMs = 86'400'000;
inline constexpr int32_t kMaxWaitImageSide = 512;
inline constexpr size_t kMaxWaitProcessChars = 50;  // a process name: 1 to 50 characters
inline constexpr size_t kMaxWaitTitleChars = 50;    // the title's text: 0 to 50

// A wait row in the seven text fields of a row of 数据存放 (类型, 坐标X, 坐标Y, 参数一, 参数二,
// 参数三, 延迟), which the list shows as they are, so that each reads well there:
//   延迟     the time limit in ms
//   参数三   the state and the outcome: "出现 停止", "消失 跳过", "激活 停止", and a jump with its
//            label after one blank (a label may hold blanks): "出现 跳转 重试"
//   等待窗口 参数一 the process, 参数二 the title's text (empty: any); 坐标X and 坐标Y empty
//   等待颜色 坐标X, 坐标Y the point; 参数一 "#FF0000"; 参数二 "±10"
//   等待图像 坐标X, 坐标Y the region's corner (empty without a region); 参数一 the picture's size,
//            the region's size if any, "移动" when the cursor moves to the match:
//            "48×48 区域800×600 移动"; 参数二 tolerance and share: "±10 95%"
// Fields the store keeps as numbers (坐标X, 坐标Y) read back as "0" where FormatWait left them
// empty; ParseWait takes either.
struct WaitRowFields {
  std::string kind, x, y, param1, param2, param3, delay;
  bool operator==(const WaitRowFields&) const = default;
};

// The kind of a 类型 text: "等待窗口", "等待颜色", "等待图像"; nullopt for any other.
std::optional<WaitKind> WaitKindOf(std::string_view kind);
std::string_view WaitKindText(WaitKind kind);

WaitRowFields FormatWait(const WaitSpec& wait);
// nullopt for a row that is not a wait or cannot be played as one: a field that does not read,
// a value out of its range (see WaitFault), a state the kind does not have.
std::optional<WaitSpec> ParseWait(std::string_view kind, std::string_view x, std::string_view y,
                                  std::string_view param1, std::string_view param2, std::string_view param3,
                                  std::string_view delay);
inline std::optional<WaitSpec> ParseWait(const WaitRowFields& f) {
  return ParseWait(f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay);
}

// The first value of a wait out of its range, or nullopt when every value is in range: the time
// limit (1 to kMaxWaitMs), the state for the kind (激活 only for windows), the process name
// (1 to 50 characters) and the title (up to 50), the tolerance (0 to 255), the share (50 to 100),
// the picture (1 to 512 on each side) and its region (an area no smaller than the picture).
// A Jump's label must be a good label (operations/Labels.h); the other outcomes have none.
enum class WaitField { TimeoutMs, State, Process, Title, Tolerance, MinMatch, Image, Region, JumpTo };
std::optional<WaitField> WaitFault(const WaitSpec& wait);

// A colour as the list and the boxes write it, "#FF0000", and read back (hex digits of either
// case); nullopt for any other text.
std::string ColorHex(Rgb color);
std::optional<Rgb> ParseColorHex(std::string_view text);

// What a wait waits for, on one line as a person reads it:
// "等待颜色 (100,200) #FF0000 ±10 出现 5000ms 停止".
std::string DescribeWait(const WaitSpec& wait);

}  // namespace xs
