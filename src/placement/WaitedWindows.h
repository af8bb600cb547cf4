#pragma once
// What a "等待窗口" row looks for, look after look: the visible top-level windows of every process
// of a name (as page "综合设置区域" lists processes), whose title contains a text ignoring case.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "ports/WindowSystem.h"

namespace xs {

class WaitedWindows {
 public:
  // title: empty for any title.
  WaitedWindows(WindowSystem& system, std::string process, std::string title);

  struct Found {
    bool any = false;         // at least one such window
    bool foreground = false;  // one of them is the foreground window
  };
  // One sweep over the window list. The process snapshot, which lists every process of the
  // system and costs most, is taken again only when a window belongs to a process the
  // last one did not list: a process id is not given to another process while a wait lasts
  // (ids come back only after many others have been handed out).
  Found Look();
  int Snapshots() const { return snapshots_; }

 private:
  bool TakeSnapshot();  // false when the system gave none
  // w is a visible window of the named process with the title's text.
  bool Matches(WindowHandle w, bool& snapshotTaken);

  WindowSystem& system_;
  std::string process_, title_;
  std::unordered_map<uint32_t, bool> named_;  // process id -> has the name, from the last snapshot
  int snapshots_ = 0;
};

}  // namespace xs
