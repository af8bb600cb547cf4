// The capture key's take: the block centred on the cursor, cut to the virtual screen (whose corner
// may be negative), read once, with the point's colour from it.
#include "vision/Capture.h"

#include <gtest/gtest.h>

#include "FakeScreen.h"

namespace xs {
namespace {

// Two monitors, the second left of and above the primary one.
constexpr PixelRect kScreen{-640, -100, 1600, 700};

// Every pixel tells where it is, so a block read from the wrong place shows.
testing::FakeScreen MarkedScreen() {
  testing::FakeScreen screen(kScreen);
  Image marks(kScreen.width, kScreen.height);
  for (int y = 0; y < marks.height; ++y)
    for (int x = 0; x < marks.width; ++x) marks.At(x, y) = static_cast<Rgb>((x << 12) | y);
  screen.Paint(kScreen.x, kScreen.y, marks);
  return screen;
}

TEST(CaptureAtCursor, TakesTheBlockCentredOnThePointCutToTheScreenInOneRead) {
  struct Case {
    const char* name;
    int32_t x, y, w, h;
    PixelRect rect;
  };
  const Case cases[] = {
      {"the default 48 x 48", 100, 200, 48, 48, {76, 176, 48, 48}},
      {"odd sides centre on the point", 100, 200, 5, 3, {98, 199, 5, 3}},
      {"one pixel", 100, 200, 1, 1, {100, 200, 1, 1}},
      {"the largest", 0, 0, 512, 512, {-256, -100, 512, 356}},
      {"the top left corner of a monitor left of the primary", -640, -100, 48, 48, {-640, -100, 24, 24}},
      {"the bottom right corner", 959, 599, 48, 48, {935, 575, 25, 25}},
      {"a wide block at the left edge", -635, 500, 100, 10, {-640, 495, 55, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeScreen screen = MarkedScreen();
    const auto taken = CaptureAt(screen, c.x, c.y, c.w, c.h);
    ASSERT_TRUE(taken);
    EXPECT_EQ(screen.reads, 1);
    EXPECT_EQ(taken->rect, c.rect);
    EXPECT_EQ(CaptureRect(kScreen, c.x, c.y, c.w, c.h), c.rect);
    EXPECT_EQ(taken->x, c.x);
    EXPECT_EQ(taken->y, c.y);
    EXPECT_EQ(taken->color, screen.At(c.x, c.y));
    ASSERT_EQ(taken->block.width, c.rect.width);
    ASSERT_EQ(taken->block.height, c.rect.height);
    bool same = true;
    for (int y = 0; y < c.rect.height; ++y)
      for (int x = 0; x < c.rect.width; ++x) same = same && taken->block.At(x, y) == screen.At(c.rect.x + x, c.rect.y + y);
    EXPECT_TRUE(same) << "the block holds the screen's pixels of its rectangle";
  }
}

TEST(CaptureAtCursor, TakesNothingOffTheScreenWithASideOutOfRangeOrWhenTheSystemRefuses) {
  struct Case {
    const char* name;
    int32_t x, y, w, h;
    bool refuse;
  };
  const Case cases[] = {
      {"right of the screen", 960, 0, 48, 48, false},
      {"above the screen", 0, -101, 48, 48, false},
      {"width 0", 0, 0, 0, 48, false},
      {"height 513", 0, 0, 48, 513, false},
      {"a negative side", 0, 0, -48, 48, false},
      {"the read refused", 0, 0, 48, 48, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeScreen screen = MarkedScreen();
    screen.refuse = c.refuse;
    EXPECT_EQ(CaptureAt(screen, c.x, c.y, c.w, c.h), std::nullopt);
  }
  // A point off the screen has no block on it either.
  EXPECT_EQ(CaptureRect(kScreen, 1100, 0, 48, 48), PixelRect{});
}

}  // namespace
}  // namespace xs
