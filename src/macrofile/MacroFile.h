#pragma once
// Macro files: one macro (its name, its settings and its rows) as UTF-8 JSON with stable English
// keys, the format "导出" writes and "导入" reads (docs/macro-format.md).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Records.h"

namespace xs {

struct MacroDocument {
  std::string name;
  MacroSettings settings;
  std::vector<StoredOperation> rows;  // the store's text fields of each row; ids are not kept
};

struct MacroReadResult {
  std::optional<MacroDocument> macro;  // set when the whole file was good
  std::string error;                   // otherwise: what is wrong and where, for a message box
};

// All or nothing: a file with any fault gives no macro at all.
MacroReadResult ParseMacroJson(std::string_view text);
MacroReadResult ReadMacroFile(const std::string& utf8Path);

std::string WriteMacroJson(const MacroDocument& macro);
// Writes a temporary file beside the target and renames it into place, so a failed write never
// leaves a half-written file. False (with *error set when given) on failure.
bool WriteMacroFile(const std::string& utf8Path, const MacroDocument& macro, std::string* error);

}  // namespace xs
