#pragma once
// A child process that works and tells the parent of its progress through a pipe (8 bytes a
// step), killed at a point tied to that progress: after its k-th step plus a random part of one
// step's time. Kills then land inside the work on a machine of any speed or load, never before it
// began or after it ended, as a kill at a fixed time after the fork would on a slow machine.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace xs::testing {

class KilledChild {
 public:
  using Clock = std::chrono::steady_clock;

  // Runs work(fd) in a child; it writes one int64_t per step to fd.
  template <typename Work>
  explicit KilledChild(Work work) {
    if (pipe(fds_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds_[0]);
      work(fds_[1]);
      _exit(0);
    }
    close(fds_[1]);
    last_ = Clock::now();
  }
  ~KilledChild() {
    if (pid_ > 0) KillNow();
    if (fds_[0] >= 0) close(fds_[0]);
  }
  KilledChild(const KilledChild&) = delete;
  KilledChild& operator=(const KilledChild&) = delete;

  // Blocks until the child told `count` more steps; nullopt when it ended first. Otherwise how
  // long the last of them took (the first one counts from the fork).
  std::optional<Clock::duration> AwaitSteps(int count) {
    Clock::duration took{};
    for (int i = 0; i < count; ++i) {
      int64_t value;
      if (read(fds_[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return std::nullopt;
      told_.push_back(value);
      const Clock::time_point now = Clock::now();
      took = now - std::exchange(last_, now);
    }
    return took;
  }

  // Kills the child and waits for it; returns every value it told, the unread ones included.
  std::vector<int64_t> KillNow() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    int64_t value;
    while (read(fds_[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) told_.push_back(value);
    return told_;
  }

  // Waits a random part of `span`.
  static void SleepPartOf(Clock::duration span, std::mt19937& rng) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(span).count();
    if (micros > 0) usleep(static_cast<useconds_t>(rng() % static_cast<uint64_t>(micros)));
  }

 private:
  int fds_[2] = {-1, -1};
  pid_t pid_ = -1;
  Clock::time_point last_;
  std::vector<int64_t> told_;
};

}  // namespace xs::testing
