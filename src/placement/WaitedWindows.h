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
  // (ids come back only after many others have been handed out). A window's process is asked
  // once while it stays listed (it never changes; on X each question is a round trip to the
  // server), so a look at an unchanged desktop asks two things: the window in front and the list.
  Found Look();
  int ProcessQuestions() const { return processQuestions_; }
  int Snapshots() const { return snapshots_; }

 private:
  bool TakeSnapshot();  // false when the system gave none
  // w is a visible window of the named process with the title's text.
  bool Matches(WindowHandle w, bool& snapshotTaken);

  WindowSystem& system_;
  std::string process_, title_;
  uint32_t ProcessOf(WindowHandle w);

  std::unordered_map<uint32_t, bool> named_;  // process id -> has the name, from the last snapshot
  // Window -> its process, for the windows of the last list (and the one in front) that named
  // one: a window dropped from the list is forgotten, so a handle given out again is asked again.
  std::unordered_map<WindowHandle, uint32_t> processOf_;
  int processQuestions_ = 0;
  int snapshots_ = 0;
};

}  // namespace xs
