// Labels, jumps, calls and a wait's jump in macro files: written as the format document shows
// them, read back field for field, and a bad file refused naming the row and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowSketch.h"
#include "macrofile/MacroFile.h"

namespace xs {
namespace {

using ::xs::testing::SketchRow;

std::string File(const std::string& rows) {
  return R"({"format": "xingsuo-macro", "version": 1, "name": "m", "rows": [)" + rows + "]}";
}

TEST(MacroFileFlow, LabelsJumpsCallsAndAWaitsJumpComeBackFieldForField) {
  MacroDocument macro{"流程", MacroSettings{}, {}};
  for (const char* s : {"开始A: key 65", "jump 开始A 4", "call Login", "wait 没等到 500", "没等到: delay 10"})
    macro.rows.push_back(SketchRow(s));
  std::string error;
  const std::string text = WriteMacroJson(macro, &error);
  ASSERT_NE(text, "") << error;
  // As the format document shows them: "label" last and only when set; "to" only with a jump.
  for (const char* written :
       {R"({"kind": "keys", "codes": [65], "label": "开始A"})", R"({"kind": "jump", "to": "开始A", "times": 4})",
        R"({"kind": "call", "macro": "Login"})",
        R"("timeoutMs": 500, "onTimeout": "jump", "to": "没等到"})",
        R"({"kind": "delay", "ms": 10, "label": "没等到"})"}) {
    EXPECT_NE(text.find(written), std::string::npos) << written << "\n" << text;
  }
  const MacroReadResult back = ParseMacroJson(text);
  ASSERT_TRUE(back.macro) << back.error;
  ASSERT_EQ(back.macro->rows.size(), macro.rows.size());
  for (size_t i = 0; i < macro.rows.size(); ++i) {
    SCOPED_TRACE(i);
    const StoredOperation& a = macro.rows[i];
    const StoredOperation& b = back.macro->rows[i];
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.label, a.label);
    if (i == 0 || i == 4) continue;  // (key and delay rows read back in the store's form of unused fields)
    EXPECT_EQ(b.param1, a.param1);
    EXPECT_EQ(b.param2, a.param2);
    EXPECT_EQ(b.param3, a.param3);
  }
  // A call to a macro the book lacks is taken as it is: the run's checks decide.
  EXPECT_TRUE(ParseMacroJson(File(R"({"kind": "call", "macro": "以后再导入"})")).macro);
}

TEST(MacroFileFlow, ABadLabelJumpOrCallRefusesTheFileNamingRowAndField) {
  struct Case {
    const char* name;
    std::string rows;
    std::string message;
  };
  const std::string delay = R"({"kind": "delay", "ms": 1, "label": "A"}, )";
  const std::vector<Case> cases = {
      {"a label twice, in another case", delay + R"({"kind": "delay", "ms": 1, "label": "a"})",
       "第2条操作的“label”\"a\"与第1条操作的标签相同（标签不区分大小写）"},
      {"a jump to no label", delay + R"({"kind": "jump", "to": "B", "times": 0})",
       "第2条操作的“to”是\"B\"，但没有操作带这个标签（“label”）"},
      {"a wait's jump to no label",
       R"({"kind": "waitWindow", "process": "a.exe", "title": "", "state": "gone", "timeoutMs": 1, "onTimeout": "jump", "to": "C"})",
       "第1条操作的“to”是\"C\"，但没有操作带这个标签（“label”）"},
      {"a wait's jump without to",
       R"({"kind": "waitWindow", "process": "a.exe", "title": "", "state": "gone", "timeoutMs": 1, "onTimeout": "jump"})",
       "第1条操作缺少“to”"},
      {"to with another outcome",
       delay + R"({"kind": "waitWindow", "process": "a.exe", "title": "", "state": "gone", "timeoutMs": 1, "onTimeout": "skip", "to": "A"})",
       "第2条操作的“to”必须是不存在的键（只有“onTimeout”为\"jump\"时才有“to”），而不是\"A\""},
      {"a label of 21 characters", R"({"kind": "delay", "ms": 1, "label": "123456789012345678901"})",
       "第1条操作的“label”必须是1到20个字符、不含控制字符、两端无空格的标签，而不是\"123456789012345678901\""},
      {"an empty label", R"({"kind": "delay", "ms": 1, "label": ""})",
       "第1条操作的“label”必须是1到20个字符、不含控制字符、两端无空格的标签，而不是\"\""},
      {"a label with a tab", R"({"kind": "delay", "ms": 1, "label": "a\tb"})",
       "第1条操作的“label”必须是1到20个字符、不含控制字符、两端无空格的标签，而不是\"a\\tb\""},
      {"a label a number", R"({"kind": "delay", "ms": 1, "label": 3})", "第1条操作的“label”必须是文本，而不是3"},
      {"times one past a million", delay + R"({"kind": "jump", "to": "A", "times": 1000001})",
       "第2条操作的“times”必须是0到1000000之间的整数（0表示每次都跳转），而不是1000001"},
      {"times negative", delay + R"({"kind": "jump", "to": "A", "times": -1})",
       "第2条操作的“times”必须是0到1000000之间的整数（0表示每次都跳转），而不是-1"},
      {"a jump without times", delay + R"({"kind": "jump", "to": "A"})", "第2条操作缺少“times”"},
      {"a call without a name", R"({"kind": "call", "macro": ""})",
       "第1条操作的“macro”必须是1到50个字符的宏名称，而不是\"\""},
      {"a call with another key", R"({"kind": "call", "macro": "x", "to": "A"})", "第1条操作有未知的键“to”"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MacroReadResult r = ParseMacroJson(File(c.rows));
    EXPECT_FALSE(r.macro);
    EXPECT_EQ(r.error, c.message);
  }
  // The empty label of "label": "" is refused, but a row without one is fine.
  EXPECT_TRUE(ParseMacroJson(File(R"({"kind": "delay", "ms": 1})")).macro);
}

}  // namespace
}  // namespace xs
