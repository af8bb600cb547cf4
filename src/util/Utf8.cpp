#include "util/Utf8.h"

namespace xs {
namespace {

// Reads the character at s[i]: its code point and its length in bytes; false (length 1) for a
// byte that starts no well-formed character.
bool NextCodePoint(std::string_view s, size_t i, char32_t& cp, size_t& len) {
  const auto c = static_cast<unsigned char>(s[i]);
  len = 1;
  cp = c;
  if (c < 0x80) return true;
  size_t n;
  uint32_t v;
  if ((c & 0xE0) == 0xC0) { n = 2; v = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { n = 3; v = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { n = 4; v = c & 0x07; }
  else return false;
  if (i + n > s.size()) return false;
  for (size_t k = 1; k < n; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return false;
    v = (v << 6) | (cc & 0x3F);
  }
  if ((n == 2 && v < 0x80) || (n == 3 && v < 0x800) || (n == 4 && v < 0x10000) || v > 0x10FFFF ||
      (v >= 0xD800 && v <= 0xDFFF))
    return false;
  cp = v;
  len = n;
  return true;
}

// The small letter of a capital in the scripts ContainsIgnoringCase names; anything else as it is.
char32_t FoldCase(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;                     // À-Þ but ×
  if (c >= 0x100 && c <= 0x137 && c % 2 == 0 && c != 0x130) return c + 1;         // Ā-ķ pairs (not İ)
  if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;                       // Ĺ-ň pairs
  if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;                       // Ŋ-ŷ pairs
  if (c == 0x178) return 0xFF;                                                    // Ÿ
  if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;                       // Ź-ž pairs
  if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2)) return c + 0x20;                  // Greek capitals
  if (c == 0x3C2) return 0x3C3;                                                   // final sigma
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                                  // Cyrillic А-Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                                  // Ѐ-Џ
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;                                // full-width Ａ-Ｚ
  return c;
}

// The text as folded code points; an ill-formed byte becomes a value no character has
// (0x110000 + the byte), so it matches only the same byte.
std::u32string FoldedCodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t len;
    out += NextCodePoint(s, i, cp, len) ? FoldCase(cp) : static_cast<char32_t>(0x110000 + static_cast<unsigned char>(s[i]));
    i += len;
  }
  return out;
}

}  // namespace

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  return FoldedCodePoints(text).find(FoldedCodePoints(part)) != std::u32string::npos;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t len;
    if (!NextCodePoint(s, i, cp, len)) return false;
    i += len;
  }
  return true;
}

std::string CutWithEllipsis(std::string_view s, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // A character starts at every byte that is no continuation byte.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars++ == n) return std::string(s.substr(0, i)) + "…";
  }
  return std::string(s);
}

std::u32string CodePointsOfUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t len;
    out += NextCodePoint(s, i, cp, len) ? cp : U'\uFFFD';
    i += len;
  }
  return out;
}

}  // namespace xs
