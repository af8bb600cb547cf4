// The mouse editor's colour and image waits: the capture at the cursor fills the boxes and shows
// the picture, each add button makes its kind from the boxes, boxes that do not read are refused
// with their message, and "修改" fills the boxes and changes the row in place.
#include "operations/ScreenWaitEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeScreen.h"
#include "StoreFiles.h"
#include "WaitSpecs.h"
#include "operations/OperationsTestRig.h"
#include "operations/Texts.h"
#include "vision/Png.h"

namespace xs {
namespace {

using Cells = std::vector<std::string>;
using ::xs::testing::ColorWait;
using ::xs::testing::PictureWait;

// Two monitors, the second left of the primary one: its points are negative.
constexpr PixelRect kScreen{-1024, 0, 2944, 1080};
// Every point the painted square does not cover reads as this colour. The live readout at (100,
// 100) shows it as "#202020".
constexpr Rgb kBackground = 0x202020;
constexpr Rgb kRed = 0xE01010;

// A red square with a blue stripe on the left monitor, so the picture taken is not one colour.
Image Target() {
  // A 60×60 square whose columns 0 to 5 are blue. SetUp paints it at (-500, 300), so it covers x
  // -500 to -441 and y 300 to 359, well inside kScreen's x range of -1024 to 1919.
  Image square(60, 60, kRed);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 6; ++x) square.At(x, y) = 0x0000FF;
  return square;
}

class ScreenWaitEditorTest : public ::xs::testing::OperationsRig {
 protected:
  void SetUp() override {
    OperationsRig::SetUp();
    // The boxes get their entries in the order of the Texts arrays. The editor reads a state or an
    // outcome by its place there.
    views.SetItems(Control::WaitState, ::xs::testing::Items(texts::kScreenWaitStates));
    views.SetItems(Control::WaitOnTimeout, ::xs::testing::Items(texts::kWaitOutcomes));
    screen.Paint(-500, 300, Target());
    // The reader is attached before OnOpened and before any capture; without it a capture is
    // refused and the live colour stays empty.
    waits.SetScreenReader(&screen);
    waits.OnOpened();
  }
  std::string LastMessage() const { return views.messages.empty() ? std::string() : views.messages.back().text; }
  // Moves the fake cursor first, because the capture reads the point from the input backend at the
  // moment the key is handled.
  void CaptureAt(int32_t x, int32_t y) {
    input.cursor = {x, y};
    waits.OnCapture();
  }
  // What the screen holds in a rectangle.
  Image Cut(const PixelRect& r) {
    // Reads the same fake screen the editor reads, so the expected pixels come from the same
    // source as the picture under test.
    Image out;
    EXPECT_TRUE(screen.Read(r, out));
    return out;
  }

  ::xs::testing::FakeScreen screen{kScreen, kBackground};
  ScreenWaitEditor waits{list, store, views, log, input};
};

TEST_F(ScreenWaitEditorTest, OpensWithTheDefaultsAndNoPicture) {
  EXPECT_EQ(views.Text(Control::WaitTolerance), "10");
  EXPECT_EQ(views.Text(Control::WaitTimeoutMs), "10000");
  EXPECT_EQ(views.Text(Control::WaitState), "出现");
  EXPECT_EQ(views.Text(Control::WaitOnTimeout), "停止运行");
  EXPECT_EQ(views.Text(Control::WaitCaptureWidth), "48");
  EXPECT_EQ(views.Text(Control::WaitCaptureHeight), "48");
  EXPECT_EQ(views.Text(Control::WaitMinMatch), "100");
  EXPECT_TRUE(views.Checked(Control::WaitMoveTo));
  EXPECT_EQ(views.Text(Control::WaitPictureSize), "图像：无");
  EXPECT_TRUE(views.images[Control::WaitPicture].Empty());
  EXPECT_EQ(views.Text(Control::WaitColorAdd), "添加等待颜色");
  EXPECT_EQ(views.Text(Control::WaitImageAdd), "添加等待图像");
}

TEST_F(ScreenWaitEditorTest, TheCaptureTakesThePointItsColourAndTheBlockAroundItAndEachButtonMakesItsKind) {
  // (-470, 330) is 30 pixels right of and below the square's corner, its middle. A 48×48 block
  // centred there starts at -470 - 24 = -494 and 330 - 24 = 306, which gives the rectangle cut
  // below.
  CaptureAt(-470, 330);  // the square's middle
  EXPECT_TRUE(views.messages.empty());
  EXPECT_EQ(views.Text(Control::WaitPointX), "-470");
  EXPECT_EQ(views.Text(Control::WaitPointY), "330");
  EXPECT_EQ(views.Text(Control::WaitColor), "#E01010");
  const Image block = Cut({-494, 306, 48, 48});
  EXPECT_EQ(views.images[Control::WaitPicture], block);
  EXPECT_EQ(views.Text(Control::WaitPictureSize), "图像：48×48");

  // Added straight after the capture, the colour wait takes the opening defaults: tolerance 10,
  // 出现, 停止运行, 10000 ms. The boxes changed next apply only to the image wait.
  waits.OnAddColor();
  views.SetText(Control::WaitTolerance, "16");
  views.SetText(Control::WaitMinMatch, "95");
  views.SetChecked(Control::WaitMoveTo, false);
  views.Pick(Control::WaitState, "消失");
  views.Pick(Control::WaitOnTimeout, "跳过");
  views.SetText(Control::WaitTimeoutMs, "2500");
  for (const auto& [box, value] : {std::pair{Control::WaitRegionX, "-1024"}, std::pair{Control::WaitRegionY, "0"},
                                  std::pair{Control::WaitRegionWidth, "800"}, std::pair{Control::WaitRegionHeight, "600"}})
    views.SetText(box, value);
  // The image wait takes its size, 48×48, from the picture captured. Its search region comes from
  // the four region boxes.
  waits.OnAddImage();
  EXPECT_TRUE(views.messages.empty()) << LastMessage();
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(Fields(0), (Cells{"等待颜色", "-470", "330", "#E01010", "±10", "出现 停止", "10000"}));
  EXPECT_EQ(list.WaitOf(0), ColorWait(-470, 330, kRed, 10, WaitState::Appears, 10000, WaitTimeout::Stop));
  EXPECT_EQ(list.WaitOf(1), PictureWait(48, 48, PixelRect{-1024, 0, 800, 600}, 16, 95, false, WaitState::Gone, 2500,
                                        WaitTimeout::Skip));
  EXPECT_EQ(views.LogLines(), Cells(2, "系统提示：成功添加等待操作...."));
  // Restart reloads the list from the store. The decoded PNG equals the block cut from the screen,
  // so the picture is kept pixel for pixel.
  Restart();
  EXPECT_EQ(DecodePng(list.WaitImagePng(1)), block) << "the picture is kept as taken";
  EXPECT_EQ(list.WaitImagePng(0), std::vector<uint8_t>{});
}

TEST_F(ScreenWaitEditorTest, AtTheScreensEdgeTheBlockIsCutAndTheSizeBoxesSayHowLargeATakeIs) {
  views.SetText(Control::WaitCaptureWidth, "20");
  views.SetText(Control::WaitCaptureHeight, "9");
  // With 20×9 the block would start at -1020 - 10 = -1030 and 2 - 4 = -2, ending before -1010 and
  // 7. Cut to the screen's edges at -1024 and 0, it is 14 wide and 7 high.
  CaptureAt(-1020, 2);  // the left monitor's top left corner
  EXPECT_EQ(views.images[Control::WaitPicture], Cut({-1024, 0, 14, 7}));
  EXPECT_EQ(views.Text(Control::WaitPictureSize), "图像：14×7");
  waits.OnAddImage();
  ASSERT_EQ(list.RowCount(), 1);
  // With the region boxes empty, the region is nullopt (the whole screen). Move-to stays checked,
  // which the list writes as "14×7 移动".
  EXPECT_EQ(list.WaitOf(0), PictureWait(14, 7, std::nullopt, 10, 100, true, WaitState::Appears, 10000));
  EXPECT_EQ(Fields(0), (Cells{"等待图像", "", "", "14×7 移动", "±10 100%", "出现 停止", "10000"}));
}

TEST_F(ScreenWaitEditorTest, BoxesThatDoNotReadAreRefusedWithTheirMessageAndNothingIsStored) {
  struct Case {
    const char* name;
    std::function<void()> fill;  // the boxes as the user left them, after a capture
    void (ScreenWaitEditor::*button)();
    const char* message;
  };
  // Builds a step that writes one box, so each case can name its fault in one line.
  const auto set = [this](Control c, const char* text) { return [this, c, text] { views.SetText(c, text); }; };
  const auto color = &ScreenWaitEditor::OnAddColor;
  const auto image = &ScreenWaitEditor::OnAddImage;
  const auto capture = &ScreenWaitEditor::OnCapture;
  // Each case runs after a fresh open and a capture at the square's middle, so only the one box it
  // changes is wrong. Captures are refused by their own button.
  const Case cases[] = {
      {"point X not a number", set(Control::WaitPointX, "12a"), color, "坐标X必须是整数（可带负号），例如 100"},
      {"point Y empty", set(Control::WaitPointY, ""), color, "坐标Y必须是整数（可带负号），例如 100"},
      {"a colour of five digits", set(Control::WaitColor, "#FF000"), color, "颜色必须写成#RRGGBB，例如 #FF0000"},
      {"a colour by name", set(Control::WaitColor, "red"), color, "颜色必须写成#RRGGBB，例如 #FF0000"},
      {"tolerance not a number", set(Control::WaitTolerance, "ten"), color, "容差必须是0到255之间的整数"},
      {"tolerance 256", set(Control::WaitTolerance, "256"), image, "容差必须是0到255之间的整数"},
      {"no time limit", set(Control::WaitTimeoutMs, ""), image, "等待的时间限制必须是1到86400000之间的整数毫秒"},
      {"a time limit of 0", set(Control::WaitTimeoutMs, "0"), color, "等待的时间限制必须是1到86400000之间的整数毫秒"},
      {"share 49", set(Control::WaitMinMatch, "49"), image, "匹配比例必须是50到100之间的整数"},
      {"share not a number", set(Control::WaitMinMatch, "95%"), image, "匹配比例必须是50到100之间的整数"},
      {"a region of three boxes", set(Control::WaitRegionX, "0"), image,
       "搜索区域的X、Y、宽、高要么都填整数，要么都不填（全屏）"},
      {"a region with a word",
       [this] {
         views.SetText(Control::WaitRegionX, "0");
         views.SetText(Control::WaitRegionY, "0");
         views.SetText(Control::WaitRegionWidth, "wide");
         views.SetText(Control::WaitRegionHeight, "600");
       },
       image, "搜索区域的X、Y、宽、高要么都填整数，要么都不填（全屏）"},
      {"a region narrower than the picture",
       [this] {
         views.SetText(Control::WaitRegionX, "0");
         views.SetText(Control::WaitRegionY, "0");
         views.SetText(Control::WaitRegionWidth, "47");
         views.SetText(Control::WaitRegionHeight, "600");
       },
       image, "搜索区域的宽和高不能小于图像"},
      {"a capture 0 wide", set(Control::WaitCaptureWidth, "0"), capture, "截取的宽和高必须是1到512之间的整数"},
      {"a capture 513 high", set(Control::WaitCaptureHeight, "513"), capture, "截取的宽和高必须是1到512之间的整数"},
      {"a capture the system refuses", [this] { screen.refuse = true; }, capture, "无法读取光标处的屏幕，未截取"},
      {"a capture off the screen", [this] { input.cursor = {1920, 0}; }, capture, "无法读取光标处的屏幕，未截取"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reopening resets the boxes, and refuse is switched back off, so one case's leftovers never
    // reach the next.
    waits.OnOpened();
    screen.refuse = false;
    CaptureAt(-470, 330);
    ASSERT_TRUE(views.messages.empty());
    c.fill();
    (waits.*c.button)();
    EXPECT_EQ(LastMessage(), c.message);
    views.messages.clear();
  }
  // An image wait needs a picture.
  waits.OnOpened();
  // After OnOpened there is no picture, so the image wait is refused even though every box reads.
  waits.OnAddImage();
  EXPECT_EQ(LastMessage(), "请先截取要等待的图像（1×1到512×512像素）");
  EXPECT_EQ(list.RowCount(), 0);
  // Across every refused case the store's operation table is still empty and nothing was logged.
  EXPECT_EQ(testing::QueryText(path, "SELECT count(*) FROM 数据存放"), "0");
  EXPECT_EQ(views.log, "");
}

TEST_F(ScreenWaitEditorTest, TheColourTakesItsHashOrNotAndBlanksAroundTheNumbers) {
  // A number with blanks around it and a colour without "#", in lower case, are still read.
  views.SetText(Control::WaitPointX, " 7 ");
  views.SetText(Control::WaitPointY, "8");
  views.SetText(Control::WaitColor, "00ff7f");
  waits.OnAddColor();
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.WaitOf(0), ColorWait(7, 8, 0x00FF7F, 10, WaitState::Appears, 10000, WaitTimeout::Stop));
}

TEST_F(ScreenWaitEditorTest, ModifyFillsTheBoxesAndChangesTheRowInPlaceKeepingItsPictureUnlessANewOneIsTaken) {
  CaptureAt(-470, 330);
  waits.OnAddColor();
  AddDelay("5");
  waits.OnAddImage();
  // OnOpened below clears the shown picture. BeginEdit must bring it back from the row's stored
  // PNG, which is what 281 checks.
  const Image first = views.images[Control::WaitPicture];
  const int64_t imageId = list.StoreIdOf(2);
  waits.OnOpened();

  ASSERT_TRUE(waits.BeginEdit(2));
  EXPECT_EQ(views.Text(Control::WaitImageAdd), "修改");
  EXPECT_EQ(views.Text(Control::WaitColorAdd), "添加等待颜色");
  EXPECT_EQ(views.images[Control::WaitPicture], first);
  EXPECT_EQ(views.Text(Control::WaitPictureSize), "图像：48×48");
  EXPECT_EQ(views.Text(Control::WaitMinMatch), "100");
  views.SetText(Control::WaitTolerance, "30");
  views.SetChecked(Control::WaitMoveTo, false);
  // No new capture was taken, so the edit saves with no PNG and the store keeps the row's picture
  // (checked at 291).
  waits.OnAddImage();
  EXPECT_TRUE(views.messages.empty()) << LastMessage();
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(list.StoreIdOf(2), imageId);
  EXPECT_EQ(list.WaitOf(2), PictureWait(48, 48, std::nullopt, 30, 100, false, WaitState::Appears, 10000));
  EXPECT_EQ(DecodePng(list.WaitImagePng(2)), first);
  EXPECT_EQ(views.LogLines().back(), "系统提示：修改操作成功....");
  EXPECT_EQ(views.Text(Control::WaitImageAdd), "添加等待图像");
  EXPECT_FALSE(waits.Editing());

  // A picture taken while the row is edited replaces its own, at the size the boxes now show.
  ASSERT_TRUE(waits.BeginEdit(2));
  // The size boxes are changed before the capture, so the new picture is 10×10. Centred on (-500,
  // 300), it is cut at -505, 295.
  views.SetText(Control::WaitCaptureWidth, "10");
  views.SetText(Control::WaitCaptureHeight, "10");
  CaptureAt(-500, 300);  // the square's corner
  const Image second = Cut({-505, 295, 10, 10});
  waits.OnAddImage();
  Restart();
  EXPECT_EQ(list.WaitOf(2)->imageWidth, 10);
  EXPECT_EQ(DecodePng(list.WaitImagePng(2)), second);

  // While the colour is edited, "添加等待图像" still adds; then "修改" changes the colour.
  ASSERT_TRUE(waits.BeginEdit(0));
  EXPECT_EQ(views.Text(Control::WaitColorAdd), "修改");
  EXPECT_EQ(views.Text(Control::WaitPointX), "-470");
  EXPECT_EQ(views.Text(Control::WaitColor), "#E01010");
  // While the colour row is edited, the image button goes through the adder, so a fourth row is
  // added and the colour edit stays open.
  waits.OnAddImage();
  EXPECT_EQ(list.RowCount(), 4);
  EXPECT_TRUE(waits.Editing());
  views.SetText(Control::WaitColor, "#00FF00");
  views.Pick(Control::WaitOnTimeout, "跳过");
  waits.OnAddColor();
  EXPECT_EQ(list.RowCount(), 4);
  EXPECT_EQ(list.WaitOf(0), ColorWait(-470, 330, 0x00FF00, 10, WaitState::Appears, 10000, WaitTimeout::Skip));
  // Two image rows hold one picture each. Editing the colour row adds none.
  EXPECT_EQ(testing::QueryText(path, "SELECT count(*) FROM 图像"), "2");
}

TEST_F(ScreenWaitEditorTest, ModifyOfAnotherRowOrCancelLeavesTheEditorAdding) {
  views.SetText(Control::WaitPointX, "1");
  views.SetText(Control::WaitPointY, "2");
  views.SetText(Control::WaitColor, "#010203");
  waits.OnAddColor();
  AddDelay("5");
  // Row 1 is the delay, so BeginEdit refuses it and nothing is being edited.
  EXPECT_FALSE(waits.BeginEdit(1));
  EXPECT_FALSE(waits.Editing());

  ASSERT_TRUE(waits.BeginEdit(0));
  waits.CancelEdit();
  EXPECT_FALSE(waits.Editing());
  EXPECT_EQ(views.Text(Control::WaitColorAdd), "添加等待颜色");
  // Cancel resets the boxes to their opening state rather than to what they held before the edit,
  // so X is empty.
  EXPECT_EQ(views.Text(Control::WaitPointX), "") << "the boxes as when opened";

  // The edited row deleted meanwhile: said, and the button adds again.
  ASSERT_TRUE(waits.BeginEdit(0));
  views.listSelection = 0;
  // The row under edit is deleted through the list. The next save cannot find its store ID,
  // reports this and returns the button to adding.
  list.DeleteSelected();
  waits.OnAddColor();
  EXPECT_EQ(LastMessage(), "要修改的操作已不在列表中，未修改");
  EXPECT_EQ(views.Text(Control::WaitColorAdd), "添加等待颜色");
  EXPECT_EQ(list.RowCount(), 1);
}

TEST_F(ScreenWaitEditorTest, TheLiveReadoutShowsTheColourUnderTheCursor) {
  input.cursor = {-470, 330};
  waits.OnPointerTick();
  EXPECT_EQ(views.Text(Control::MouseLiveColor), "#E01010");
  // (100, 100) lies on the primary monitor, away from the square, so it reads the background.
  input.cursor = {100, 100};
  waits.OnPointerTick();
  EXPECT_EQ(views.Text(Control::MouseLiveColor), "#202020");
  // The cursor has not moved. Each tick reads the screen again, so the readout follows the new
  // pixel.
  screen.Paint(100, 100, Image(1, 1, 0xABCDEF));  // the screen changes under a still cursor
  waits.OnPointerTick();
  EXPECT_EQ(views.Text(Control::MouseLiveColor), "#ABCDEF");
  screen.refuse = true;
  waits.OnPointerTick();
  EXPECT_EQ(views.Text(Control::MouseLiveColor), "");
}

}  // namespace
}  // namespace xs
