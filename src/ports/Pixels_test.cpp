#include "ports/Pixels.h"

#include <gtest/gtest.h>

#include <climits>

namespace xs {
namespace {

TEST(Intersect, KeepsThePartOnTheScreen) {
  // A virtual screen with a monitor left of and above the primary one.
  const PixelRect screen{-1280, -200, 3200, 1280};
  struct Row {
    const char* name;
    PixelRect r, expected;
  };
  const Row rows[] = {
      {"inside", {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"the whole screen", screen, screen},
      {"larger than the screen", {-5000, -5000, 20000, 20000}, screen},
      {"over the left edge", {-1290, 0, 20, 5}, {-1280, 0, 10, 5}},
      {"over the top edge", {0, -210, 5, 20}, {0, -200, 5, 10}},
      {"over the right edge", {1910, 7, 20, 3}, {1910, 7, 10, 3}},
      {"over the bottom edge", {7, 1070, 3, 20}, {7, 1070, 3, 10}},
      {"over the bottom right corner", {1915, 1075, 10, 10}, {1915, 1075, 5, 5}},
      {"one pixel in the top left corner", {-1280, -200, 1, 1}, {-1280, -200, 1, 1}},
      {"touching the right edge from outside", {1920, 0, 5, 5}, {}},
      {"touching the bottom edge from outside", {0, 1080, 5, 5}, {}},
      {"left of the screen", {-2000, 0, 100, 100}, {}},
      {"no width", {0, 0, 0, 10}, {}},
      {"negative size", {100, 100, -10, -10}, {}},
      // Right and bottom edges past what 32 bits hold.
      {"as wide as can be", {1000, 0, INT32_MAX, 10}, {1000, 0, 920, 10}},
      {"as tall as can be", {0, 1000, 10, INT32_MAX}, {0, 1000, 10, 80}},
      {"from the far left", {INT32_MIN, 0, INT32_MAX, 10}, {-1280, 0, 1279, 10}},
  };
  for (const Row& row : rows) {
    const PixelRect got = Intersect(row.r, screen);
    EXPECT_EQ(got, row.expected) << row.name << ": " << got.x << "," << got.y << " " << got.width << "x" << got.height;
  }
}

}  // namespace
}  // namespace xs
