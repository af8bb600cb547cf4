#pragma once
// The command line of xingsuo-play:
//   xingsuo-play FILE [--count N | --loop MS] [--speed X] [--dry-run]
// Options may come before or after the file, as "--count N" or "--count=N".
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace xs {

struct PlayerOptions {
  std::string file;                // UTF-8
  std::optional<int32_t> count;    // --count: "自定义" with N passes
  std::optional<int32_t> loopMs;   // --loop: "无限循环" with this interval
  std::optional<double> speed;     // --speed: 0.1 to 10
  bool dryRun = false;
  bool help = false;               // -h or --help: the usage and nothing else
};

struct PlayerArgsResult {
  std::optional<PlayerOptions> options;
  std::string error;  // when there are none: what is wrong, for standard error
};

// args: the arguments after the program's name, UTF-8.
PlayerArgsResult ParsePlayerArgs(std::span<const std::string> args);

}  // namespace xs
