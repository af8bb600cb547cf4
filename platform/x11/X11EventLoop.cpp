// poll on the X connection and the signal pipe for the long part of a wait, clock_nanosleep to the
// absolute deadline for the rest; the repetition timer's ticks come from the same loop.
#include "X11EventLoop.h"

#include <poll.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

namespace xs::x11 {
namespace {

constexpr int64_t kNsPerMs = 1'000'000;
constexpr int64_t kNsPerUs = 1'000;
constexpr int64_t kNever = INT64_MAX;

timespec ToTimespec(int64_t ns) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  t.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return t;
}

void SleepUntilNs(int64_t ns) {
  const timespec until = ToTimespec(ns);
  // EINTR: a signal came; the loop reads it from the pipe and decides.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

}  // namespace

int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

X11EventLoop::X11EventLoop(X11Connection& connection, X11HotKeys& hotKeys, SignalPipe& signals)
    : connection_(connection), hotKeys_(hotKeys), signals_(signals) {
  // The kernel may otherwise end a sleep up to 50 us late to batch wake-ups.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
}

int64_t X11EventLoop::NowMs() { return MonotonicNs() / kNsPerMs; }
int64_t X11EventLoop::NowUs() { return MonotonicNs() / kNsPerUs; }

std::optional<int64_t> X11EventLoop::ThreadCpuUs() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return std::nullopt;
  return static_cast<int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / kNsPerUs;
}

void X11EventLoop::Handle(XEvent& e) {
  switch (e.type) {
    case MappingNotify:
      XRefreshKeyboardMapping(&e.xmapping);
      connection_.KeymapChanged();
      return;
    case KeyPress:
      if (const int id = hotKeys_.IdOfPress(e.xkey); id != 0 && onHotKey) onHotKey(id);
      return;
    case KeyRelease:
      hotKeys_.NoteRelease(e.xkey);
      return;
    default:
      return;
  }
}

bool X11EventLoop::DispatchOne() {
  // A stop comes first: it must not wait behind a burst of X events.
  if (const int signo = signals_.Take(); signo != 0) {
    if (onSignal) onSignal(signo);
    return true;
  }
  Display* display = connection_.Dpy();
  if (XPending(display) > 0) {
    XEvent e;
    XNextEvent(display, &e);
    Handle(e);
    return true;
  }
  // A copy: a source may go while it dispatches.
  for (LoopSource* source : std::vector<LoopSource*>(sources_))
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end() && source->Dispatch()) return true;
  if (periodNs_ > 0 && MonotonicNs() >= nextTickNs_) {
    // Ticks that came due while busy come once.
    const int64_t now = MonotonicNs();
    while (nextTickNs_ <= now) nextTickNs_ += periodNs_;
    if (onTick) onTick();
    return true;
  }
  return false;
}

void X11EventLoop::PumpPending() {
  while (DispatchOne()) {
  }
}

void X11EventLoop::WaitUntil(int64_t deadlineMs, const std::function<bool()>& interrupted) {
  WaitUntilNs(deadlineMs >= kNever / kNsPerMs ? kNever : deadlineMs * kNsPerMs, interrupted);
}

void X11EventLoop::WaitUntilUs(int64_t deadlineUs, const std::function<bool()>& interrupted) {
  WaitUntilNs(deadlineUs >= kNever / kNsPerUs ? kNever : deadlineUs * kNsPerUs, interrupted);
}

void X11EventLoop::WaitUntilNs(int64_t deadline, const std::function<bool()>& interrupted) {
  std::vector<pollfd> fds;
  for (;;) {
    if (DispatchOne()) {
      if (interrupted && interrupted()) return;
      continue;
    }
    const int64_t now = MonotonicNs();
    if (now >= deadline) return;
    int64_t wake = (periodNs_ > 0 && nextTickNs_ < deadline) ? nextTickNs_ : deadline;
    fds.assign({{ConnectionNumber(connection_.Dpy()), POLLIN, 0}});
    if (signals_.ReadFd() >= 0) fds.push_back({signals_.ReadFd(), POLLIN, 0});
    for (const LoopSource* source : sources_) {
      fds.push_back({source->Fd(), POLLIN, 0});
      wake = std::min(wake, source->WakeNs());
    }
    if (wake <= now) continue;
    int timeoutMs = -1;
    if (wake != kNever) {
      const int64_t coarse = (wake - now - kFinalStretchNs) / kNsPerMs;
      if (coarse < 1) {
        SleepUntilNs(wake);
        continue;
      }
      timeoutMs = coarse > INT_MAX ? INT_MAX : static_cast<int>(coarse);
    }
    // XPending above flushed our requests and found no event queued: poll sees whatever comes.
    poll(fds.data(), fds.size(), timeoutMs);
  }
}

void X11EventLoop::AddSource(LoopSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void X11EventLoop::RemoveSource(LoopSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void X11EventLoop::ArmRepeatTimer(int32_t periodMs) {
  periodNs_ = periodMs > 0 ? static_cast<int64_t>(periodMs) * kNsPerMs : 0;
  nextTickNs_ = periodNs_ > 0 ? MonotonicNs() + periodNs_ : 0;
}

}  // namespace xs::x11
