#pragma once
// The run state shared by the playback pass, the run controller and the run settings, and the
// run modes the settings page offers.
#include <cstdint>
#include <optional>

namespace xs {

// The entries of 组合框2, in order.
enum class RunMode : int { InfiniteLoop = 0, CustomCount = 1 };

// How the current macro plays its rows besides the rows themselves (group "当前宏选项").
struct PlaybackOptions {
  double speed = 1.0;            // 0.1 to 10: divides every delay, pause and the loop interval
  int32_t jitterMs = 0;          // each delay and pause gets a random offset in [-N, +N], never below 0
  int32_t jitterPx = 0;          // each move gets a random offset in [-N, +N] on each axis
  bool stopOnMouseMove = false;  // "鼠标移动时停止运行"
  std::optional<uint64_t> seed;  // fixes the random source, so a run can be reproduced
  bool operator==(const PlaybackOptions&) const = default;
};

inline constexpr double kMinSpeed = 0.1;
inline constexpr double kMaxSpeed = 10.0;

struct RunState {
  int running = 0;            // 1 while a "无限循环" run is active
  int32_t passCount = 0;      // passes begun since start-up or the last stop
  int startHotKeyId = 0;      // the start key's registration (F3 unless changed), 0 when it failed
  int stopHotKeyId = 0;       // the stop key's (F4)
  int recordHotKeyId = 0;     // the record key's (F2)
  int32_t loopInterval = 0;   // ms between timer-driven passes
  int32_t pauseAfterMoveClickMs = 500;  // after a "鼠标移动" or "鼠标点击" row: the current macro's
  bool countedRunActive = false;  // a "自定义" run is in progress
  bool passActive = false;        // a pass is in progress (passes never nest)
  uint64_t stopEpoch = 0;         // raised by every effective stop; a pass ends when it changes
  bool recording = false;         // a recording is on: no run starts
  int32_t waitStops = 0;          // waits that ran out with "停止运行" and stopped the run
  int32_t flowFaults = 0;         // runs refused or ended by a missing label or macro, or calls too deep
  PlaybackOptions options;        // the current macro's
  // Where a run is, for the notification area's tip: the passes a counted run plays (0 for a
  // loop), the row being played (from 1; 0 between passes) and the rows of the pass.
  int32_t passesPlanned = 0;
  int32_t passCountAtRunStart = 0;  // passCount when the counted run began
  int32_t rowPlaying = 0;
  int32_t rowsInPass = 0;
};

}  // namespace xs
