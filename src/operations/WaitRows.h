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
// When the time limit runs out: 停止运行 or 跳过.
enum class WaitTimeout { Stop, Skip };

struct WaitSpec {
  WaitKind kind = WaitKind::Color;
  WaitState state = WaitState::Appears;
  int32_t timeoutMs = 10000;  // 1 to 86,400,000, divided by the run's speed
  WaitTimeout onTimeout = WaitTimeout::Stop;
  // 等待窗口: the process name as page "综合设置区域" lists it; a text the title must contain,
  // ignoring case (empty: any title).
  std::string process, title;
  // 等待颜色: the point; 等待图像: the search region's corner when there is one.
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

}  // namespace xs
