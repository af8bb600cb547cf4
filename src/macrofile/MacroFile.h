#pragma once
// Macro files: one macro (its name, its settings and its rows) as UTF-8 JSON with stable English
// keys, the format "导出" writes and "导入" reads (docs/macro-format.md).
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macrofile/TextLooks.h"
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

// What a file may hold at most; tests lower them to reach the limits cheaply.
struct MacroLimits {
  uint64_t maxBytes = uint64_t{64} << 20;  // 64 MiB, checked before a file is read
  size_t maxRows = 1'000'000;
};

// The name's length limit in characters, the same as the store's.
inline constexpr size_t kMacroNameMaxChars = 50;

// All or nothing: a file with any fault gives no macro at all. Rows come back in the store's form
// of a row the editors made (docs/macro-format.md says which texts each kind fills).
MacroReadResult ParseMacroJson(std::string_view text, const MacroLimits& limits = {});
MacroReadResult ReadMacroFile(const std::string& utf8Path, const MacroLimits& limits = {});
// ParseMacroJson over a text that comes a piece at a time (a file being read): only what the
// macro keeps is held, never the whole text. The caller skips a byte-order mark and tells an empty
// or too large file apart; `looks` answers for the bytes the stream gave.
MacroReadResult ParseMacroStream(std::istream& text, const macrofile::TextLooks& looks, const MacroLimits& limits);

// The file's text; empty (with *error set when given) for a macro the format cannot carry: a name
// or setting out of range, a row whose store texts name no kind, button, action or number, or
// more rows or bytes than the limits let an import read back.
std::string WriteMacroJson(const MacroDocument& macro, std::string* error = nullptr, const MacroLimits& limits = {});
// Writes a temporary file beside the target and renames it into place, so a failed write never
// leaves a half-written file. False (with *error set when given) on failure.
bool WriteMacroFile(const std::string& utf8Path, const MacroDocument& macro, std::string* error);

}  // namespace xs
