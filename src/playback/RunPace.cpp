/*
 * Turns a run's options into its timing and its points. Speed() holds the speed to [kMinSpeed,
 * kMaxSpeed], or 1 when it is not finite, and it divides delays, pauses, wait limits and loop
 * intervals. A mt19937_64 supplies the random offsets; Begin seeds it with the options' seed or a
 * fresh one. Each WaitMs and MoveTarget draws from the same generator, so the order in which rows
 * ask fixes the sequence a seed replays.
 */
#include "playback/RunPace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace xs {

RunPace::RunPace(const RunState& state, std::function<uint64_t()> freshSeed)
    : state_(state), freshSeed_(std::move(freshSeed)) {}

uint64_t RunPace::Begin() {
  const uint64_t seed = state_.options.seed ? *state_.options.seed : freshSeed_();
  random_.seed(seed);
  return seed;
}

bool RunPace::Jitters() const { return state_.options.jitterMs > 0 || state_.options.jitterPx > 0; }

double RunPace::Speed() const {
  // Kept in range where it is typed and read; a value from elsewhere is clamped, never divides by 0.
  const double s = state_.options.speed;
  return std::isfinite(s) ? std::clamp(s, kMinSpeed, kMaxSpeed) : 1.0;
}

int64_t RunPace::Offset(int32_t n) {
  if (n <= 0) return 0;
  const uint64_t span = 2 * static_cast<uint64_t>(n) + 1;
  // The span is 2n + 1 in 64 bits, so even the largest int32 n cannot overflow it. For n = 10, r %
  // 21 lies in [0, 20], and subtracting 10 gives [-10, 10].
  return static_cast<int64_t>(random_() % span) - n;
}

double RunPace::WaitMs(int32_t nominalMs) {
  const double scaled = std::max(0, nominalMs) / Speed();
  return std::max(0.0, scaled + static_cast<double>(Offset(state_.options.jitterMs)));
}

ScreenPoint RunPace::MoveTarget(int32_t x, int32_t y) {
  const auto shifted = [this](int32_t v) {
    const int64_t r = v + Offset(state_.options.jitterPx);
    return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  };
  // x is shifted in its own statement before y, so each move draws its x offset first; a seed
  // replays the same points only in this order.
  const int32_t nx = shifted(x);
  return ScreenPoint{nx, shifted(y)};
}

int64_t RunPace::WaitLimitMs(int32_t nominalMs) const {
  return std::max<int64_t>(1, std::llround(std::max(0, nominalMs) / Speed()));
}

int32_t RunPace::LoopIntervalMs(int32_t nominalMs) const {
  if (nominalMs <= 0) return nominalMs;
  const double scaled = std::round(nominalMs / Speed());
  return static_cast<int32_t>(std::clamp(scaled, 1.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

uint64_t SystemSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace xs
