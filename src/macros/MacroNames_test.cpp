/*
 * Table-driven tests of the name rules, checked case by case. CheckName is tested against a
 * two-macro list. CleanName is tested on typed text, and UniqueName on counting up and cutting to
 * 50 characters. CutToChars and CharCount are tested on multibyte text, and FileNameFor on the
 * characters it replaces. Repeat and Named build long names and stored macro lists.
 */
#include "macros/MacroNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xs {
namespace {

std::string Repeat(size_t n, const std::string& c) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += c;
  return s;
}

std::vector<StoredMacro> Named(std::vector<std::string> names) {
  std::vector<StoredMacro> macros;
  int64_t id = 0;
  // Ids count up from 1 in list order, so in the first test "Alpha" has id 2, which is why self =
  // 2 lets "alpha" pass.
  for (auto& n : names) macros.push_back({++id, std::move(n), 0, ""});
  return macros;
}

TEST(MacroNames, CheckCountsCharactersAndIgnoresCase) {
  const auto macros = Named({"默认宏", "Alpha"});
  const struct {
    const char* name;
    std::string text;
    int64_t self;
    NameCheck expected;
  } cases[] = {
      {"empty", "", 0, NameCheck::Empty},
      {"one character", "a", 0, NameCheck::Ok},
      {"fifty Chinese characters (150 bytes)", Repeat(50, "宏"), 0, NameCheck::Ok},
      {"fifty-one characters", Repeat(51, "a"), 0, NameCheck::TooLong},
      {"fifty-one Chinese characters", Repeat(51, "宏"), 0, NameCheck::TooLong},
      {"taken in another case", "ALPHA", 0, NameCheck::Taken},
      {"taken exactly", "默认宏", 0, NameCheck::Taken},
      {"its own name when renamed", "alpha", 2, NameCheck::Ok},
      {"another's name when renamed", "默认宏", 2, NameCheck::Taken},
      {"a prefix is not taken", "Alph", 0, NameCheck::Ok},
  };
  // Each case carries its name into the failure message, so a failing row says which case it was.
  for (const auto& c : cases) EXPECT_EQ(CheckName(c.text, macros, c.self), c.expected) << c.name;
}

TEST(MacroNames, CleanTrimsBlanksAndTurnsControlCharactersIntoBlanks) {
  const struct {
    const char* typed;
    const char* clean;
  } cases[] = {
      {"  a b  ", "a b"}, {"\xE3\x80\x80名字\xE3\x80\x80", "名字"}, {"a\tb\r\nc", "a b  c"},
      {" \t\n ", ""},     {"", ""},                                    {"\xE3\x80\x80", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanName(c.typed), c.clean) << c.typed;
}

TEST(MacroNames, UniqueNameCountsUpAndStaysWithinFiftyCharacters) {
  EXPECT_EQ(UniqueName("Beta", Named({"Alpha"})), "Beta");
  EXPECT_EQ(UniqueName("alpha", Named({"Alpha"})), "alpha (2)");
  EXPECT_EQ(UniqueName("Alpha", Named({"Alpha", "ALPHA (2)", "Alpha (3)"})), "Alpha (4)");
  // Cut by characters, never inside one.
  const std::string long50 = Repeat(50, "宏");
  const std::string unique = UniqueName(long50, Named({long50}));
  // Fifty characters plus " (2)" would make 54, so the base is cut to 46: 46 + 4 = 50, counted in
  // characters although each one is three bytes.
  EXPECT_EQ(unique, Repeat(46, "宏") + " (2)");
  EXPECT_EQ(CharCount(unique), 50u);
  // With no macros the name is free, so only the cut to 50 applies.
  EXPECT_EQ(UniqueName(Repeat(60, "a"), {}), Repeat(50, "a"));
  std::vector<std::string> many = {Repeat(50, "x")};
  for (int n = 2; n <= 9; ++n) many.push_back(Repeat(46, "x") + " (" + std::to_string(n) + ")");
  many.push_back(Repeat(45, "x") + " (10)");  // a longer number takes one more character
  // The bare name, (2) to (9) and (10) are all taken, so the count reaches 11, whose
  // five-character suffix leaves 45 for the base.
  EXPECT_EQ(UniqueName(Repeat(50, "x"), Named(many)), Repeat(45, "x") + " (11)");
}

TEST(MacroNames, CutNeverSplitsACharacter) {
  // "宏" is three bytes but one character, so a cut to 2 keeps it whole.
  EXPECT_EQ(CutToChars("a宏b", 2), "a宏");
  EXPECT_EQ(CutToChars("a宏b", 1), "a");
  EXPECT_EQ(CutToChars("宏", 5), "宏");
  EXPECT_EQ(CutToChars("", 0), "");
  // The emoji is four bytes and still counts as one character.
  EXPECT_EQ(CharCount("a宏😀"), 3u);
}

TEST(MacroNames, FileNameReplacesWhatAFileNameCannotHold) {
  EXPECT_EQ(FileNameFor("默认宏"), "默认宏.json");
  EXPECT_EQ(FileNameFor("a/b\\c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j.json");
  // The trailing dot and blank are dropped before ".json" is added.
  EXPECT_EQ(FileNameFor("end. "), "end.json");
  // A name of only dots leaves nothing, so "_" is used instead.
  EXPECT_EQ(FileNameFor("..."), "_.json");
}

}  // namespace
}  // namespace xs
