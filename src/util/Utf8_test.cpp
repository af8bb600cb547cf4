#include "util/Utf8.h"

#include <gtest/gtest.h>

namespace xs {
namespace {

struct ContainsCase {
  const char* name;
  const char* text;
  const char* part;
  bool contains;
};

// A window wait's title text: found whatever the case of either side, in the scripts titles use.
const ContainsCase kContainsCases[] = {
    {"empty part is in every title", "", "", true},
    {"empty part in a title", "记事本", "", true},
    {"part in an empty title", "", "a", false},
    {"ascii either case", "Untitled - NOTEPAD", "notepad", true},
    {"ascii part upper", "untitled - notepad", "UNTITLED -", true},
    {"chinese as is", "无标题 - 记事本", "记事本", true},
    {"chinese another text", "无标题 - 记事本", "写字板", false},
    {"part longer than the title", "Note", "Notepad", false},
    {"latin-1 capitals", "CAFÉ ÉTÉ", "café été", true},
    {"multiplication sign is no letter", "×", "÷", false},
    {"latin extended-a", "ŁÓDŹ", "łódź", true},
    {"greek", "ΑΘΗΝΑ", "αθηνα", true},
    {"greek final sigma", "ΟΔΟΣ", "οδος", true},
    {"cyrillic", "ПРИВЕТ Ёлка", "привет ёлка", true},
    {"full-width latin", "ＡＢＣ设置", "ａｂｃ", true},
    {"beyond the bmp", "𝄞 Music", "𝄞 music", true},
    // A fold must not let one character match part of another's bytes.
    {"no match inside a character", "中", "\xB8", false},
    {"ill-formed bytes match themselves", "a\xFF" "b", "\xFF" "B", true},
};

TEST(ContainsIgnoringCase, FindsThePartWhateverTheCase) {
  for (const ContainsCase& c : kContainsCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ContainsIgnoringCase(c.text, c.part), c.contains);
  }
}

}  // namespace
}  // namespace xs
