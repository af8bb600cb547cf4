#include "placement/WaitedWindows.h"

#include "placement/WindowLocator.h"
#include "util/Utf8.h"

namespace xs {

WaitedWindows::WaitedWindows(WindowSystem& system, std::string process, std::string title)
    : system_(system), process_(std::move(process)), title_(std::move(title)) {}

bool WaitedWindows::TakeSnapshot() {
  ++snapshots_;
  named_.clear();
  // No snapshot: no process is known to have the name, and the next look asks again.
  const auto processes = system_.Processes();
  if (!processes) return false;
  for (const ProcessEntry& p : *processes) {
    bool& named = named_[p.pid];
    named = named || SameProcessName(p.name, process_);
  }
  return true;
}

WaitedWindows::Found WaitedWindows::Look() {
  Found found;
  const WindowHandle foreground = system_.ForegroundWindow();
  bool snapshotTaken = false;
  for (const WindowHandle w : system_.TopLevelWindows()) {
    if (!system_.IsVisible(w)) continue;
    const uint32_t pid = system_.ProcessIdOf(w);
    if (pid == 0) continue;  // gone meanwhile, or a window that names no process
    auto it = named_.find(pid);
    if (it == named_.end() && !snapshotTaken) {
      snapshotTaken = true;
      // Not in a snapshot taken after its window was seen: a process that ended meanwhile, or
      // one of another machine (an X client's id); asked no more.
      if (TakeSnapshot()) it = named_.try_emplace(pid, false).first;
    }
    if (it == named_.end() || !it->second) continue;
    if (!ContainsIgnoringCase(system_.WindowTitle(w), title_)) continue;
    found.any = true;
    if (w == foreground) {
      found.foreground = true;
      break;
    }
  }
  return found;
}

}  // namespace xs
