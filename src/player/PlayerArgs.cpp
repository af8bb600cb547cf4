/*
 * Turns the player's argument list into PlayerOptions or a one-line error in a single
 * left-to-right pass. Bare words are the macro file and flags set booleans. The options --count,
 * --loop and --speed take a value joined by "=" or taken from the next argument. Each value option
 * may appear once, --count and --loop exclude each other, and a file is required unless help was
 * asked for. The first problem found is the error returned.
 */
#include "player/PlayerArgs.h"


#include "player/Format.h"
#include "player/Texts.h"
#include "util/TextToInt.h"

namespace xs {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of at least 1 written with ASCII digits only: a script's "--count 1e3" or
// "--count ５" is more likely a slip than a wish.
std::optional<int32_t> ParsePositive(const std::string& text) {
  if (text.empty()) return std::nullopt;
  for (const char c : text)
    if (!IsAsciiDigit(c)) return std::nullopt;
  // The digit scan has already rejected signs, spaces and exponents, so this call only has to turn
  // overflow into failure; "0" passes the scan and is turned away by the lower bound.
  const auto value = ParseInt32(text);
  if (!value || *value < 1) return std::nullopt;
  return value;
}

}  // namespace

PlayerArgsResult ParsePlayerArgs(std::span<const std::string> args) {
  PlayerOptions o;
  bool haveFile = false;
  bool onlyFiles = false;  // after "--", everything is a file name
  const auto fail = [](std::string message) { return PlayerArgsResult{std::nullopt, std::move(message)}; };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is shorter than two characters, so it is taken as a file name rather than an
    // option.
    if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
      if (haveFile) return fail(Format(texts::kArgTwoFiles, o.file.c_str(), arg.c_str()));
      o.file = arg;
      haveFile = true;
      continue;
    }
    if (arg == "--") { onlyFiles = true; continue; }
    if (arg == "-h" || arg == "--help") { o.help = true; continue; }
    if (arg == "--dry-run") { o.dryRun = true; continue; }

    // Options with a value: "--name value" or "--name=value".
    std::string name = arg;
    std::optional<std::string> value;
    // Only the first "=" splits, so "--count=1=2" gives the value "1=2", which the digit check
    // then rejects.
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name != "--count" && name != "--loop" && name != "--speed") {
      return fail(Format(texts::kArgUnknown, arg.c_str()));
    }
    if (!value) {
      if (i + 1 >= args.size()) return fail(Format(texts::kArgMissingValue, name.c_str()));
      // The next argument is taken as the value even when it starts with "-": "--count --loop"
      // makes "--loop" the count and fails there.
      value = args[++i];
    }
    if (name == "--count") {
      if (o.count) return fail(Format(texts::kArgTwice, name.c_str()));
      o.count = ParsePositive(*value);
      if (!o.count) return fail(Format(texts::kArgBadCount, value->c_str()));
    } else if (name == "--loop") {
      if (o.loopMs) return fail(Format(texts::kArgTwice, name.c_str()));
      o.loopMs = ParsePositive(*value);
      if (!o.loopMs) return fail(Format(texts::kArgBadLoop, value->c_str()));
    } else {
      if (o.speed) return fail(Format(texts::kArgTwice, name.c_str()));
      o.speed = ParseSpeed(*value);
      if (!o.speed) return fail(Format(texts::kArgBadSpeed, value->c_str()));
    }
  }
  // Help returns before the pairing and file checks, so "--help" alone succeeds.
  if (o.help) return {o, {}};
  if (o.count && o.loopMs) return fail(texts::kArgCountAndLoop);
  if (!haveFile) return fail(texts::kArgNoFile);
  return {o, {}};
}

}  // namespace xs
