#pragma once
// Port: reading the screen's pixels.
#include <optional>

#include "ports/Pixels.h"

namespace xs {

class ScreenReader {
 public:
  virtual ~ScreenReader() = default;
  // The rectangle that holds every monitor.
  virtual PixelRect VirtualScreen() = 0;
  // Reads the part of r that lies on the virtual screen into out (out's size is that part's);
  // false when the system refuses or nothing of r is on the screen.
  virtual bool Read(const PixelRect& r, Image& out) = 0;
};

}  // namespace xs
