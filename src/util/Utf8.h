#pragma once
// Small UTF-8 helpers for the core; length limits count characters, not bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xs {

// Number of code points in a UTF-8 text (a stray continuation byte counts as its own character).
size_t Utf8Length(std::string_view s);

// True when s is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// The first n characters of s followed by "…" when s has more than n; otherwise s as it is.
std::string CutWithEllipsis(std::string_view s, size_t n);

// The code points of a UTF-8 text; each byte that starts no well-formed character gives U+FFFD.
std::u32string CodePointsOfUtf8(std::string_view s);

}  // namespace xs
