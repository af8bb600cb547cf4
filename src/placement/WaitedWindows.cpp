#include "placement/WaitedWindows.h"

#include <algorithm>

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

bool WaitedWindows::Matches(WindowHandle w, bool& snapshotTaken) {
  // The process first: it rules out most windows, and on X each question is a round trip to the
  // server; the map state and the title are asked only of the named process's windows.
  const uint32_t pid = ProcessOf(w);
  if (pid == 0) return false;  // gone meanwhile, or a window that names no process
  auto it = named_.find(pid);
  if (it == named_.end() && !snapshotTaken) {
    snapshotTaken = true;
    // Not in a snapshot taken after its window was seen: a process that ended meanwhile, or one
    // of another machine (an X client's id); asked no more.
    if (TakeSnapshot()) it = named_.try_emplace(pid, false).first;
  }
  if (it == named_.end() || !it->second) return false;
  return system_.IsVisible(w) && ContainsIgnoringCase(system_.WindowTitle(w), title_);
}

uint32_t WaitedWindows::ProcessOf(WindowHandle w) {
  if (const auto it = processOf_.find(w); it != processOf_.end()) return it->second;
  ++processQuestions_;
  const uint32_t pid = system_.ProcessIdOf(w);
  // None (yet: a new window may name its process a moment after it shows) is asked again.
  if (pid != 0) processOf_.emplace(w, pid);
  return pid;
}

WaitedWindows::Found WaitedWindows::Look() {
  bool snapshotTaken = false;
  // The foreground window first: when it is one, so is the answer to every state. Otherwise the
  // sweep ends at the first one.
  const WindowHandle foreground = system_.ForegroundWindow();
  if (foreground != kNullWindow && Matches(foreground, snapshotTaken)) return Found{true, true};
  const std::vector<WindowHandle> windows = system_.TopLevelWindows();
  std::vector<WindowHandle> listed = windows;
  std::sort(listed.begin(), listed.end());
  std::erase_if(processOf_, [&](const auto& known) {
    return known.first != foreground && !std::binary_search(listed.begin(), listed.end(), known.first);
  });
  for (const WindowHandle w : windows) {
    if (w != foreground && Matches(w, snapshotTaken)) return Found{true, false};
  }
  return Found{};
}

}  // namespace xs
