/*
 * Tracks line and column over text and checks UTF-8 lead bytes, for syntax-error messages about
 * text held in memory or read in pieces.
 */
#include "macrofile/TextLooks.h"

#include <algorithm>

#include "util/Utf8.h"

namespace xs::macrofile {

void LineColumn::Take(std::string_view piece) {
  for (const char c : piece) {
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
}

bool StartsNoUtf8Character(std::string_view text, size_t offset) {
  if (offset >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) return false;
  // The length comes from the lead byte alone; a stray continuation byte gets 1.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return !IsValidUtf8(text.substr(offset, length));
}

LineColumn TextInMemory::LineColumnAt(size_t offset) const {
  LineColumn at;
  at.Take(text_.substr(0, std::min(offset, text_.size())));
  return at;
}

}  // namespace xs::macrofile
