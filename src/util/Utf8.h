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

// True when `part` occurs in `text` with case ignored (an empty part occurs in every text). Case is
// folded for the letters of Latin (ASCII, Latin-1, Latin Extended-A), Greek, Cyrillic and the
// full-width Latin letters, one character to one: the letters window titles are written in.
// Ill-formed bytes match only themselves.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

}  // namespace xs
