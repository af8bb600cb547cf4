/*
 * Checks that every field of every row comes back from PackedRows, including field lengths that
 * need one, two or three length bytes and rows spread over several blocks. It also checks that
 * Unpack leaves the object empty.
 */
#include "macrofile/PackedRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xs::macrofile {
namespace {

// Every field is compared except the id, because Add does not keep it.
bool Same(const StoredOperation& a, const StoredOperation& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.param1 == b.param1 && a.param2 == b.param2 &&
         a.param3 == b.param3 && a.delay == b.delay && a.png == b.png && a.label == b.label;
}

// Lengths on both sides of each length byte's limit (127, 16,383), empty fields, any text.
TEST(PackedRows, GiveBackEveryFieldOfEveryRowInOrder) {
  // 20,000 bytes is over 16,383, so the PNG's length needs three bytes. The value i * 7 wraps
  // around, which gives varied bytes, zero among them.
  std::vector<uint8_t> picture(20000);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7);
  const std::vector<StoredOperation> rows = {
      {0, "延迟", "0", "0", "", "", "", "1"},
      {0, "", "", "", "", "", "", ""},
      {0, "输入文本", "0", "0", std::string(127, 'a'), std::string(128, 'b'), std::string(16383, 'c'), "0"},
      {0, "等待图像", "-5", "7", std::string(16384, 'd'), "±10 95%", "出现 停止", "5000", picture, "再来"},
  };
  PackedRows packed;
  for (const StoredOperation& row : rows) packed.Add(row);
  EXPECT_EQ(packed.Count(), rows.size());
  const std::vector<StoredOperation> back = packed.Unpack();
  ASSERT_EQ(back.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(Same(back[i], rows[i])) << "row " << i;
  // Unpack reserves exactly Count() rows, so no spare capacity is left.
  EXPECT_EQ(back.capacity(), rows.size());
  EXPECT_EQ(packed.Count(), 0u);
  // After the first Unpack, a second one finds no blocks and returns nothing.
  EXPECT_TRUE(packed.Unpack().empty());
}

// Rows go into blocks of about 1 MiB: many rows run over several, in order.
TEST(PackedRows, ManyRowsComeBackInOrderAcrossBlocks) {
  PackedRows packed;
  const size_t n = 150000;  // about 3 MiB packed
  for (size_t i = 0; i < n; ++i) packed.Add({0, "延迟", "0", "0", std::string(i % 5, 'x'), "", "", std::to_string(i)});
  const std::vector<StoredOperation> back = packed.Unpack();
  ASSERT_EQ(back.size(), n);
  for (size_t i = 0; i < n; ++i) {
    ASSERT_EQ(back[i].delay, std::to_string(i));
    // ASSERT stops at the first wrong row, so a shift in order does not flood the output with
    // 150,000 failures.
    ASSERT_EQ(back[i].param1, std::string(i % 5, 'x'));
  }
}

}  // namespace
}  // namespace xs::macrofile
