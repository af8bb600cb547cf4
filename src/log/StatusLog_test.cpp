/*
 * Tests StatusLog against FakeViews. Lines are appended at the very end, even after text typed by
 * hand. The log is kept between maxLines and maxLines + dropChunk lines. Paint holds nest, and
 * spare time lifts them. While held, old lines are kept until the log passes twice its limit or
 * the hold ends.
 */
#include "log/StatusLog.h"

#include <gtest/gtest.h>

#include "FakeViews.h"

namespace xs {
namespace {

using ::xs::testing::FakeViews;

TEST(StatusLog, AppendsExactlyAtTheEndAfterWhatTheUserTyped) {
  FakeViews views;
  StatusLog log(views);
  log.WriteFirstLine("运行日期： x\r\n");
  log.AppendLog("a\r\n");
  views.log += "typed by hand";  // the box is editable
  log.AppendLog("b\r\n");
  // An append goes after whatever the box holds, including the hand-typed text, with nothing
  // inserted between them.
  EXPECT_EQ(views.log, "运行日期： x\r\na\r\ntyped by handb\r\n");
  EXPECT_EQ(views.logWrites, 3);  // one write per call: the caret rule runs once each
}

TEST(StatusLog, KeepsTheNewestLinesAndDropsOldOnesInChunks) {
  FakeViews views;
  StatusLog log(views, /*maxLines=*/100, /*dropChunk=*/10);
  for (int i = 0; i < 1000; ++i) log.AppendLog("line " + std::to_string(i) + "\r\n");
  const auto lines = views.LogLines();
  ASSERT_GE(lines.size(), 100u);
  EXPECT_LE(lines.size(), 110u);
  EXPECT_EQ(lines.back(), "line 999");
  // Contiguous: nothing lost from the middle.
  const int first = std::stoi(lines.front().substr(5));
  EXPECT_EQ(first + static_cast<int>(lines.size()) - 1, 999);
}

TEST(StatusLog, PaintHoldsNestAndSpareTimeLiftsThemWhileItLasts) {
  FakeViews views;
  StatusLog log(views);
  {
    const StatusLog::PaintHold run(log);
    EXPECT_TRUE(views.logPaintHeld);
    {
      const StatusLog::PaintHold pass(log);
      log.AppendLog("a\r\n");
      EXPECT_EQ(views.log, "a\r\n") << "the view is handed each line at once (it may keep it aside)";
      log.SetSpareTime(true);
      EXPECT_FALSE(views.logPaintHeld);
      log.AppendLog("b\r\n");
      log.SetSpareTime(false);
      EXPECT_TRUE(views.logPaintHeld);
    }
    EXPECT_TRUE(views.logPaintHeld) << "the outer hold lasts past the inner one";
  }
  EXPECT_FALSE(views.logPaintHeld);
  // Four changes: held by run, lifted by spare time, held again, lifted as run ends; the inner
  // hold alone changes nothing.
  EXPECT_EQ(views.logPaintHoldChanges, 4) << "the view is told of changes only";
  log.SetSpareTime(true);
  log.SetSpareTime(false);
  EXPECT_FALSE(views.logPaintHeld) << "spare time without a hold holds nothing";
  EXPECT_EQ(views.logPaintHoldChanges, 4);
  EXPECT_EQ(views.log, "a\r\nb\r\n");
}

TEST(StatusLog, WhileHeldOldLinesWaitForTheHoldsEndOrForTwiceTheSize) {
  FakeViews views;
  StatusLog log(views, /*maxLines=*/100, /*dropChunk=*/10);
  {
    const StatusLog::PaintHold hold(log);
    // While held the limit is 2 × (100 + 10) = 220, so all 200 lines stay.
    for (int i = 0; i < 200; ++i) log.AppendLog("x\r\n");
    EXPECT_EQ(views.LogLineCount(), 200);
    log.SetSpareTime(true);
    log.AppendLog("x\r\n");
    // SetSpareTime drops nothing, and AppendLog's check goes by the hold count, so 201 lines stay.
    EXPECT_EQ(views.LogLineCount(), 201) << "not in spare time either: a drop costs more than it has";
    log.SetSpareTime(false);
    // The 221st line passes 220 and cuts back to 100; 50 more make 150, still under the held
    // limit.
    for (int i = 0; i < 20; ++i) log.AppendLog("x\r\n");
    EXPECT_EQ(views.LogLineCount(), 100) << "past twice the size the log is cut even while held";
    for (int i = 0; i < 50; ++i) log.AppendLog("x\r\n");
    EXPECT_EQ(views.LogLineCount(), 150);
  }
  // The last Release checks against the unheld limit of 110, so the 150 lines are cut to 100.
  EXPECT_EQ(views.LogLineCount(), 100) << "cut when the hold ended";
}

}  // namespace
}  // namespace xs
