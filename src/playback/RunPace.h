#pragma once
// The pace of a run: its speed and random offsets (group "当前宏选项"), from a random source
// seeded when the run begins.
#include <cstdint>
#include <functional>
#include <random>

#include "playback/RunState.h"
#include "ports/InputBackend.h"

namespace xs {

class RunPace {
 public:
  // freshSeed: where a run gets its seed when the options fix none.
  RunPace(const RunState& state, std::function<uint64_t()> freshSeed);

  // A run begins: seeds the random source with the options' seed or a fresh one; returns it.
  uint64_t Begin();
  // The options ask for random offsets: the run logs its seed.
  bool Jitters() const;
  // A delay or a pause as it is waited: divided by the speed, then offset at random by up to
  // jitterMs either way (the offset is not scaled), never below 0.
  double WaitMs(int32_t nominalMs);
  // Where a move goes: each axis offset at random by up to jitterPx either way.
  ScreenPoint MoveTarget(int32_t x, int32_t y);
  // A wait's time limit as it is waited: divided by the speed, with no random offset (the limit
  // is a bound, not a pace), rounded to whole ms and at least 1.
  int64_t WaitLimitMs(int32_t nominalMs) const;
  // The loop interval divided by the speed; at least 1 ms for an interval of at least 1.
  int32_t LoopIntervalMs(int32_t nominalMs) const;

 private:
  double Speed() const;
  // Uniform in [-n, n]; draws nothing for n <= 0. By modulo of the generator's output rather than
  // a standard distribution, whose algorithm each library chooses: a seed gives the same run
  // wherever the macro is played.
  int64_t Offset(int32_t n);

  const RunState& state_;
  std::function<uint64_t()> freshSeed_;
  std::mt19937_64 random_;
};

// A seed from the system's source of randomness.
uint64_t SystemSeed();

}  // namespace xs
