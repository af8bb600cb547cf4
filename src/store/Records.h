#pragma once
// The values the store hands out and takes in, as plain data: the store's text fields of a row, a
// saved position, the run mode, and the settings a macro carries.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xs {

// One record of 数据存放, each field as text: numbers in decimal, Null as the empty text. png: the
// picture of an "等待图像" row (the bytes of a PNG file; empty for every other row), kept in 图像.
// label: 标签, the name jumps go to (empty: none).
struct StoredOperation {
  int64_t id = 0;
  std::string kind, x, y, param1, param2, param3, delay;
  std::vector<uint8_t> png = {};
  std::string label = {};
};

// A record of 数据存放 as the store reads it out, without copies: valid only while it is handed over.
struct OperationFields {
  int64_t id = 0;
  std::string_view kind, x, y, param1, param2, param3, delay;
  std::string_view label = {};
};

// The most characters 参数一 holds for a "输入文本" row (other rows: 50).
inline constexpr size_t kMaxTextRowChars = 1000;

struct StoredPosition {
  std::string x, y;  // 坐标X (top edge) and 坐标Y (left edge), as typed
};

// One macro as the macro list shows it.
struct StoredMacro {
  int64_t id = 0;
  std::string name;
  int64_t rowCount = 0;
  std::string modified;  // "2017-02-28 09:05:07", or empty when not known
};

struct StoredRunMode {
  std::string loopFlag;  // 是否循环: "TRUE", "FALSE" (or "" for a Null)
  std::string count;     // 运行次数 in decimal
};

// When the clock starts a macro (local time). The text is the kind's own: "2026-12-24 08:00:00"
// for Once, "08:00:00" for Daily, the minutes ("15") for EveryMinutes.
enum class ScheduleKind : int { None = 0, Once = 1, Daily = 2, EveryMinutes = 3 };
struct MacroSchedule {
  ScheduleKind kind = ScheduleKind::None;
  std::string when;
  bool enabled = false;  // "启用定时启动"
  bool operator==(const MacroSchedule&) const = default;
};

// What a macro plays with besides its rows. The defaults are the first macro's.
struct MacroSettings {
  int32_t loopIntervalMs = 20001;  // "无限循环": ms between passes
  bool loop = true;                // true "无限循环", false "自定义"
  int32_t count = 10;              // passes of a "自定义" run
  int32_t pauseAfterMoveClickMs = 500;
  double speed = 1.0;              // 0.1 to 10: divides every delay, pause and loop interval
  int32_t jitterMs = 0;            // each delay and pause gets a random offset in [-N, +N]
  int32_t jitterPx = 0;            // each move gets a random offset in [-N, +N] on each axis
  bool stopOnMouseMove = false;
  std::optional<uint64_t> seed;    // fixes the random source, so a run can be reproduced
  int32_t playKey = 0;             // "播放热键": virtual-key code, 0 for none
  int32_t playKeyModifiers = 0;    // with it: Shift 1, Ctrl 2, Alt 4
  MacroSchedule schedule;
  bool operator==(const MacroSettings&) const = default;
};

}  // namespace xs
