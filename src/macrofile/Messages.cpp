/*
 * Builds the pieces of macro-file error messages from text patterns: numbered placeholders filled
 * in, a row's position, a value cut short for display, a list of allowed names and a byte size.
 * Each function returns a new string, and they share no state.
 */
#include "macrofile/Messages.h"

#include "macrofile/Texts.h"
#include "util/TextToInt.h"

namespace xs::macrofile {

// %1 to %9 pick arguments by position, and a number past the last argument adds nothing. A '%' not
// followed by 1 to 9 is copied as is. For example, "%2-%1" with {"a","b"} gives "b-a".
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto n = static_cast<size_t>(pattern[i + 1] - '1');
      if (n < args.size()) out += *(args.begin() + n);
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string RowWhere(size_t rowNumber) {
  return FillText(texts::kMacroFileWhereRow, {IntToText(static_cast<int64_t>(rowNumber))});
}

std::string ShownText(std::string text) {
  constexpr size_t kMaxBytes = 40;
  if (text.size() <= kMaxBytes) return text;
  // Cut at a character boundary, so the shown text stays valid UTF-8.
  size_t end = kMaxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // For example, if a three-byte character starts at index 38, text[40] and text[39] are
  // continuation bytes, so end backs up to 38 and the whole character is dropped.
  text.resize(end);
  return text + "…";
}

std::string OneOfText(const std::vector<std::string_view>& names, Quoted quoted) {
  const std::string_view quote = quoted == Quoted::Yes ? "\"" : "";
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? texts::kMacroFileOneOfLast : texts::kMacroFileOneOfSeparator;
    out += quote;
    out += names[i];
    out += quote;
  }
  return out;
}

std::string SizeText(uint64_t bytes) {
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  if (bytes < kMiB) return FillText(texts::kMacroFileBytes, {IntToText(static_cast<int64_t>(bytes))});
  // Rounds up to a tenth: 1,572,864 bytes gives exactly 15 tenths, shown as "1.5", and one byte
  // more gives 16, shown as "1.6". A whole number such as 2 MiB shows no ".0".
  const uint64_t tenths = (bytes * 10 + kMiB - 1) / kMiB;
  std::string number = IntToText(static_cast<int64_t>(tenths / 10));
  if (tenths % 10 != 0) {
    number += '.';
    number += static_cast<char>('0' + tenths % 10);
  }
  return FillText(texts::kMacroFileMebibytes, {number});
}

}  // namespace xs::macrofile
