/*
 * Implements the window-system fake over its public windows vector, kept topmost first, along with
 * the temporary folder. Every window query goes through Find. Move either applies at once or
 * queues a pending move that later GetRect calls count down and then apply.
 */
#include "FakeSystem.h"

#include <atomic>
#include <unistd.h>

namespace xs::testing {

std::vector<WindowHandle> FakeWindowSystem::TopLevelWindows() {
  ++sweeps;
  std::vector<WindowHandle> out;
  for (const auto& w : windows)
    if (w.exists) out.push_back(w.handle);
  return out;
}

FakeWindow* FakeWindowSystem::Find(WindowHandle w) {
  for (auto& f : windows)
    if (f.exists && f.handle == w && w != kNullWindow && w != kNoProcessWindow) return &f;
  return nullptr;
}

std::optional<ScreenRect> FakeWindowSystem::GetRect(WindowHandle w) {
  auto* f = Find(w);
  if (!f) return std::nullopt;
  for (auto it = pendingMoves_.begin(); it != pendingMoves_.end(); ++it) {
    // Counts down w's pending moves in order and applies the first whose count reaches zero. With
    // moveSettlesAfterReads 2, the first read after Move still gives the old rect and the second
    // gives the new one. Negative counts are skipped, so those moves never land.
    if (it->w != w || it->readsLeft < 0 || --it->readsLeft > 0) continue;
    f->rect = it->to;
    pendingMoves_.erase(it);
    break;
  }
  return f->rect;
}

bool FakeWindowSystem::Move(WindowHandle w, int32_t x, int32_t y, int32_t width, int32_t height) {
  auto* f = Find(w);
  if (!f || refuseMoves) return false;
  // The rect holds edges rather than a size: a move to 10,20 of 100x50 spans 10 to 110 across and
  // 20 to 70 down.
  const ScreenRect to{x, y, x + width, y + height};
  if (moveSettlesAfterReads == 0) {
    f->rect = to;
  } else {
    pendingMoves_.push_back({w, to, moveSettlesAfterReads});
  }
  moves.push_back(std::to_string(w) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                  std::to_string(width) + "x" + std::to_string(height));
  return true;
}

WindowHandle FakeWindowSystem::TopLevelWindowAt(int32_t x, int32_t y) {
  for (const auto& w : windows) {
    if (!w.exists || !w.visible) continue;
    if (x >= w.rect.left && x < w.rect.right && y >= w.rect.top && y < w.rect.bottom) return w.handle;
  }
  return kNullWindow;
}

TempDir::TempDir() {
  // The process id and a counter shared by every TempDir keep names apart between test processes
  // and within one. Any leftover folder of that name is removed before creating it.
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("xs-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace xs::testing
