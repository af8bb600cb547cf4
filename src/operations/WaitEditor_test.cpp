// "添加" and "修改" of wait rows: checked, stored with their picture, then shown; an edit keeps its
// row's place and numbers, and its picture unless a new one is given.
#include "operations/WaitEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFiles.h"
#include "operations/OperationsTestRig.h"

namespace xs {
namespace {

using Bytes = std::vector<uint8_t>;
// Two byte strings that differ, so a test can tell which one a row kept. Save stores the bytes as
// given.
const Bytes kPng = {0x89, 'P', 'N', 'G', 0, 7};
const Bytes kOtherPng = {0x89, 'P', 'N', 'G', 0, 8, 9};

WaitSpec ColourWait() {
  WaitSpec w;
  w.kind = WaitKind::Color;
  w.x = 10;
  w.y = 20;
  w.color = 0x00FF00;
  w.tolerance = 5;
  w.timeoutMs = 3000;
  return w;
}
WaitSpec WindowWait() {
  WaitSpec w;
  w.kind = WaitKind::Window;
  w.process = "notepad.exe";
  w.state = WaitState::Active;
  w.onTimeout = WaitTimeout::Skip;
  return w;
}
WaitSpec ImageWait() {
  WaitSpec w;
  w.kind = WaitKind::Image;
  w.imageWidth = 48;
  w.imageHeight = 48;
  w.region = PixelRect{0, 0, 800, 600};
  w.minMatch = 95;
  return w;
}

class WaitEditorTest : public ::xs::testing::OperationsRig {
 protected:
  std::string LastMessage() const { return views.messages.empty() ? std::string() : views.messages.back().text; }
  WaitEditor editor{list, store, views, log};
};

// A delay first, so the waits land at rows 1 to 3. The log is cleared so that only the wait lines
// are counted.
TEST_F(WaitEditorTest, EachKindIsStoredThenShownAndComesBackAfterARestart) {
  AddDelay("1");
  views.log.clear();
  ASSERT_TRUE(editor.Save(WindowWait(), {}));
  ASSERT_TRUE(editor.Save(ColourWait(), {}));
  ASSERT_TRUE(editor.Save(ImageWait(), kPng));
  EXPECT_EQ(views.LogLines(), (std::vector<std::string>(3, "系统提示：成功添加等待操作....")));
  Restart();
  ASSERT_EQ(list.RowCount(), 4);
  EXPECT_EQ(list.WaitOf(1), WindowWait());
  EXPECT_EQ(list.WaitOf(2), ColourWait());
  EXPECT_EQ(list.WaitOf(3), ImageWait());
  EXPECT_EQ(list.WaitImagePng(3), kPng);
  // A picture given with a colour wait is not kept.
  ASSERT_TRUE(editor.Save(ColourWait(), kPng));
  EXPECT_EQ(list.WaitImagePng(4), Bytes{});
  EXPECT_EQ(testing::QueryText(path, "SELECT count(*) FROM 图像"), "1");
}

TEST_F(WaitEditorTest, AWaitOutOfRangeIsRefusedWithItsMessageAndNothingStored) {
  struct Case {
    const char* name;
    WaitSpec wait;
    Bytes png;
    const char* message;
  };
  // Copies a wait and applies one change to it, so each case differs from a valid wait in one
  // field.
  const auto with = [](WaitSpec w, auto change) {
    change(w);
    return w;
  };
  const Case cases[] = {
      {"time limit 0", with(ColourWait(), [](WaitSpec& w) { w.timeoutMs = 0; }), {}, "等待的时间限制必须是1到86400000之间的整数毫秒"},
      {"a colour waited to be active", with(ColourWait(), [](WaitSpec& w) { w.state = WaitState::Active; }), {}, "只有等待窗口可以等待“激活”"},
      {"no process", with(WindowWait(), [](WaitSpec& w) { w.process.clear(); }), {}, "请先选择要等待的进程（1到50个字符的进程名）"},
      {"title of 51", with(WindowWait(), [](WaitSpec& w) { w.title = std::string(51, 't'); }), {}, "窗口标题最多50个字符"},
      {"tolerance 256", with(ColourWait(), [](WaitSpec& w) { w.tolerance = 256; }), {}, "容差必须是0到255之间的整数"},
      {"share 49", with(ImageWait(), [](WaitSpec& w) { w.minMatch = 49; }), kPng, "匹配比例必须是50到100之间的整数"},
      {"no picture taken", ImageWait(), {}, "请先截取要等待的图像（1×1到512×512像素）"},
      {"picture over 512", with(ImageWait(), [](WaitSpec& w) { w.imageWidth = 513; w.region.reset(); }), kPng,
       "请先截取要等待的图像（1×1到512×512像素）"},
      {"region narrower than the picture", with(ImageWait(), [](WaitSpec& w) { w.region->width = 47; }), kPng,
       "搜索区域的宽和高不能小于图像"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages are cleared for each case, so the message checked is the one this case raised.
    views.messages.clear();
    EXPECT_FALSE(editor.Save(c.wait, c.png));
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(list.RowCount(), 0);
  }
  EXPECT_EQ(testing::QueryText(path, "SELECT count(*) FROM 数据存放"), "0");
  EXPECT_EQ(views.log, "");
}

TEST_F(WaitEditorTest, AnEditKeepsThePlaceAndNumbersAndThePictureUnlessANewOneIsGiven) {
  // Delays on both sides put the wait at row 1. This shows an edit keeps its place between
  // neighbours.
  AddDelay("1");
  ASSERT_TRUE(editor.Save(ImageWait(), kPng));
  AddDelay("2");
  const int64_t id = list.StoreIdOf(1);
  views.log.clear();

  const auto editing = editor.BeginEdit(1);
  ASSERT_TRUE(editing);
  EXPECT_EQ(editing->wait, ImageWait());
  EXPECT_EQ(editing->png, kPng);
  WaitSpec changed = editing->wait;
  changed.tolerance = 30;
  changed.moveTo = false;
  // Saving with no bytes while editing keeps kPng, as the check at 796 shows.
  ASSERT_TRUE(editor.Save(changed, {}));
  EXPECT_FALSE(editor.IsEditing());
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_EQ(list.StoreIdOf(1), id);
  EXPECT_EQ(list.WaitOf(1), changed);
  EXPECT_EQ(list.WaitImagePng(1), kPng);
  EXPECT_EQ(views.LogLines(), std::vector<std::string>{"系统提示：修改操作成功...."});

  // A second edit given kOtherPng replaces the picture, and the new one survives a restart.
  ASSERT_TRUE(editor.BeginEdit(1));
  ASSERT_TRUE(editor.Save(changed, kOtherPng));
  Restart();
  EXPECT_EQ(list.WaitOf(1), changed);
  EXPECT_EQ(list.WaitImagePng(1), kOtherPng);

  // Made a colour wait, the row has no picture left.
  ASSERT_TRUE(editor.BeginEdit(1));
  // Changed to a colour wait, the row stores no bytes, so the picture table ends empty.
  ASSERT_TRUE(editor.Save(ColourWait(), {}));
  EXPECT_EQ(list.WaitOf(1), ColourWait());
  EXPECT_EQ(testing::QueryText(path, "SELECT count(*) FROM 图像"), "0");
}

TEST_F(WaitEditorTest, EditingARowThatIsGoneOrNoWaitChangesNothing) {
  ASSERT_TRUE(editor.Save(ColourWait(), {}));
  AddDelay("5");
  // Row 1 is the delay, so BeginEdit returns nothing.
  EXPECT_FALSE(editor.BeginEdit(1));  // the delay
  EXPECT_FALSE(editor.IsEditing());

  ASSERT_TRUE(editor.BeginEdit(0));
  views.listSelection = 0;
  // The row is deleted while its edit is open. The save that follows is refused without logging,
  // and the one after it adds, because the edit was dropped.
  list.DeleteSelected();
  views.log.clear();
  EXPECT_FALSE(editor.Save(WindowWait(), {}));
  EXPECT_EQ(LastMessage(), "要修改的操作已不在列表中，未修改");
  EXPECT_EQ(list.RowCount(), 1);
  EXPECT_EQ(views.log, "");
  // Back to adding.
  ASSERT_TRUE(editor.Save(WindowWait(), {}));
  EXPECT_EQ(list.RowCount(), 2);
}

TEST_F(WaitEditorTest, ARefusedStoreAddsNoRow) {
  // With inserts refused, the image wait adds no row and leaves no picture in the store.
  RefuseInserts();
  EXPECT_FALSE(editor.Save(ImageWait(), kPng));
  EXPECT_EQ(LastMessage(), "操作保存失败，未添加到列表");
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(testing::QueryText(path, "SELECT count(*) FROM 图像"), "0");
}

}  // namespace
}  // namespace xs
