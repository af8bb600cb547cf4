#include "playback/WindowPlacer.h"

#include <algorithm>

namespace xs {
namespace {

// How often the window's place is read during the wait: a window of another program reports
// its new place once that program has handled the move, usually within a few milliseconds.
constexpr int64_t kPollMs = 5;

}  // namespace

WindowPlacer::WindowPlacer(WindowLocator& locator, PositionBook& positions, EventLoop& loop)
    : locator_(locator), positions_(positions), loop_(loop) {}

PlaceOutcome WindowPlacer::Place(std::string_view process, int32_t top, int32_t left,
                                 const std::function<bool()>& stopped) {
  const WindowHandle w = locator_.FindWindowOfProcessName(process);
  if (w == kNoProcessWindow || w == kNullWindow) return PlaceOutcome::NoWindow;
  if (!positions_.PlaceWindow(w, top, left)) return PlaceOutcome::NotMoved;
  const int64_t deadline = loop_.NowMs() + kPlaceSettleMs;
  for (;;) {
    if (stopped && stopped()) return PlaceOutcome::Stopped;
    const WindowRect r = locator_.ReadWindowRect(w);
    if (r.top == top && r.left == left) return PlaceOutcome::Placed;
    const int64_t now = loop_.NowMs();
    if (now >= deadline) return PlaceOutcome::NotMoved;
    loop_.WaitUntil(std::min(now + kPollMs, deadline), stopped);
  }
}

}  // namespace xs
