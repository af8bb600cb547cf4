#include "macrofile/MacroFile.h"

namespace xs {

MacroReadResult ParseMacroJson(std::string_view) { return {std::nullopt, "not built yet"}; }
MacroReadResult ReadMacroFile(const std::string&) { return {std::nullopt, "not built yet"}; }
std::string WriteMacroJson(const MacroDocument&) { return {}; }
bool WriteMacroFile(const std::string&, const MacroDocument&, std::string* error) {
  if (error) *error = "not built yet";
  return false;
}

}  // namespace xs
