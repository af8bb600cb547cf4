#pragma once
// The command line of xingsuo-rec:
//   xingsuo-rec FILE [--name NAME] [--include-synthetic]
// Options may come before or after the file, "--name NAME" or "--name=NAME".
#include <optional>
#include <span>
#include <string>

namespace xs {

struct RecOptions {
  std::string file;                 // UTF-8
  std::optional<std::string> name;  // the macro's name; the recorder's own when absent
  bool includeSynthetic = false;    // input that programs send (XTEST) is recorded too
  bool help = false;
};

struct RecArgsResult {
  std::optional<RecOptions> options;
  std::string error;  // when there are none: what is wrong, for standard error
};

// args: the arguments after the program's name, UTF-8.
RecArgsResult ParseRecArgs(std::span<const std::string> args);

}  // namespace xs
