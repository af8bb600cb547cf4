#include "rec/RecArgs.h"

#include "player/Format.h"
#include "player/Texts.h"
#include "rec/Texts.h"

namespace xs {

RecArgsResult ParseRecArgs(std::span<const std::string> args) {
  RecOptions o;
  bool haveFile = false;
  bool onlyFiles = false;  // after "--", everything is a file name
  const auto fail = [](std::string message) { return RecArgsResult{std::nullopt, std::move(message)}; };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
      if (haveFile) return fail(Format(texts::kRecArgTwoFiles, o.file.c_str(), arg.c_str()));
      o.file = arg;
      haveFile = true;
      continue;
    }
    if (arg == "--") { onlyFiles = true; continue; }
    if (arg == "-h" || arg == "--help") { o.help = true; continue; }
    if (arg == "--include-synthetic") { o.includeSynthetic = true; continue; }
    std::string name = arg;
    std::optional<std::string> value;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name != "--name") return fail(Format(texts::kArgUnknown, arg.c_str()));
    if (!value) {
      if (i + 1 >= args.size()) return fail(Format(texts::kArgMissingValue, name.c_str()));
      value = args[++i];
    }
    if (o.name) return fail(Format(texts::kArgTwice, name.c_str()));
    // Whether the store would take the name is the file writer's to say: the first write, before
    // anything is recorded, refuses it with the reason.
    o.name = *value;
  }
  if (o.help) return {o, {}};
  if (!haveFile) return fail(texts::kArgNoFile);
  return {o, {}};
}

}  // namespace xs
