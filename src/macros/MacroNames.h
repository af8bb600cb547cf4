#pragma once
// The rules for macro names: 1 to 50 characters, unique without regard to case; and the names
// the program makes itself (a unique name for an import or a copy, a file name for an export).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/Records.h"

namespace xs {

inline constexpr size_t kMaxNameChars = 50;

// Characters (code points) of a UTF-8 text, and the text cut to at most n of them.
size_t CharCount(std::string_view utf8);
std::string CutToChars(std::string_view utf8, size_t n);

// A name as typed or read from a file: control characters become blanks, and blanks (the
// ideographic space included) at either end go.
std::string CleanName(std::string_view name);

// Equal without regard to the case of ASCII letters, as the store compares names.
bool SameName(std::string_view a, std::string_view b);

enum class NameCheck { Ok, Empty, TooLong, Taken };
// A cleaned name against the macros there are; `self` (a macro being renamed) does not count.
NameCheck CheckName(std::string_view name, const std::vector<StoredMacro>& macros, int64_t self = 0);

// `wanted` if free, else "wanted (2)", "wanted (3)" …, cut so that it stays within 50 characters.
std::string UniqueName(std::string_view wanted, const std::vector<StoredMacro>& macros);

// "NAME.json", with the characters a Windows file name cannot hold replaced by "_".
std::string FileNameFor(std::string_view macroName);

}  // namespace xs
