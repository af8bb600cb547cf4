/*
 * Tests the wait-row conversions. Known waits are formatted and must produce exact cell texts,
 * then parse back equal, whether or not empty corner fields come back as "0". Hand-typed variants
 * must still read, malformed or out-of-range rows must be refused, and the kind texts and readable
 * descriptions are pinned down.
 */
#include "operations/WaitRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/Utf8.h"
#include "WaitSpecs.h"

namespace xs {
namespace {

using xs::testing::ColorWait;
using xs::testing::PictureWait;
using xs::testing::WindowWait;

// One case pairs a wait with the cells it must produce; name appears in SCOPED_TRACE so that a
// failure shows which case broke.
struct FieldsCase {
  const char* name;
  WaitSpec wait;
  WaitRowFields fields;  // as the list shows them
};

// What the cells read, and that every wait comes back from them as it was, the limits of each
// value included.
TEST(WaitRowFields, EachWaitReadsWellInItsCellsAndComesBackExactly) {
  // The cases cover each kind, each state and outcome, negative points, hex letters, and the ends
  // of each range: limits 1 and kMaxWaitMs, tolerance 0 and 255, share 50 and 100, and picture
  // sides 1 and 512.
  const std::vector<FieldsCase> cases = {
      {"window appears, any title", WindowWait("notepad.exe", "", WaitState::Appears, 10000, WaitTimeout::Stop),
       {"等待窗口", "", "", "notepad.exe", "", "出现 停止", "10000"}},
      {"window active, title with spaces",
       WindowWait("记事本.exe", "无标题 - 记事本", WaitState::Active, 1, WaitTimeout::Skip),
       {"等待窗口", "", "", "记事本.exe", "无标题 - 记事本", "激活 跳过", "1"}},
      {"window gone, longest time", WindowWait("a", "0", WaitState::Gone, kMaxWaitMs, WaitTimeout::Stop),
       {"等待窗口", "", "", "a", "0", "消失 停止", "86400000"}},
      {"colour appears", ColorWait(100, 200, 0xFF0000, 10, WaitState::Appears, 5000, WaitTimeout::Stop),
       {"等待颜色", "100", "200", "#FF0000", "±10", "出现 停止", "5000"}},
      {"colour gone, negative point, hex letters",
       ColorWait(-1920, -5, 0x0A0BFC, 255, WaitState::Gone, 300, WaitTimeout::Skip),
       {"等待颜色", "-1920", "-5", "#0A0BFC", "±255", "消失 跳过", "300"}},
      {"colour black at the origin, exact", ColorWait(0, 0, 0x000000, 0, WaitState::Appears, 1, WaitTimeout::Stop),
       {"等待颜色", "0", "0", "#000000", "±0", "出现 停止", "1"}},
      {"image on the whole screen, moving", PictureWait(48, 48, std::nullopt, 10, 100, true),
       {"等待图像", "", "", "48×48 移动", "±10 100%", "出现 停止", "5000"}},
      {"image in a region, not moving",
       PictureWait(16, 9, PixelRect{-100, 20, 800, 600}, 16, 95, false, WaitState::Gone, 7000, WaitTimeout::Skip),
       {"等待图像", "-100", "20", "16×9 区域800×600", "±16 95%", "消失 跳过", "7000"}},
      {"largest image in a region its size", PictureWait(512, 512, PixelRect{0, 0, 512, 512}, 0, 50, true),
       {"等待图像", "0", "0", "512×512 区域512×512 移动", "±0 50%", "出现 停止", "5000"}},
      {"one pixel", PictureWait(1, 1, std::nullopt, 255, 100, false), {"等待图像", "", "", "1×1", "±255 100%", "出现 停止", "5000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WaitRowFields f = FormatWait(c.wait);
    EXPECT_EQ(f, c.fields);
    // The parse must give back the very same WaitSpec, which is compared field by field through
    // the defaulted operator==.
    EXPECT_EQ(ParseWait(f), c.wait);
    // The store keeps 坐标X and 坐标Y as numbers: an empty one reads back as "0".
    const auto orZero = [](const std::string& n) { return n.empty() ? std::string("0") : n; };
    // Simulates the store turning empty 坐标X and 坐标Y into "0"; ParseWait must give the same wait
    // either way.
    const WaitRowFields stored{f.kind, orZero(f.x), orZero(f.y), f.param1, f.param2, f.param3, f.delay};
    EXPECT_EQ(ParseWait(stored), c.wait);
    // Every cell fits the store's columns.
    for (const std::string* cell : {&f.param1, &f.param2, &f.param3}) EXPECT_LE(Utf8Length(*cell), 50u);
  }
}

// Texts that FormatWait never writes but that a person might type: lower-case hex, an ASCII x, a
// full-width percent, image parts out of order, and extra blanks. Only the parse is checked.
TEST(WaitRowFields, HandTypedVariantsStillRead) {
  struct Case {
    const char* name;
    WaitRowFields fields;
    WaitSpec wait;
  };
  const std::vector<Case> cases = {
      {"lower-case hex", {"等待颜色", "1", "2", "#ff00aa", "±3", "出现 停止", "9"},
       ColorWait(1, 2, 0xFF00AA, 3, WaitState::Appears, 9, WaitTimeout::Stop)},
      {"ascii x and full-width percent, parts swapped", {"等待图像", "5", "6", "8x4 移动 区域10X20", "±1 60％", "消失 跳过", "2"},
       PictureWait(8, 4, PixelRect{5, 6, 10, 20}, 1, 60, true, WaitState::Gone, 2, WaitTimeout::Skip)},
      {"extra spaces", {"等待颜色", "1", "2", "#000001", "±0", "  消失   停止 ", "9"},
       ColorWait(1, 2, 1, 0, WaitState::Gone, 9, WaitTimeout::Stop)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseWait(c.fields), c.wait);
  }
}

TEST(WaitRowFields, UnreadableOrOutOfRangeRowsAreNotWaits) {
  const WaitRowFields colour{"等待颜色", "100", "200", "#FF0000", "±10", "出现 停止", "5000"};
  const WaitRowFields image{"等待图像", "0", "0", "48×48 区域800×600 移动", "±10 95%", "出现 停止", "5000"};
  const WaitRowFields window{"等待窗口", "", "", "notepad.exe", "", "出现 停止", "5000"};
  // The base rows must parse first, so that each refused case below fails because of its one
  // changed field.
  ASSERT_TRUE(ParseWait(colour));
  ASSERT_TRUE(ParseWait(image));
  ASSERT_TRUE(ParseWait(window));
  struct Case {
    const char* name;
    WaitRowFields fields;
  };
  // Copies a row and replaces one field through a member pointer; nesting two calls changes two
  // fields.
  const auto with = [](WaitRowFields f, std::string WaitRowFields::*field, std::string value) {
    f.*field = std::move(value);
    return f;
  };
  using F = WaitRowFields;
  // Each case breaks one rule: an unreadable field, a value one past its range, a state the kind
  // lacks, or a repeated or unknown image part.
  const std::vector<Case> cases = {
      {"another kind", with(colour, &F::kind, "鼠标点击")},
      {"time limit 0", with(colour, &F::delay, "0")},
      {"time limit one past the most", with(colour, &F::delay, "86400001")},
      {"time limit not a number", with(colour, &F::delay, "5s")},
      {"no outcome", with(colour, &F::param3, "出现")},
      {"unknown state", with(colour, &F::param3, "存在 停止")},
      {"unknown outcome", with(colour, &F::param3, "出现 继续")},
      {"a colour cannot be active", with(colour, &F::param3, "激活 停止")},
      {"colour without #", with(colour, &F::param1, "FF0000")},
      {"colour of five digits", with(colour, &F::param1, "#FF000")},
      {"colour not hex", with(colour, &F::param1, "#GG0000")},
      {"tolerance without ±", with(colour, &F::param2, "10")},
      {"tolerance one past the most", with(colour, &F::param2, "±256")},
      {"tolerance negative", with(colour, &F::param2, "±-1")},
      {"point not a number", with(colour, &F::x, "1a")},
      {"image 0 wide", with(image, &F::param1, "0×48")},
      {"image over 512", with(image, &F::param1, "513×48")},
      {"image without its size", with(image, &F::param1, "移动")},
      {"region narrower than the image", with(image, &F::param1, "48×48 区域47×600")},
      {"region with no area", with(image, &F::param1, "48×48 区域0×0")},
      {"an unknown part", with(image, &F::param1, "48×48 移动 快")},
      {"moving twice", with(image, &F::param1, "48×48 移动 移动")},
      {"share one below the least", with(image, &F::param2, "±10 49%")},
      {"share one past the most", with(image, &F::param2, "±10 101%")},
      {"share without %", with(image, &F::param2, "±10 95")},
      {"share missing", with(image, &F::param2, "±10")},
      {"region's corner not a number", with(image, &F::x, "x")},
      {"region past the 32-bit edge", with(with(image, &F::x, "2147483000"), &F::param1, "48×48 区域800×600")},
      {"no process", with(window, &F::param1, "")},
      {"process of 51 characters", with(window, &F::param1, std::string(51, 'p'))},
      {"title of 51 characters", with(window, &F::param2, std::string(51, 't'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseWait(c.fields), std::nullopt);
  }
  // The longest process name and title are kept (counted in characters, not bytes).
  std::string chinese;
  // Each 进 is three bytes in UTF-8, so the text is 150 bytes but 50 characters, which must still
  // be accepted.
  for (int i = 0; i < 50; ++i) chinese += "进";
  EXPECT_TRUE(ParseWait(with(with(window, &F::param1, chinese), &F::param2, chinese)));
}

TEST(WaitRowFields, KindTextsAreExactlyTheThree) {
  EXPECT_EQ(WaitKindOf("等待窗口"), WaitKind::Window);
  EXPECT_EQ(WaitKindOf("等待颜色"), WaitKind::Color);
  EXPECT_EQ(WaitKindOf("等待图像"), WaitKind::Image);
  // Matching is exact, so an empty text, a shorter prefix and a trailing blank are all refused.
  for (const char* other : {"", "等待", "延迟", "等待图像 ", "鼠标点击"}) EXPECT_EQ(WaitKindOf(other), std::nullopt) << other;
}

// The expected lines fix the word order and marks, including 全屏 for a wait with no region and the
// quoted title for a window.
TEST(WaitRowFields, DescriptionSaysWhatEachWaitWaitsFor) {
  EXPECT_EQ(DescribeWait(ColorWait(100, 200, 0xFF0000, 10, WaitState::Appears, 5000, WaitTimeout::Stop)),
            "等待颜色 (100,200) #FF0000 ±10 出现 5000ms 停止");
  EXPECT_EQ(DescribeWait(WindowWait("notepad.exe", "", WaitState::Active, 10000, WaitTimeout::Skip)),
            "等待窗口 notepad.exe 激活 10000ms 跳过");
  EXPECT_EQ(DescribeWait(WindowWait("notepad.exe", "记事本", WaitState::Gone, 10000, WaitTimeout::Stop)),
            "等待窗口 notepad.exe 标题含“记事本” 消失 10000ms 停止");
  EXPECT_EQ(DescribeWait(PictureWait(48, 48, std::nullopt, 16, 95, true)), "等待图像 48×48 全屏 ±16 95% 出现 移到中心 5000ms 停止");
  EXPECT_EQ(DescribeWait(PictureWait(48, 48, PixelRect{-10, 0, 800, 600}, 0, 100, false, WaitState::Gone)),
            "等待图像 48×48 区域(-10,0) 800×600 ±0 100% 消失 5000ms 停止");
}

}  // namespace
}  // namespace xs
