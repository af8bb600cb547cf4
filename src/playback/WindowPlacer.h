#pragma once
// Plays a "窗口复位" row: finds the program's window as "复位" does, puts it at the row's edges
// (size kept), and waits until the window reports its new place, so the next click hits.
#include <cstdint>
#include <functional>
#include <string_view>

#include "placement/PositionBook.h"
#include "placement/WindowLocator.h"
#include "ports/EventLoop.h"

namespace xs {

enum class PlaceOutcome {
  Placed,
  NoWindow,  // the program is not running or has no visible window
  NotMoved,  // the move was refused, or the window was not there within the wait
  Stopped,   // `stopped` answered true during the wait
};

// The longest wait for a moved window to report its new place.
inline constexpr int32_t kPlaceSettleMs = 500;

class WindowPlacer {
 public:
  WindowPlacer(WindowLocator& locator, PositionBook& positions, EventLoop& loop);
  // Dispatches messages while it waits, so handlers may run nested inside it.
  PlaceOutcome Place(std::string_view process, int32_t top, int32_t left, const std::function<bool()>& stopped);

 private:
  WindowLocator& locator_;
  PositionBook& positions_;
  EventLoop& loop_;
};

}  // namespace xs
