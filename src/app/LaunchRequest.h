#pragma once
// What a start of the program asks for, from its command line: the window (no arguments), or a
// macro played by name (`--play NAME [--count N]`). A second start hands its request to the copy
// that runs (one copy at a time) and ends with the answer as its exit code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xs {

struct LaunchRequest {
  enum class Kind { Show, Play };
  Kind kind = Kind::Show;
  std::string name;              // Play: the macro, matched without regard to case
  std::optional<int32_t> count;  // Play: a counted run of this many passes; else the macro's mode
  friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

struct LaunchArgs {
  std::optional<LaunchRequest> request;  // nullopt: the arguments were refused
  std::string error;                     // then: why, with the usage
};
// The arguments after the program's name, UTF-8.
LaunchArgs ParseLaunchArgs(const std::vector<std::string>& args);

// The request as the copies pass it between them: one UTF-8 text.
std::string EncodeLaunchRequest(const LaunchRequest& request);
std::optional<LaunchRequest> DecodeLaunchRequest(std::string_view text);

// The running copy's answer (never 0: a window that is not ours answers 0).
enum class LaunchReply : int {
  Shown = 1,        // the window was brought to the front
  Playing = 2,      // the macro starts
  UnknownName = 3,  // no macro has that name
  Busy = 4,         // a run or a recording is on
  BadSettings = 5,  // the macro's own settings would not start (a box would have said why)
  NotReady = 6,     // the copy is still starting or already closing
};
// The exit code of a start that handed its request over: 0 when it was done, 1 otherwise.
int ExitCodeOf(LaunchReply reply);
// Why a play request was not done, for the running copy's log and the second start's standard
// error; empty for a reply that was done.
std::string LaunchRefusalText(LaunchReply reply, std::string_view name);

}  // namespace xs
