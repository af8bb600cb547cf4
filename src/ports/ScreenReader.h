#pragma once
// Port: reading the screen's pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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
  // Reads the rows r.y, r.y + step, ... (below r's bottom edge no more) of r, one above the other,
  // into out; false when the system refuses or a row is not wholly on the screen. One call, so
  // that an adapter can keep for all the rows what each read would set up again.
  virtual bool ReadRows(const PixelRect& r, int32_t step, Image& out) {
    if (step <= 0 || r.width <= 0 || r.height <= 0) return false;
    const int rows = static_cast<int>((int64_t{r.height} + step - 1) / step);
    out = Image(r.width, rows);
    Image row;
    for (int k = 0; k < rows; ++k) {
      if (!Read(PixelRect{r.x, static_cast<int32_t>(r.y + int64_t{k} * step), r.width, 1}, row) ||
          row.width != r.width || row.height != 1)
        return false;
      std::copy(row.pixels.begin(), row.pixels.end(), out.pixels.begin() + static_cast<ptrdiff_t>(k) * r.width);
    }
    return true;
  }
};

}  // namespace xs
