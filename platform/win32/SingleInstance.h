#pragma once
// One copy of the program at a time, and the channel between copies: a named mutex says a copy
// runs; a second start hands its request (app/LaunchRequest.h) to the first copy's main window in
// a WM_COPYDATA and ends with the answer. The first copy answers at once and begins a requested
// run only after the sender has its answer.
#include <windows.h>

#include <optional>
#include <string>

#include "Handles.h"
#include "app/LaunchRequest.h"

namespace xs::win {

// WM_COPYDATA's dwData for a launch request: other programs' data is not ours.
inline constexpr ULONG_PTR kLaunchRequestTag = 0x58534C52;  // "XSLR"
// How long a second start waits for the first copy to answer.
inline constexpr DWORD kOtherCopyAnswerMs = 5000;

class InstanceLock {
 public:
  // Takes the lock when no other copy holds it.
  InstanceLock();
  [[nodiscard]] bool First() const { return first_; }
  // Waits up to `ms` for the copy that holds it to end; true when this one holds it now.
  bool WaitForOthersEnd(DWORD ms);

 private:
  UniqueHandle mutex_;
  bool first_ = false;
};

struct HandOverResult {
  enum class Outcome { Answered, NoAnswer, OtherEnded };
  Outcome outcome = Outcome::NoAnswer;
  LaunchReply reply = LaunchReply::NotReady;  // Answered (NoAnswer: the last answer, if any)
};
// Hands the request to the running copy, trying again while it is not ready, for up to
// kOtherCopyAnswerMs. OtherEnded: the other copy ended meanwhile and `lock` is this copy's now.
// A Show request lets the other copy take the foreground (this start has the right to give it).
HandOverResult HandOver(const LaunchRequest& request, InstanceLock& lock);

// The first copy's side: the request in a WM_COPYDATA, nullopt when it is not one of ours.
std::optional<LaunchRequest> LaunchRequestOf(const COPYDATASTRUCT& data);
// The main window comes to the front: restored when minimised or hidden.
void BringToFront(HWND main);

}  // namespace xs::win
