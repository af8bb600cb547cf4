/*
 * Turns user-typed macro names into stored names and file names. CleanName swaps control
 * characters for spaces and trims ASCII and ideographic spaces at both ends. CheckName and
 * UniqueName test names against the stored macros through Taken, which uses SameName. Lengths are
 * counted in UTF-8 characters by skipping continuation bytes.
 */
#include "macros/MacroNames.h"

#include <algorithm>

namespace xs {
namespace {

// Continuation bytes have the form 10xxxxxx; every other byte starts a character.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A macro whose id equals self is skipped, so renaming a macro to its own name is not a clash.
bool Taken(std::string_view name, const std::vector<StoredMacro>& macros, int64_t self) {
  return std::any_of(macros.begin(), macros.end(),
                     [&](const StoredMacro& m) { return m.id != self && SameName(m.name, name); });
}

}  // namespace

size_t CharCount(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

std::string CutToChars(std::string_view utf8, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(utf8[i]))) continue;
    // Cuts just before the lead byte of character n+1, so a multi-byte character is never split;
    // for "hé!" with n 2, lead bytes sit at 0, 1 and 3, giving "hé".
    if (chars++ == n) return std::string(utf8.substr(0, i));
  }
  return std::string(utf8);
}

std::string CleanName(std::string_view name) {
  std::string s(name);
  // Control bytes become spaces first, so the trimming below also removes them at the ends.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  const auto blankAt = [&s](size_t i) -> size_t {  // length of the blank at i, 0 when none
    if (i < s.size() && s[i] == ' ') return 1;
    if (s.compare(i, kIdeographicSpace.size(), kIdeographicSpace) == 0) return kIdeographicSpace.size();
    return 0;
  };
  size_t begin = 0;
  while (const size_t n = blankAt(begin)) begin += n;
  size_t end = s.size();
  // The begin bound keeps the trailing trim from reaching bytes already skipped at the front.
  while (end > begin) {
    if (s[end - 1] == ' ') {
      --end;
    } else if (end - begin >= kIdeographicSpace.size() &&
               s.compare(end - kIdeographicSpace.size(), kIdeographicSpace.size(), kIdeographicSpace) == 0) {
      end -= kIdeographicSpace.size();
    } else {
      break;
    }
  }
  return s.substr(begin, end - begin);
}

bool SameName(std::string_view a, std::string_view b) {
  // Only ASCII letters are folded and lengths compare in bytes, so any other character must match
  // exactly.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

NameCheck CheckName(std::string_view name, const std::vector<StoredMacro>& macros, int64_t self) {
  // Checks run in this order, so an overlong name that is also taken reports TooLong.
  if (name.empty()) return NameCheck::Empty;
  if (CharCount(name) > kMaxNameChars) return NameCheck::TooLong;
  if (Taken(name, macros, self)) return NameCheck::Taken;
  return NameCheck::Ok;
}

std::string UniqueName(std::string_view wanted, const std::vector<StoredMacro>& macros) {
  std::string name = CutToChars(wanted, kMaxNameChars);
  // Self is 0, so every stored macro counts unless its id is 0; the wanted text is recut each
  // round so name plus suffix stays within kMaxNameChars.
  for (int n = 2; Taken(name, macros, 0); ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    name = CutToChars(wanted, kMaxNameChars - suffix.size()) + suffix;
  }
  return name;
}

std::string FileNameFor(std::string_view macroName) {
  std::string s(macroName);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  // The system drops dots and blanks at the end of a file name.
  while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
  // An empty result becomes "_", so a name of ".." yields "_.json".
  return (s.empty() ? std::string("_") : s) + ".json";
}

}  // namespace xs
