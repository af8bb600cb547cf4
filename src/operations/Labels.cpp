#include "operations/Labels.h"

#include <algorithm>

#include "util/Utf8.h"

namespace xs {
namespace {
bool IsBlank(char32_t c) { return c == U' ' || c == U'\u3000'; }
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::optional<LabelFault> LabelFaultOf(std::string_view label) {
  if (label.empty()) return LabelFault::Empty;
  if (!IsValidUtf8(label)) return LabelFault::Control;
  const std::u32string chars = CodePointsOfUtf8(label);
  if (chars.size() > kMaxLabelChars) return LabelFault::TooLong;
  // C0, DEL and C1: a label is shown in the list and written in log lines on one line.
  for (const char32_t c : chars)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return LabelFault::Control;
  // Cleaned as names are (CleanLabel): a blank at either end would not survive a wait's 参数三.
  if (IsBlank(chars.front()) || IsBlank(chars.back())) return LabelFault::Blank;
  return std::nullopt;
}

std::string CleanLabel(std::string_view typed) {
  const std::u32string chars = CodePointsOfUtf8(typed);
  size_t begin = 0, end = chars.size();
  while (begin < end && IsBlank(chars[begin])) ++begin;
  while (end > begin && IsBlank(chars[end - 1])) --end;
  // Cut on the bytes: the blanks are one byte (U+0020) or three (U+3000).
  size_t from = 0, to = typed.size();
  for (size_t i = 0; i < begin; ++i) from += chars[i] == U' ' ? 1 : 3;
  for (size_t i = end; i < chars.size(); ++i) to -= chars[i] == U' ' ? 1 : 3;
  return IsValidUtf8(typed) ? std::string(typed.substr(from, to - from)) : std::string(typed);
}

bool SameLabel(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace xs
