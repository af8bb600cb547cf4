#pragma once
// Waits as the tests write them: one line a wait, every field that matters named in order.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "operations/WaitRows.h"

namespace xs::testing {

inline WaitSpec WindowWait(std::string process, std::string title, WaitState state, int32_t ms, WaitTimeout out) {
  WaitSpec w;
  w.kind = WaitKind::Window;
  w.process = std::move(process);
  w.title = std::move(title);
  w.state = state;
  w.timeoutMs = ms;
  w.onTimeout = out;
  return w;
}

inline WaitSpec ColorWait(int32_t x, int32_t y, Rgb color, int32_t tolerance, WaitState state, int32_t ms,
                          WaitTimeout out) {
  WaitSpec w;
  w.kind = WaitKind::Color;
  w.x = x;
  w.y = y;
  w.color = color;
  w.tolerance = tolerance;
  w.state = state;
  w.timeoutMs = ms;
  w.onTimeout = out;
  return w;
}

// The region's corner is also the row's point, as the list keeps it.
inline WaitSpec PictureWait(int32_t w, int32_t h, std::optional<PixelRect> region, int32_t tolerance, int32_t share,
                            bool moveTo, WaitState state = WaitState::Appears, int32_t ms = 5000,
                            WaitTimeout out = WaitTimeout::Stop) {
  WaitSpec s;
  s.kind = WaitKind::Image;
  s.imageWidth = w;
  s.imageHeight = h;
  s.region = region;
  if (region) {
    s.x = region->x;
    s.y = region->y;
  }
  s.tolerance = tolerance;
  s.minMatch = share;
  s.moveTo = moveTo;
  s.state = state;
  s.timeoutMs = ms;
  s.onTimeout = out;
  return s;
}

}  // namespace xs::testing
