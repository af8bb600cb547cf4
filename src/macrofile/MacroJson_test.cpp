/*
 * Tests the macro file format through WriteMacroJson, ParseMacroJson and ReadMacroFile. Rows are
 * built in the store's text form by small builders, written to JSON, read back, and compared field
 * for field by ExpectSameMacro. Table-driven suites pin the exact text the writer makes, what else
 * the reader takes, and the exact message for each refused file or unwritable macro. Each bad file
 * is checked twice: once parsed from a string, and once read from disk both as given and behind
 * 70,000 blank lines, so the reported line must shift by that many. A last group covers the play
 * key and the schedule, which always read back switched off.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "macrofile/MacroFile.h"

namespace xs {
namespace {

// A row as the store reads it back: kind, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟.
StoredOperation Row(std::string kind, std::string x, std::string y, std::string p1, std::string p2, std::string p3,
                    std::string delay) {
  // The id is always 0 here because ExpectSameMacro requires every row read back from a file to
  // have id 0, so a file carries no id.
  return StoredOperation{0, std::move(kind), std::move(x), std::move(y), std::move(p1), std::move(p2), std::move(p3),
                         std::move(delay)};
}
// Each kind in the form the store gives for a row its editor made.
StoredOperation Move(std::string x, std::string y) { return Row("鼠标移动", x, y, "", "", "", "0"); }
// A click keeps its button in param1 and its action in param2; the coordinates stay "0" and param3
// stays empty, because that is how the editor stores the row.
StoredOperation Click(std::string button, std::string action) { return Row("鼠标点击", "0", "0", button, action, "", "0"); }
StoredOperation Delay(std::string ms) { return Row("延迟", "0", "0", "", "", "", ms); }
// Top goes into the x field and left into the y field. The unwritable case "place top not a
// number" confirms this, since its message names 坐标X for a bad top.
StoredOperation Place(std::string process, std::string top, std::string left) {
  return Row("窗口复位", top, left, process, "", "", "0");
}
// Unused key slots default to empty strings. The writer treats an empty slot and a "0" slot alike
// as no key, as the store-spellings cases show.
StoredOperation Keys(std::string k1, std::string k2 = "", std::string k3 = "") {
  return Row("键盘操作", "0", "0", k1, k2, k3, "0");
}
// The notch count lives in param1, as a signed number of notches.
StoredOperation Wheel(std::string notches) { return Row("鼠标滚轮", "0", "0", notches, "", "", "0"); }
StoredOperation Text(std::string text) { return Row("输入文本", "0", "0", std::move(text), "", "", "0"); }

// Compares field by field instead of comparing whole rows, so a failure names the field and the
// 1-based row number used in the reader's messages.
void ExpectSameMacro(const MacroDocument& got, const MacroDocument& want) {
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.settings, want.settings);
  // ASSERT stops here when the counts differ, so the loop below never indexes past the shorter
  // list.
  ASSERT_EQ(got.rows.size(), want.rows.size());
  for (size_t i = 0; i < want.rows.size(); ++i) {
    const StoredOperation& g = got.rows[i];
    const StoredOperation& w = want.rows[i];
    // Checks the id against 0 rather than against want's id, because a row read from a file never
    // keeps a store id.
    EXPECT_EQ(g.id, 0) << "row " << i + 1;
    EXPECT_EQ(g.kind, w.kind) << "row " << i + 1;
    EXPECT_EQ(g.x, w.x) << "row " << i + 1;
    EXPECT_EQ(g.y, w.y) << "row " << i + 1;
    EXPECT_EQ(g.param1, w.param1) << "row " << i + 1;
    EXPECT_EQ(g.param2, w.param2) << "row " << i + 1;
    EXPECT_EQ(g.param3, w.param3) << "row " << i + 1;
    EXPECT_EQ(g.delay, w.delay) << "row " << i + 1;
  }
}

// Uses EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that return
// void. On a failed read, value_or hands back an empty document, so the caller's comparison fails
// too instead of dereferencing an empty optional.
MacroDocument RoundTrip(const MacroDocument& macro) {
  std::string error;
  const std::string text = WriteMacroJson(macro, &error);
  EXPECT_FALSE(text.empty()) << error;
  MacroReadResult back = ParseMacroJson(text);
  EXPECT_TRUE(back.macro) << back.error << "\n" << text;
  return back.macro.value_or(MacroDocument{});
}

// A case's name as a test name: letters and digits kept, anything else an underscore.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  // gtest test names allow only letters, digits and underscores; for example "count mode" becomes
  // "count_mode".
  std::string n = info.param.name;
  // The cast to unsigned char is needed because isalnum on a negative char is undefined. The bytes
  // of a UTF-8 character such as 宏 are negative where char is signed; each of those bytes becomes
  // its own underscore.
  for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// Repeats the given string 50 times. Fifty("宏") is therefore 50 characters but 150 bytes, which
// checks that the name and process limits count characters, not bytes.
std::string Fifty(const char* ch) {
  std::string s;
  for (int i = 0; i < 50; ++i) s += ch;
  return s;
}

// ---- Round trips ----

TEST(MacroFileRoundTrip, EveryKindAndEveryValueComesBackFieldForField) {
  // The name includes a space, parentheses and CJK characters. The rows below cover both int32
  // ends for every numeric field.
  MacroDocument macro;
  macro.name = "我的宏 (2)";
  macro.rows = {
      Move("100", "200"),
      Move("-2147483648", "2147483647"),
      Move("0", "-1"),
      Click("左键", "单击"),
      Click("右键", "双击"),
      Click("中键", "按下"),
      Click("左键", "放开"),
      Delay("0"),
      Delay("500"),
      Delay("2147483647"),
      Keys("86"),
      Keys("17", "86"),
      Keys("17", "16", "65"),
      Keys("-5", "2147483647", "-2147483648"),
      Keys("256"),  // a code a pass sends as its low byte: kept as it is
      Place("game.exe", "200", "300"),
      Place("游戏 \"客户端\".exe", "-2147483648", "2147483647"),
      Place(Fifty("进"), "0", "-1"),
      Wheel("1"),
      Wheel("-100"),
      Wheel("100"),
      Text("a"),
      Text("你好，世界😀\n\"quoted\" \\ tab\t/"),
      Text(std::string(1000, 'x')),
      Row("键盘按下", "0", "0", "17", "", "", "0"),
      Row("键盘放开", "0", "0", "17", "", "", "0"),
      Row("键盘按下", "0", "0", "-2147483648", "", "", "0"),
      Row("键盘放开", "0", "0", "2147483647", "", "", "0"),
  };
  // Every row is written in the editor's own form, so each one must come back unchanged.
  ExpectSameMacro(RoundTrip(macro), macro);
}

// One settings variant, named for its generated test.
struct SettingsCase {
  const char* name;
  MacroSettings settings;
};

// A plain function pointer works because capture-less lambdas convert to it. Starting from the
// defaults lets each case list only the fields it changes.
MacroSettings With(void (*change)(MacroSettings&)) {
  MacroSettings s;
  change(s);
  return s;
}

// The numeric values sit on the edges of the ranges the reader enforces, so a round trip also
// proves the writer never emits a value the reader would refuse.
const SettingsCase kSettingsCases[] = {
    {"defaults", MacroSettings{}},
    {"count mode", With([](MacroSettings& s) { s.loop = false; s.count = 1; })},
    {"largest numbers", With([](MacroSettings& s) {
       // INT32_MAX is the top of every 32-bit range in the reader's settings messages, for example
       // "1到2147483647".
       s.loopIntervalMs = INT32_MAX;
       s.count = INT32_MAX;
       s.pauseAfterMoveClickMs = INT32_MAX;
       s.jitterMs = INT32_MAX;
       s.jitterPx = INT32_MAX;
     })},
    {"smallest numbers", With([](MacroSettings& s) {
       // These are the lowest values the reader accepts: an interval of 1, a pause of 0 and a
       // speed of 0.1. The refused files use 0, -1 and 0.05 just beyond them.
       s.loopIntervalMs = 1;
       s.pauseAfterMoveClickMs = 0;
       s.speed = 0.1;
     })},
    {"fastest", With([](MacroSettings& s) { s.speed = 10; })},
    {"odd speed", With([](MacroSettings& s) { s.speed = 1.0 / 3.0; })},
    {"jitter and stop", With([](MacroSettings& s) { s.jitterMs = 20; s.jitterPx = 3; s.stopOnMouseMove = true; })},
    {"seed zero", With([](MacroSettings& s) { s.seed = 0; })},
    {"seed largest", With([](MacroSettings& s) { s.seed = UINT64_MAX; })},
    {"recorded macro", With([](MacroSettings& s) { s.pauseAfterMoveClickMs = 0; s.loop = false; s.count = 3; })},
};

// Parameterised fixture: each kSettingsCases entry becomes one test.
class MacroFileSettingsTable : public ::testing::TestWithParam<SettingsCase> {};

// One row is added so the rows array is not empty; the settings are the only thing varied.
TEST_P(MacroFileSettingsTable, SettingsComeBackAsWritten) {
  MacroDocument macro;
  macro.name = "设置";
  macro.settings = GetParam().settings;
  macro.rows = {Delay("1")};
  ExpectSameMacro(RoundTrip(macro), macro);
}

// CaseName turns each case's name into the generated test's suffix.
INSTANTIATE_TEST_SUITE_P(Cases, MacroFileSettingsTable, ::testing::ValuesIn(kSettingsCases), CaseName<SettingsCase>);

// The emoji is outside the Basic Multilingual Plane, and the quote and backslash must be escaped
// on write and unescaped on read.
TEST(MacroFileRoundTrip, NamesUpToFiftyCharactersOfAnyScript) {
  for (const std::string& name : {std::string("a"), Fifty("宏"), Fifty("x"), std::string("😀 emoji, \"quotes\" \\ and /")}) {
    MacroDocument macro;
    macro.name = name;
    ExpectSameMacro(RoundTrip(macro), macro);
  }
}

// The store's other spellings of a row come back in the form its editors make; a pass plays
// both alike.
TEST(MacroFileRoundTrip, StoreSpellingsComeBackInTheEditorsForm) {
  // Each case pairs a stored spelling with the editor's spelling that should come back for it.
  struct Case {
    const char* name;
    StoredOperation stored, back;
  } const cases[] = {
      {"key 0 in the second place is no key", Keys("17", "0", "0"), Keys("17")},
      {"empty second key, third given", Keys("17", "", "86"), Keys("17", "86")},
      {"zero second key, third given", Keys("17", "0", "86"), Keys("17", "86")},
      {"first key 0 with a second", Keys("0", "65"), Keys("65")},
      {"full-width and padded codes", Keys("８６", "+17", "007"), Keys("86", "17", "7")},
      {"negative delay waits no time", Delay("-5"), Delay("0")},
      {"fields a kind does not use", Row("鼠标点击", "5", "6", "右键", "双击", "x", "9"), Click("右键", "双击")},
      {"move's unused fields", Row("鼠标移动", "1", "2", "左键", "0", "0", "7"), Move("1", "2")},
  };
  // One row per document, so a failure points to a single spelling, and SCOPED_TRACE adds the case
  // name to it.
  for (const Case& c : cases) {
    MacroDocument macro;
    macro.name = "m";
    macro.rows = {c.stored};
    // The copy keeps the name and settings; only the expected rows change.
    MacroDocument want = macro;
    want.rows = {c.back};
    SCOPED_TRACE(c.name);
    ExpectSameMacro(RoundTrip(macro), want);
  }
}

// The exact text, which docs/macro-format.md shows as its example.
TEST(MacroFileWrite, WritesOneRowPerLineWithStableKeys) {
  // With pause set to 0, the expected text differs from the default settings in exactly that
  // value.
  MacroDocument macro;
  macro.name = "登录";
  macro.settings.pauseAfterMoveClickMs = 0;
  macro.rows = {Move("640", "360"), Click("左键", "双击"), Delay("1500"), Keys("17", "86"), Wheel("-3")};
  // Settings are written in a fixed key order, one per line, with speed always carrying a decimal
  // point (1.0). Seed is left out while unset, and each row takes one line with only the keys its
  // kind uses. Keys("17", "86") becomes a codes array of two entries.
  EXPECT_EQ(WriteMacroJson(macro),
            "{\n"
            "  \"format\": \"xingsuo-macro\",\n"
            "  \"version\": 1,\n"
            "  \"name\": \"登录\",\n"
            "  \"settings\": {\n"
            "    \"loopIntervalMs\": 20001,\n"
            "    \"mode\": \"loop\",\n"
            "    \"count\": 10,\n"
            "    \"pauseAfterMoveClickMs\": 0,\n"
            "    \"speed\": 1.0,\n"
            "    \"jitterMs\": 0,\n"
            "    \"jitterPx\": 0,\n"
            "    \"stopOnMouseMove\": false\n"
            "  },\n"
            "  \"rows\": [\n"
            "    {\"kind\": \"move\", \"x\": 640, \"y\": 360},\n"
            "    {\"kind\": \"click\", \"button\": \"left\", \"action\": \"double\"},\n"
            "    {\"kind\": \"delay\", \"ms\": 1500},\n"
            "    {\"kind\": \"keys\", \"codes\": [17, 86]},\n"
            "    {\"kind\": \"wheel\", \"notches\": -3}\n"
            "  ]\n"
            "}\n");
  // With no rows and a seed set, seed follows stopOnMouseMove as the last setting, and the rows
  // array is written as [] on one line.
  macro.rows.clear();
  macro.settings.seed = 42;
  const std::string empty = WriteMacroJson(macro);
  EXPECT_NE(empty.find("    \"stopOnMouseMove\": false,\n    \"seed\": 42\n  },\n  \"rows\": []\n}\n"), std::string::npos)
      << empty;
}

// ---- What the reader takes beyond what the writer makes ----

TEST(MacroFileRead, MissingSettingsTakeTheFirstMacrosDefaults) {
  // A file with no settings object gets MacroSettings{}, and the lines below spell out what those
  // defaults are.
  const auto none = ParseMacroJson(R"({"format": "xingsuo-macro", "version": 1, "name": "a", "rows": []})");
  ASSERT_TRUE(none.macro) << none.error;
  EXPECT_EQ(none.macro->settings, MacroSettings{});
  EXPECT_EQ(none.macro->settings.loopIntervalMs, 20001);
  EXPECT_TRUE(none.macro->settings.loop);
  EXPECT_EQ(none.macro->settings.count, 10);
  EXPECT_EQ(none.macro->settings.pauseAfterMoveClickMs, 500);
  EXPECT_EQ(none.macro->settings.speed, 1.0);
  EXPECT_FALSE(none.macro->settings.seed);

  // Keys may come in any order. A partial settings object fills the rest from the defaults, and
  // mode "count" turns loop off.
  const auto some = ParseMacroJson(
      R"({"rows": [], "settings": {"count": 3, "mode": "count"}, "name": "a", "version": 1, "format": "xingsuo-macro"})");
  ASSERT_TRUE(some.macro) << some.error;
  MacroSettings want;
  want.loop = false;
  want.count = 3;
  EXPECT_EQ(some.macro->settings, want);
}

TEST(MacroFileRead, TakesAByteOrderMarkWindowsLineEndsAndAnyKeyOrder) {
  // A UTF-8 byte order mark, CRLF line ends, reordered keys and an empty settings object are all
  // accepted.
  const auto r = ParseMacroJson(
      "\xEF\xBB\xBF{\r\n\"rows\": [{\"y\": 2, \"x\": 1, \"kind\": \"move\"}],\r\n\"name\": \"BOM\",\r\n"
      "\"version\": 1, \"format\": \"xingsuo-macro\", \"settings\": {}}\r\n");
  ASSERT_TRUE(r.macro) << r.error;
  EXPECT_EQ(r.macro->name, "BOM");
  // Aggregate order is name, settings, rows.
  ExpectSameMacro(*r.macro, MacroDocument{"BOM", MacroSettings(), {Move("1", "2")}});
  // Speed may be written as a whole number, as a hand-made file would.
  const auto speed = ParseMacroJson(
      R"({"format": "xingsuo-macro", "version": 1, "name": "a", "settings": {"speed": 2}, "rows": []})");
  ASSERT_TRUE(speed.macro) << speed.error;
  EXPECT_EQ(speed.macro->settings.speed, 2.0);
}

TEST(MacroFileWrite, AMacroRightAtBothLimitsIsWritten) {
  // MacroLimits takes the byte limit first and the row limit second, as the other tables use it.
  const MacroDocument macro{"m", MacroSettings(), {Delay("1"), Delay("2")}};
  const std::string text = WriteMacroJson(macro);
  std::string error;
  // A limit equal to the exact size and row count still passes, so both limits include their
  // bound.
  EXPECT_EQ(WriteMacroJson(macro, &error, MacroLimits{text.size(), 2}), text) << error;
}

TEST(MacroFileRead, AFileRightAtBothLimitsIsRead) {
  const std::string three = R"({"format": "xingsuo-macro", "version": 1, "name": "a", "rows": [)"
                            R"({"kind": "delay", "ms": 1}, {"kind": "delay", "ms": 2}, {"kind": "delay", "ms": 3}]})";
  // The reader's limits include their bound too: exactly the file's byte size and exactly three
  // rows.
  const auto ok = ParseMacroJson(three, MacroLimits{three.size(), 3});
  ASSERT_TRUE(ok.macro) << ok.error;
  EXPECT_EQ(ok.macro->rows.size(), 3u);
}

// ---- Files that are refused, each with its message ----

std::string WithRows(const std::string& rows) {
  // The fixed prefix before the rows is what puts the column numbers in the rows cases where they
  // are. For example, WithRows("") is 71 bytes but 67 characters, so a following " {}" puts its
  // brace at column 69.
  return R"({"format": "xingsuo-macro", "version": 1, "name": "测试", "rows": [)" + rows + "]}";
}
std::string WithSettings(const std::string& settings) {
  // A settings-only file; the settings text is spliced in raw, so a bad value reaches the reader
  // unchanged.
  return R"({"format": "xingsuo-macro", "version": 1, "name": "测试", "settings": {)" + settings + R"(}, "rows": []})";
}
std::string WithTop(const std::string& fields) {
  // Gives format and version but leaves every other top-level key to the case.
  return R"({"format": "xingsuo-macro", "version": 1, )" + fields + "}";
}

// Each case has its text, the exact message, and limits that default to MacroLimits{}.
struct BadFileCase {
  const char* name;
  std::string text;
  std::string message;
  MacroLimits limits = {};
};

// A start spread over lines, so positions in later lines test the line count as well as the
// column.
const std::string kLine = "{\n  \"format\": \"xingsuo-macro\",\n";

// Columns count characters: in "{\"name\": \"宏宏宏\", x}" the x is character 17, though it is byte
// 23. The last entries show the order in which faults are reported: JSON syntax first, then the
// format check, then rows in order. An out-of-range value is quoted as JSON, and a long one is cut
// to 39 characters plus an ellipsis.
const BadFileCase kBadFiles[] = {
    // Not JSON, with where.
    {"empty", "", "文件是空的，不是宏文件"},
    {"only white space and a mark", "\xEF\xBB\xBF \r\n\t", "文件是空的，不是宏文件"},
    {"missing comma", kLine + "  \"version\": 1\n  \"name\": \"宏\"\n}", "文件不是有效的JSON：第4行第8列有语法错误"},
    {"columns count characters", "{\"name\": \"宏宏宏\", x}", "文件不是有效的JSON：第1行第17列有语法错误"},
    {"trailing comma", WithRows(R"({"kind": "delay", "ms": 1},)"), "文件不是有效的JSON：第1行第93列有语法错误"},
    {"text after the object", WithRows("") + " {}", "文件不是有效的JSON：第1行第69列有语法错误"},
    {"cut short", kLine + "  \"version\": 1,\n  \"rows\": [", "文件不完整：在第4行第12列意外结束"},
    {"cut inside a string", "{\"name\": \"宏", "文件不完整：在第1行第12列意外结束"},
    {"not UTF-8 (GBK)", kLine + "  \"name\": \"\xBA\xEA\"\n}", "文件不是UTF-8编码：第3行第12列有无效的字符"},
    {"UTF-16 with its mark", "\xFF\xFE{\0}\0", "文件不是UTF-8编码：第1行第1列有无效的字符"},
    {"GBK outside quotes", "{\"name\": \xBA\xEA}", "文件不是UTF-8编码：第1行第10列有无效的字符"},
    {"Chinese outside quotes is no encoding fault", "{\"name\": 宏}", "文件不是有效的JSON：第1行第10列有语法错误"},
    {"number beyond a double", WithSettings(R"("speed": 1e999)"), "文件第1行第83列的数值太大"},
    {"too deep", WithRows(std::string(100, '[') + std::string(100, ']')), "文件的嵌套层次太深，不是宏文件"},
    // Not a macro file, or not one for this program.
    {"a list", "[1, 2]", "不是宏文件：文件内容应是一个JSON对象"},
    {"a string", "\"xingsuo-macro\"", "不是宏文件：文件内容应是一个JSON对象"},
    {"no format", R"({"version": 1, "name": "a", "rows": []})", "不是宏文件：缺少“format”（应为\"xingsuo-macro\"）"},
    {"other format", R"({"format": "other", "version": 1, "name": "a", "rows": []})",
     "不是宏文件：“format”是\"other\"，应为\"xingsuo-macro\""},
    {"format not text", R"({"format": 1, "version": 1})", "不是宏文件：“format”是1，应为\"xingsuo-macro\""},
    {"foreign file with rows of its own", R"({"rows": [{"id": 7}], "format": "sheet"})",
     "不是宏文件：“format”是\"sheet\"，应为\"xingsuo-macro\""},
    {"no version", R"({"format": "xingsuo-macro", "name": "a", "rows": []})", "宏文件缺少“version”"},
    {"newer version", R"({"format": "xingsuo-macro", "version": 2, "name": "a", "rows": []})",
     "宏文件的版本是2，这个版本的星梭只能读取版本1的宏文件，请升级星梭后再导入"},
    {"newer version with unknown kinds", R"({"format": "xingsuo-macro", "version": 3, "rows": [{"kind": "fly"}]})",
     "宏文件的版本是3，这个版本的星梭只能读取版本1的宏文件，请升级星梭后再导入"},
    {"version zero", R"({"format": "xingsuo-macro", "version": 0})", "宏文件的“version”必须是整数1，而不是0"},
    {"version as text", R"({"format": "xingsuo-macro", "version": "1"})", "宏文件的“version”必须是整数1，而不是\"1\""},
    {"version as fraction", R"({"format": "xingsuo-macro", "version": 1.0})", "宏文件的“version”必须是整数1，而不是1.0"},
    // The top level.
    {"no name", WithTop(R"("rows": [])"), "宏文件缺少“name”"},
    {"name not text", WithTop(R"("name": 5, "rows": [])"), "宏文件的“name”必须是文本，而不是5"},
    {"empty name", WithTop(R"("name": "", "rows": [])"), "宏名称不能为空"},
    {"name of 51 characters", WithTop(R"("name": ")" + Fifty("宏") + R"(宏", "rows": [])"),
     "宏名称不能超过50个字符（现有51个）"},
    {"name with a line break", WithTop(R"("name": "a\nb", "rows": [])"), "宏名称不能包含换行等控制字符"},
    {"name with NUL", WithTop(R"("name": "a\u0000", "rows": [])"), "宏名称不能包含换行等控制字符"},
    {"no rows", WithTop(R"("name": "a")"), "宏文件缺少“rows”"},
    {"rows not a list", WithTop(R"("name": "a", "rows": {"kind": "move"})"),
     "宏文件的“rows”必须是操作的列表，而不是{\"kind\":\"move\"}"},
    {"unknown key", WithTop(R"("name": "a", "rows": [], "comment": "hi")"), "宏文件有未知的键“comment”"},
    {"key given twice", WithTop(R"("name": "a", "name": "b", "rows": [])"), "宏文件的“name”出现了不止一次"},
    // Settings.
    {"settings not an object", WithTop(R"("name": "a", "settings": [], "rows": [])"),
     "宏文件的“settings”必须是JSON对象，而不是[]"},
    {"interval zero", WithSettings(R"("loopIntervalMs": 0)"),
     "宏文件的设置（settings）的“loopIntervalMs”必须是1到2147483647之间的整数，而不是0"},
    {"interval beyond 32 bits", WithSettings(R"("loopIntervalMs": 2147483648)"),
     "宏文件的设置（settings）的“loopIntervalMs”必须是1到2147483647之间的整数，而不是2147483648"},
    {"interval as fraction", WithSettings(R"("loopIntervalMs": 1000.5)"),
     "宏文件的设置（settings）的“loopIntervalMs”必须是1到2147483647之间的整数，而不是1000.5"},
    {"count negative", WithSettings(R"("count": -1)"),
     "宏文件的设置（settings）的“count”必须是1到2147483647之间的整数，而不是-1"},
    {"count as text", WithSettings(R"("count": "5")"),
     "宏文件的设置（settings）的“count”必须是1到2147483647之间的整数，而不是\"5\""},
    {"mode unknown", WithSettings(R"("mode": "forever")"),
     "宏文件的设置（settings）的“mode”必须是\"loop\"或\"count\"，而不是\"forever\""},
    {"pause negative", WithSettings(R"("pauseAfterMoveClickMs": -1)"),
     "宏文件的设置（settings）的“pauseAfterMoveClickMs”必须是0到2147483647之间的整数，而不是-1"},
    {"speed too slow", WithSettings(R"("speed": 0.05)"),
     "宏文件的设置（settings）的“speed”必须是0.1到10之间的数，而不是0.05"},
    {"speed too fast", WithSettings(R"("speed": 10.5)"),
     "宏文件的设置（settings）的“speed”必须是0.1到10之间的数，而不是10.5"},
    {"speed as text", WithSettings(R"("speed": "fast")"),
     "宏文件的设置（settings）的“speed”必须是0.1到10之间的数，而不是\"fast\""},
    {"jitter negative", WithSettings(R"("jitterMs": -3)"),
     "宏文件的设置（settings）的“jitterMs”必须是0到2147483647之间的整数，而不是-3"},
    {"jitter as fraction", WithSettings(R"("jitterPx": 1.5)"),
     "宏文件的设置（settings）的“jitterPx”必须是0到2147483647之间的整数，而不是1.5"},
    {"stop flag as number", WithSettings(R"("stopOnMouseMove": 1)"),
     "宏文件的设置（settings）的“stopOnMouseMove”必须是true或false，而不是1"},
    {"seed negative", WithSettings(R"("seed": -1)"),
     "宏文件的设置（settings）的“seed”必须是0到18446744073709551615之间的整数，而不是-1"},
    {"seed beyond 64 bits", WithSettings(R"("seed": 18446744073709551616)"),
     "宏文件的设置（settings）的“seed”必须是0到18446744073709551615之间的整数，而不是1.8446744073709552e+19"},
    {"misspelt setting", WithSettings(R"("loopIntervalMS": 5)"), "宏文件的设置（settings）有未知的键“loopIntervalMS”"},
    {"setting given twice", WithSettings(R"("count": 5, "count": 6)"), "宏文件的设置（settings）的“count”出现了不止一次"},
    // Rows, counted from 1.
    {"row not an object", WithRows("5"), "第1条操作必须是JSON对象，而不是5"},
    {"row as a list", WithRows(R"({"kind": "delay", "ms": 1}, ["move", 1, 2])"),
     "第2条操作必须是JSON对象，而不是[\"move\",1,2]"},
    {"no kind", WithRows(R"({"x": 1, "y": 2})"), "第1条操作缺少“kind”"},
    {"kind not text", WithRows(R"({"kind": 1})"), "第1条操作的“kind”必须是文本，而不是1"},
    {"unknown kind in the third row",
     WithRows(R"({"kind": "delay", "ms": 1}, {"kind": "delay", "ms": 2}, {"kind": "scroll", "notches": 3})"),
     "第3条操作的类型\"scroll\"无法识别（这个版本的星梭认识move、click、delay、keys、wheel、place、text、keyDown、keyUp、waitWindow、waitColor、waitImage、jump、call），请升级星梭后再导入"},
    {"long unknown kind cut short", WithRows(R"({"kind": ")" + std::string(100, 'k') + R"("})"),
     "第1条操作的类型\"" + std::string(39, 'k') + "…无法识别（这个版本的星梭认识move、click、delay、keys、wheel、place、text、keyDown、keyUp、waitWindow、waitColor、waitImage、jump、call），请升级星梭后再导入"},
    {"kind in another case", WithRows(R"({"kind": "Move", "x": 1, "y": 2})"),
     "第1条操作的类型\"Move\"无法识别（这个版本的星梭认识move、click、delay、keys、wheel、place、text、keyDown、keyUp、waitWindow、waitColor、waitImage、jump、call），请升级星梭后再导入"},
    {"move without y", WithRows(R"({"kind": "move", "x": 1})"), "第1条操作缺少“y”"},
    {"move x beyond 32 bits", WithRows(R"({"kind": "move", "x": 2147483648, "y": 0})"),
     "第1条操作的“x”必须是-2147483648到2147483647之间的整数，而不是2147483648"},
    {"move y below 32 bits", WithRows(R"({"kind": "move", "x": 0, "y": -2147483649})"),
     "第1条操作的“y”必须是-2147483648到2147483647之间的整数，而不是-2147483649"},
    {"move x as text", WithRows(R"({"kind": "move", "x": "100", "y": 0})"),
     "第1条操作的“x”必须是-2147483648到2147483647之间的整数，而不是\"100\""},
    {"move x null", WithRows(R"({"kind": "move", "x": null, "y": 0})"),
     "第1条操作的“x”必须是-2147483648到2147483647之间的整数，而不是null"},
    {"click button in Chinese", WithRows(R"({"kind": "click", "button": "左键", "action": "click"})"),
     "第1条操作的“button”必须是\"left\"、\"right\"或\"middle\"，而不是\"左键\""},
    {"click action unknown", WithRows(R"({"kind": "click", "button": "left", "action": "triple"})"),
     "第1条操作的“action”必须是\"click\"、\"double\"、\"down\"或\"up\"，而不是\"triple\""},
    {"click without action", WithRows(R"({"kind": "click", "button": "left"})"), "第1条操作缺少“action”"},
    {"delay negative", WithRows(R"({"kind": "delay", "ms": -1})"),
     "第1条操作的“ms”必须是0到2147483647之间的整数，而不是-1"},
    {"delay missing", WithRows(R"({"kind": "delay"})"), "第1条操作缺少“ms”"},
    {"keys without codes", WithRows(R"({"kind": "keys"})"), "第1条操作缺少“codes”"},
    {"place without process", WithRows(R"({"kind": "place", "top": 1, "left": 2})"), "第1条操作缺少“process”"},
    {"place empty process", WithRows(R"({"kind": "place", "process": "", "top": 1, "left": 2})"),
     "第1条操作的“process”必须是1到50个字符的进程名，而不是\"\""},
    {"place process too long", WithRows(R"({"kind": "place", "process": ")" + Fifty("a") + R"(a", "top": 1, "left": 2})"),
     "第1条操作的“process”必须是1到50个字符的进程名，而不是\"" + std::string(39, 'a') + "…"},
    {"place top as text", WithRows(R"({"kind": "place", "process": "a.exe", "top": "1", "left": 2})"),
     "第1条操作的“top”必须是-2147483648到2147483647之间的整数，而不是\"1\""},
    {"place without left", WithRows(R"({"kind": "place", "process": "a.exe", "top": 1})"), "第1条操作缺少“left”"},
    {"text empty", WithRows(R"({"kind": "text", "text": ""})"), "第1条操作的“text”必须是1到1000个字符的文本，而不是\"\""},
    {"text past 1000 characters", WithRows(R"({"kind": "text", "text": ")" + std::string(1001, 'x') + R"("})"),
     "第1条操作的“text”必须是1到1000个字符的文本，而不是\"" + std::string(39, 'x') + "…"},
    {"text as a number", WithRows(R"({"kind": "text", "text": 5})"), "第1条操作的“text”必须是文本，而不是5"},
    {"wheel without notches", WithRows(R"({"kind": "wheel"})"), "第1条操作缺少“notches”"},
    {"keyDown without code", WithRows(R"({"kind": "keyDown"})"), "第1条操作缺少“code”"},
    {"keyUp of code 0", WithRows(R"({"kind": "keyUp", "code": 0})"),
     "第1条操作的“code”必须是不为0的整数（-2147483648到2147483647），而不是0"},
    {"keyDown code as text", WithRows(R"({"kind": "keyDown", "code": "17"})"),
     "第1条操作的“code”必须是不为0的整数（-2147483648到2147483647），而不是\"17\""},
    {"keyDown code past 32 bits", WithRows(R"({"kind": "keyDown", "code": 2147483648})"),
     "第1条操作的“code”必须是不为0的整数（-2147483648到2147483647），而不是2147483648"},
    {"keyDown with a list of codes", WithRows(R"({"kind": "keyDown", "codes": [17]})"), "第1条操作缺少“code”"},
    {"keyUp with a second field", WithRows(R"({"kind": "keyUp", "code": 17, "codes": [16]})"),
     "第1条操作有未知的键“codes”"},
    {"wheel of 0 notches", WithRows(R"({"kind": "wheel", "notches": 0})"),
     "第1条操作的“notches”必须是-100到100之间、不为0的整数，而不是0"},
    {"wheel past 100 notches", WithRows(R"({"kind": "wheel", "notches": -101})"),
     "第1条操作的“notches”必须是-100到100之间、不为0的整数，而不是-101"},
    {"wheel notches as text", WithRows(R"({"kind": "wheel", "notches": "3"})"),
     "第1条操作的“notches”必须是-100到100之间、不为0的整数，而不是\"3\""},
    {"keys codes empty", WithRows(R"({"kind": "keys", "codes": []})"),
     "第1条操作的“codes”必须是1到3个按键代码的列表，而不是[]"},
    {"keys four codes", WithRows(R"({"kind": "keys", "codes": [17, 16, 18, 65]})"),
     "第1条操作的“codes”必须是1到3个按键代码的列表，而不是[17,16,18,65]"},
    {"keys code not a list", WithRows(R"({"kind": "keys", "codes": 86})"),
     "第1条操作的“codes”必须是1到3个按键代码的列表，而不是86"},
    {"keys code zero", WithRows(R"({"kind": "keys", "codes": [17, 0]})"),
     "第1条操作的“codes”中第2个按键代码必须是不为0的整数（-2147483648到2147483647），而不是0"},
    {"keys code as text", WithRows(R"({"kind": "keys", "codes": ["V"]})"),
     "第1条操作的“codes”中第1个按键代码必须是不为0的整数（-2147483648到2147483647），而不是\"V\""},
    {"keys code beyond 32 bits", WithRows(R"({"kind": "keys", "codes": [17, 86, 4294967382]})"),
     "第1条操作的“codes”中第3个按键代码必须是不为0的整数（-2147483648到2147483647），而不是4294967382"},
    {"row with an unknown key", WithRows(R"({"kind": "delay", "ms": 1, "note": "x"})"), "第1条操作有未知的键“note”"},
    {"key of another kind", WithRows(R"({"kind": "delay", "ms": 1, "x": 5})"), "第1条操作有未知的键“x”"},
    {"row key given twice", WithRows(R"({"kind": "move", "x": 1, "y": 2}, {"kind": "move", "x": 1, "x": 2, "y": 3})"),
     "第2条操作的“x”出现了不止一次"},
    {"first fault wins", WithRows(R"({"kind": "move"}, {"kind": "fly"})"), "第1条操作缺少“x”"},
    // Limits.
    {"too many rows", WithRows(R"({"kind": "delay", "ms": 1}, {"kind": "delay", "ms": 1}, {"kind": "delay", "ms": 1})"),
     "宏文件的操作超过了2条的上限", MacroLimits{1 << 20, 2}},
    {"too large", WithRows(""), "文件太大（71字节），宏文件最大为70字节", MacroLimits{70, 10}},
    // Which fault is told when there are several: whether it is a macro file at all comes first.
    {"syntax error after a bad row", WithRows(R"({"kind": "fly"}, })"), "文件不是有效的JSON：第1行第83列有语法错误"},
    {"format after bad rows", R"({"rows": [{"kind": "fly"}], "format": "other"})",
     "不是宏文件：“format”是\"other\"，应为\"xingsuo-macro\""},
};

// Parameterised over kBadFiles; both tests below run for every case.
class MacroFileBadFiles : public ::testing::TestWithParam<BadFileCase> {};

// Every case must give no macro at all and exactly the expected message.
TEST_P(MacroFileBadFiles, AreRefusedWholeWithAMessageThatSaysWhatAndWhere) {
  const BadFileCase& c = GetParam();
  const MacroReadResult r = ParseMacroJson(c.text, c.limits);
  EXPECT_FALSE(r.macro) << c.text;
  EXPECT_EQ(r.error, c.message) << c.text;
}

// A file is read a chunk at a time, never whole: the same fault, told at the same place. The text
// is padded past one chunk where that keeps its meaning, so a place is also found in a later chunk.
TEST_P(MacroFileBadFiles, AreRefusedTheSameWayFromAFile) {
  const BadFileCase& c = GetParam();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("xs-badfile-" + std::to_string(std::random_device{}()) + ".json");
  // The unpadded pass reads the text as it stands; the padded pass moves it past the first chunk.
  for (const bool padded : {false, true}) {
    std::string text = c.text;
    std::string message = c.message;
    if (padded) {
      // 70,000 blank lines before the text move every line number on by as many.
      const bool bom = text.starts_with("\xEF\xBB\xBF");
      // Cases given a byte limit under 1 MiB are skipped because the added 70,000 bytes could trip
      // the size check instead. Messages without a position are skipped too, and so is a leading
      // mark, because the mark only counts as one at the very start of the file.
      if (c.limits.maxBytes < (1u << 20) || message.find("第") == std::string::npos || bom) continue;
      const size_t lines = 70000;
      text = std::string(lines, '\n') + text;
      // Replaces only the first line number. For example, "第4行第8列" becomes "第70004行第8列".
      const size_t at = message.find("第") + std::string("第").size();
      const size_t end = message.find("行", at);
      // Row messages such as "第1条操作…" contain 第 but no 行, so they have no file line to move and
      // padding is skipped.
      if (end == std::string::npos) continue;
      message.replace(at, end - at, std::to_string(std::stoul(message.substr(at, end - at)) + lines));
    }
    { std::ofstream(path, std::ios::binary) << text; }
    // The same limits go to the file reader, so the size and row-count cases are judged the same
    // way they are from a string.
    const MacroReadResult r = ReadMacroFile(path.string(), c.limits);
    EXPECT_FALSE(r.macro) << (padded ? "padded " : "") << c.text;
    EXPECT_EQ(r.error, message) << (padded ? "padded " : "") << c.text;
  }
  // Runs once after both passes, which reuse the same path.
  std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Cases, MacroFileBadFiles, ::testing::ValuesIn(kBadFiles), CaseName<BadFileCase>);

// ---- Macros the writer refuses: what it writes must read back ----

struct UnwritableCase {
  const char* name;
  MacroDocument macro;
  std::string message;
  MacroLimits limits = {};
};

// Name is last and defaults to "m", so most cases list only rows or settings.
MacroDocument Macro(std::vector<StoredOperation> rows, MacroSettings settings = {}, std::string name = "m") {
  return MacroDocument{std::move(name), settings, std::move(rows)};
}

// Writer messages name the store's own columns (坐标X, 参数一, 延迟) and the 1-based row, because those
// are what the user sees in the editor. The size case refuses a 317-byte text against a 300-byte
// limit, so the writer measures the whole text it would produce before returning any of it.
const UnwritableCase kUnwritable[] = {
    {"unknown store kind", Macro({Delay("1"), Row("滚轮", "0", "0", "", "", "", "0")}),
     "无法导出：第2条操作的类型“滚轮”无法写入宏文件"},
    {"button the file has no name for", Macro({Click("上键", "单击")}), "无法导出：第1条操作的参数一“上键”不是左键、右键或中键"},
    {"empty action", Macro({Click("左键", "")}), "无法导出：第1条操作的参数二“”不是单击、双击、按下或放开"},
    {"move x not a number", Macro({Move("abc", "1")}), "无法导出：第1条操作的坐标X“abc”不是整数"},
    {"delay empty", Macro({Delay("")}), "无法导出：第1条操作的延迟“”不是整数"},
    {"key code not a number", Macro({Keys("17", "V")}), "无法导出：第1条操作的参数二“V”不是整数"},
    {"no key at all", Macro({Keys("0", "", "0")}), "无法导出：第1条操作没有按键代码（参数一到参数三都为空或0）"},
    {"key down of no key", Macro({Row("键盘按下", "0", "0", "0", "", "", "0")}),
     "无法导出：第1条操作没有按键代码（参数一到参数三都为空或0）"},
    {"key up code not a number", Macro({Row("键盘放开", "0", "0", "", "", "", "0")}),
     "无法导出：第1条操作的参数一“”不是整数"},
    {"place without process", Macro({Place("", "1", "2")}), "无法导出：第1条操作的参数一“”不是1到50个字符的进程名"},
    {"place top not a number", Macro({Place("a.exe", "x", "2")}), "无法导出：第1条操作的坐标X“x”不是整数"},
    {"text empty", Macro({Delay("1"), Row("输入文本", "0", "0", "", "", "", "0")}),
     "无法导出：第2条操作（输入文本）的参数一是空的，没有要输入的文本"},
    {"text not UTF-8", Macro({Delay("1"), Row("输入文本", "0", "0", "a\xFF", "", "", "0")}),
     "无法导出：第2条操作的参数一不是有效的UTF-8文本"},
    {"empty name", Macro({}, {}, ""), "无法导出：宏名称不能为空"},
    {"long name", Macro({}, {}, Fifty("名") + "名"), "无法导出：宏名称不能超过50个字符（现有51个）"},
    {"name not UTF-8", Macro({}, {}, "\xBA\xEA"), "无法导出：宏名称不是有效的UTF-8文本"},
    {"interval zero", Macro({}, With([](MacroSettings& s) { s.loopIntervalMs = 0; })),
     "无法导出：宏的设置（settings）的“loopIntervalMs”必须是1到2147483647之间的整数，而不是0"},
    {"count zero", Macro({}, With([](MacroSettings& s) { s.count = 0; })),
     "无法导出：宏的设置（settings）的“count”必须是1到2147483647之间的整数，而不是0"},
    {"speed not a number", Macro({}, With([](MacroSettings& s) { s.speed = std::nan(""); })),
     "无法导出：宏的设置（settings）的“speed”必须是0.1到10之间的数，而不是null"},
    {"jitter negative", Macro({}, With([](MacroSettings& s) { s.jitterPx = -1; })),
     "无法导出：宏的设置（settings）的“jitterPx”必须是0到2147483647之间的整数，而不是-1"},
    // An import would refuse these.
    {"more rows than a file may hold", Macro({Delay("1"), Delay("2"), Delay("3")}), "无法导出：宏有3条操作，超过了宏文件2条的上限",
     MacroLimits{1 << 20, 2}},
    {"more bytes than a file may hold", Macro({Delay("1")}), "无法导出：宏文件会有317字节，超过了宏文件300字节的上限",
     MacroLimits{300, 10}},
};

class MacroFileUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

// A refusal returns an empty string and fills error; nothing partial is written.
TEST_P(MacroFileUnwritable, IsRefusedWithTheRowOrSettingNamed) {
  const UnwritableCase& c = GetParam();
  std::string error;
  EXPECT_EQ(WriteMacroJson(c.macro, &error, c.limits), "");
  EXPECT_EQ(error, c.message);
}

// CaseName turns each kUnwritable entry's name into the generated test's suffix.
INSTANTIATE_TEST_SUITE_P(Cases, MacroFileUnwritable, ::testing::ValuesIn(kUnwritable), CaseName<UnwritableCase>);

}  // namespace
}  // namespace xs

namespace xs {
namespace {

// The play key and the timed start: written as the issue of the format says, read back with the
// schedule always switched off (a file never starts anything by itself).
TEST(MacroFilePlayKeyAndSchedule, ComeBackWithTheScheduleSwitchedOff) {
  // Each case fixes the play key, its modifier bits, a schedule, and the text expected in the
  // file.
  struct Case {
    const char* name;
    int key, modifiers;
    MacroSchedule schedule;
    const char* hotKeyText;   // "" when no key is written
    const char* scheduleText;  // "" when no schedule is written
  };
  // The modifiers are always written in the order Ctrl, Alt, Shift, whatever order the bits were
  // set in. An EveryMinutes schedule is written as a number, while the daily and once forms are
  // strings.
  const Case cases[] = {
      {"chord and once", 0x78, 2 | 1, {ScheduleKind::Once, "2026-12-24 08:00:00", true}, R"("hotKey": "Ctrl+Shift+F9")",
       R"("schedule": {"once":"2026-12-24 08:00:00"})"},
      {"all three modifiers in order", 'P', 1 | 2 | 4, {ScheduleKind::Daily, "08:00:00", false},
       R"("hotKey": "Ctrl+Alt+Shift+P")", R"("schedule": {"daily":"08:00:00"})"},
      {"a key alone, every 15", 0x13, 0, {ScheduleKind::EveryMinutes, "15", true}, R"("hotKey": "Pause")",
       R"("schedule": {"everyMinutes":15})"},
      {"neither", 0, 0, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroDocument d;
    d.name = "m";
    d.settings.playKey = c.key;
    d.settings.playKeyModifiers = c.modifiers;
    d.settings.schedule = c.schedule;
    std::string error;
    const std::string text = WriteMacroJson(d, &error);
    ASSERT_FALSE(text.empty()) << error;
    // The hotKey key is present exactly when a play key is set. In the last case key 0 leaves it
    // out.
    EXPECT_EQ(text.find("hotKey") != std::string::npos, *c.hotKeyText != '\0');
    if (*c.hotKeyText) {
      EXPECT_NE(text.find(c.hotKeyText), std::string::npos) << text;
    }
    if (*c.scheduleText) {
      EXPECT_NE(text.find(c.scheduleText), std::string::npos) << text;
    }
    const auto back = ParseMacroJson(text);
    ASSERT_TRUE(back.macro) << back.error;
    EXPECT_EQ(back.macro->settings.playKey, c.key);
    EXPECT_EQ(back.macro->settings.playKeyModifiers, c.modifiers);
    // Everything comes back except enabled, which is always false after reading.
    MacroSchedule off = c.schedule;
    off.enabled = false;
    EXPECT_EQ(back.macro->settings.schedule, off);
  }
}

TEST(MacroFilePlayKeyAndSchedule, ModifiersInAnyOrderAndCaseAreRead) {
  // Modifier and key names are matched case-insensitively and in any order. "shift+CTRL+num+"
  // reads as key 0x6B with modifier bits 3, and the final '+' belongs to the key name, not to a
  // separator.
  const auto r = ParseMacroJson(
      R"({"format": "xingsuo-macro", "version": 1, "name": "a", "settings": {"hotKey": "shift+CTRL+num+"}, "rows": []})");
  ASSERT_TRUE(r.macro) << r.error;
  EXPECT_EQ(r.macro->settings.playKey, 0x6B);
  EXPECT_EQ(r.macro->settings.playKeyModifiers, 3);
}

TEST(MacroFilePlayKeyAndSchedule, BadKeysAndSchedulesRefuseTheFile) {
  // Covers an unknown key name, wrong types, a time out of range, a zero interval, an unknown
  // schedule kind, an empty schedule and a schedule with two kinds. Each must refuse the whole
  // file with some message; the text itself is not pinned.
  for (const char* settings : {R"("hotKey": "Ctrl+Nothing")", R"("hotKey": 5)", R"("schedule": {"daily": "25:00:00"})",
                               R"("schedule": {"everyMinutes": 0})", R"("schedule": {"everyMinutes": "15"})",
                               R"("schedule": {"weekly": "08:00:00"})", R"("schedule": {})",
                               R"("schedule": {"daily": "08:00:00", "everyMinutes": 5})", R"("schedule": "08:00:00")"}) {
    SCOPED_TRACE(settings);
    const auto r = ParseMacroJson(std::string(R"({"format": "xingsuo-macro", "version": 1, "name": "a", "settings": {)") +
                                  settings + R"(}, "rows": []})");
    EXPECT_FALSE(r.macro);
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace xs
