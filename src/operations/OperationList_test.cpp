/*
 * Drives OperationList through the operations test rig, which supplies `list`, `store`, a fake
 * `views` that records row counts, change counts, selections, log text and message boxes, and
 * `path`, the store's file. Tests change the store either through the list's handlers or behind
 * its back with raw SQL, then check the cells, the stored IDs and what the view was told. Restart
 * reads the same file again, as a new start would, so it shows what was really stored. The cases
 * cover reloading, the split between column 1 and the store ID, deletes, clears, the right-button
 * menu, a start through the whole app, and wait rows with their pictures.
 */
#include "operations/OperationList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "StoreFiles.h"
#include "operations/OperationsTestRig.h"

namespace xs {
namespace {

using Cells = std::vector<std::string>;
using Ids = std::vector<int64_t>;
using testing::SqlFile;

// The exact log lines written by DeleteSelected and ClearAll. The tests compare whole lines, so
// any change to that wording must also be made here.
const char kDeletedLine[] = "系统系统：删除操作成功....";
const char kClearedLine[] = "系统提示：清空成功...";

class OperationListTest : public ::xs::testing::OperationsRig {
 protected:
  // Three stored rows: a click, a move and a delay, IDs 1 to 3.
  void AddThree() {
    AddClick();
    AddMove("10", "20");
    AddDelay("300");
    ASSERT_EQ(list.RowCount(), 3);
    ASSERT_EQ(StoredIds(), (Ids{1, 2, 3}));
    // Clearing the fake log here means each test sees only the lines its own action writes.
    views.log.clear();
  }
};

// ---- Reload ----

TEST_F(OperationListTest, EmptyStoreGivesAnEmptyListAndTellsTheView) {
  // A nonzero count set beforehand shows that Reload tells the view the new count, rather than the
  // view keeping its old one.
  views.listRowCount = 99;
  list.Reload();
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(views.listRowCount, 0);
}

TEST_F(OperationListTest, ReloadNumbersRowsShowsIdsAndZeroForEmptyFields) {
  // Out of ID order, with gaps, a Null kind and a key press with empty second and third codes.
  Sql("INSERT INTO 数据存放 (ID, 类型, 参数一, 参数二, 参数三) VALUES (9, '键盘操作', '17', '', '')");
  // The rows come back in ID order (2, 5, 9, 12) while column 0 numbers them 1 to 4.
  Sql("INSERT INTO 数据存放 (ID, 类型, 参数一, 参数二) VALUES (5, '鼠标点击', '右键', '双击')");
  Sql("INSERT INTO 数据存放 (ID, 坐标X, 延迟) VALUES (12, -3, 250)");
  Sql("INSERT INTO 数据存放 (ID, 类型, 坐标X, 坐标Y) VALUES (2, '', 1920, 0)");
  list.Reload();
  ASSERT_EQ(list.RowCount(), 4);
  EXPECT_EQ(views.listRowCount, 4);
  EXPECT_EQ(Column(kColRowNumber), (Cells{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(kColRecordId), (Cells{"2", "5", "9", "12"}));
  // Fields(i) gives columns 2 to 8 of row i. Empty or Null parameters and delays read as "0", but
  // an empty or Null kind stays empty.
  EXPECT_EQ(Fields(0), (Cells{"", "1920", "0", "0", "0", "0", "0"}));  // empty kind shown as is
  EXPECT_EQ(Fields(1), (Cells{"鼠标点击", "0", "0", "右键", "双击", "0", "0"}));
  // Record 9's empty 参数二 and 参数三 read as "0", the same as fields that were never set.
  EXPECT_EQ(Fields(2), (Cells{"键盘操作", "0", "0", "17", "0", "0", "0"}));
  EXPECT_EQ(Fields(3), (Cells{"", "-3", "0", "0", "0", "0", "250"}));  // Null kind
}

TEST_F(OperationListTest, ReloadReplacesRowsAppendedSinceTheLastOne) {
  AddThree();
  // A delete made behind the list's back shows only after Reload. The rows are renumbered 1 and 2,
  // while column 1 keeps the gap.
  Sql("DELETE FROM 数据存放 WHERE ID = 2");
  list.Reload();
  EXPECT_EQ(Column(kColRecordId), (Cells{"1", "3"}));
  EXPECT_EQ(Column(kColRowNumber), (Cells{"1", "2"}));
}

TEST_F(OperationListTest, CellsOutsideTheListAreEmpty) {
  AddThree();
  // An out-of-range row or column gives the empty text instead of failing. The last check shows
  // that row 0 itself still reads.
  EXPECT_EQ(list.CellText(-1, kColRecordId), "");
  EXPECT_EQ(list.CellText(list.RowCount(), kColRowNumber), "");
  EXPECT_EQ(list.CellText(0, -1), "");
  EXPECT_EQ(list.CellText(0, kColumnCount), "");
  EXPECT_EQ(list.CellText(0, kColKind), "鼠标点击");
}

// ---- AppendOperation's numbering (column 1) versus the store's IDs ----

TEST_F(OperationListTest, AppendContinuesFromColumnOneOfTheRowAbove) {
  Sql("INSERT INTO 数据存放 (ID, 类型, 延迟) VALUES (7, '延迟', 1)");
  list.Reload();
  // The store's next insert returns 8. Column 1 continues from the row above (7 + 1 = 8), so here
  // the two agree.
  AddDelay("2");
  EXPECT_EQ(Column(kColRecordId), (Cells{"7", "8"}));
  EXPECT_EQ(Column(kColRowNumber), (Cells{"1", "2"}));
  EXPECT_EQ(views.listRowCount, 2);
}

TEST_F(OperationListTest, AfterAClearNumberingRestartsAtOneWhileTheStoreGoesOn) {
  AddThree();
  // After the clear, column 1 restarts at 1, while the store keeps counting (4, 5). From here on,
  // column 1 and the store ID differ.
  list.ClearAll();
  AddKeys("65");
  AddDelay("10");
  EXPECT_EQ(Column(kColRowNumber), (Cells{"1", "2"}));
  EXPECT_EQ(Column(kColRecordId), (Cells{"1", "2"}));
  EXPECT_EQ(StoredIds(), (Ids{4, 5}));
}

TEST_F(OperationListTest, DeleteAfterAClearRemovesTheRowsOwnRecord) {
  AddThree();
  list.ClearAll();
  AddKeys("65");   // shows 1, stored as 4
  AddDelay("10");  // shows 2, stored as 5
  views.listSelection = 0;
  // Row 0 shows 1 but its record is 4, and record 1 was cleared. Only the kept store ID reaches
  // the right record. After the rebuild, the remaining row shows 5 instead of 2.
  list.DeleteSelected();
  EXPECT_EQ(StoredIds(), (Ids{5}));
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.CellText(0, kColRecordId), "5");  // rebuilt: the store's ID now
  EXPECT_EQ(list.CellText(0, kColKind), "延迟");
}

TEST_F(OperationListTest, DeleteAfterRemovingTheHighestIdHitsTheRightRecord) {
  AddThree();
  views.listSelection = 2;
  // After ID 3 goes, new rows are stored as 4 and 5, but column 1 goes on from the row above: 2 →
  // 3 → 4. So the last row shows the store ID of the row above it.
  list.DeleteSelected();  // ID 3 goes; the store will not give it again
  AddKeys("65");          // shows 3, stored as 4
  AddKeys("66");          // shows 4, stored as 5
  EXPECT_EQ(Column(kColRecordId), (Cells{"1", "2", "3", "4"}));
  ASSERT_EQ(StoredIds(), (Ids{1, 2, 4, 5}));

  // The last row shows 4, the ID of the record above it: only its own record may go.
  views.listSelection = 3;
  list.DeleteSelected();
  EXPECT_EQ(StoredIds(), (Ids{1, 2, 4}));
  EXPECT_EQ(Column(kColRecordId), (Cells{"1", "2", "4"}));
  // The third row is still the "65" keys row, record 4, so record 5 was the one removed.
  EXPECT_EQ(list.CellText(2, kColParam1), "65");
}

// ---- DeleteSelected ----

TEST_F(OperationListTest, DeletingTheSecondOfThreeRenumbersTheRest) {
  AddThree();
  views.listSelection = 1;
  const int changes = views.listChanges;
  list.DeleteSelected();
  EXPECT_EQ(StoredIds(), (Ids{1, 3}));
  EXPECT_EQ(Column(kColRowNumber), (Cells{"1", "2"}));
  EXPECT_EQ(Column(kColRecordId), (Cells{"1", "3"}));
  EXPECT_EQ(Column(kColKind), (Cells{"鼠标点击", "延迟"}));
  EXPECT_EQ(views.LogLines(), (Cells{kDeletedLine}));
  // The fake view counts notifications. A rise proves the view was told of the delete.
  EXPECT_GT(views.listChanges, changes);
  EXPECT_EQ(views.listRowCount, 2);
}

TEST_F(OperationListTest, DeletingARowWhoseRecordIsAlreadyGoneStillCounts) {
  AddThree();
  Sql("DELETE FROM 数据存放 WHERE ID = 2");
  views.listSelection = 1;
  // A record that is already gone still counts as deleted: the line is logged and the row leaves
  // the list.
  list.DeleteSelected();
  EXPECT_EQ(views.LogLines(), (Cells{kDeletedLine}));
  EXPECT_EQ(Column(kColRecordId), (Cells{"1", "3"}));
}

TEST_F(OperationListTest, RefusedDeleteIsReportedAndChangesNothing) {
  AddThree();
  // With the store refusing deletes, the list writes no log line, shows exactly one error box, and
  // leaves both the view and the store as they were.
  RefuseDeletes();
  views.listSelection = 1;
  const int changes = views.listChanges;
  list.DeleteSelected();
  EXPECT_TRUE(views.log.empty()) << views.log;
  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, "未知原因，删除操作失败");
  EXPECT_EQ(views.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(views.listChanges, changes);
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_EQ(StoredIds(), (Ids{1, 2, 3}));
}

TEST_F(OperationListTest, DeleteWithoutASelectionDoesNothing) {
  AddThree();
  views.listSelection = -1;
  list.DeleteSelected();
  // With three rows, selection 3 is past the end, and DeleteSelected treats it as no selection.
  views.listSelection = 3;  // a stale selection past the end
  list.DeleteSelected();
  EXPECT_TRUE(views.log.empty());
  EXPECT_EQ(StoredIds(), (Ids{1, 2, 3}));
}

// ---- The right button and its menu ----

struct RightButtonCase {
  const char* name;
  int rows;
  int selection;
  bool menu;
  friend void PrintTo(const RightButtonCase& c, std::ostream* os) { *os << c.name; }
};

class OperationListRightButton : public OperationListTest,
                                 public ::testing::WithParamInterface<RightButtonCase> {};

TEST_P(OperationListRightButton, MenuOnlyWithRowsAndASelection) {
  for (int i = 0; i < GetParam().rows; ++i) AddDelay("1");
  views.listSelection = GetParam().selection;
  EXPECT_EQ(list.OnRightButton(), GetParam().menu);
  EXPECT_EQ(views.listSelection, GetParam().selection);  // a right click never moves the selection
  EXPECT_EQ(list.RowCount(), GetParam().rows);
}

// The third argument names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Cases, OperationListRightButton,
                         ::testing::Values(RightButtonCase{"EmptyList", 0, -1, false},
                                           RightButtonCase{"EmptyListStaleSelection", 0, 0, false},
                                           RightButtonCase{"RowsNoSelection", 3, -1, false},
                                           RightButtonCase{"FirstSelected", 3, 0, true},
                                           RightButtonCase{"LastSelected", 3, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OperationListTest, MenuActsOnTheSelectedRowNotTheOneUnderThePointer) {
  for (const char* ms : {"100", "200", "300", "400", "500"}) AddDelay(ms);
  views.listSelection = 1;
  // The right click lands on the fifth row; the core never sees which row was under the pointer.
  ASSERT_TRUE(list.OnRightButton());
  // The selection is still 1 after the right button, so the delete removes record 2, the 200 ms
  // delay, and not the row the pointer was on.
  EXPECT_EQ(list.SelectedRow(), 1);
  list.DeleteSelected();
  EXPECT_EQ(StoredIds(), (Ids{1, 3, 4, 5}));
  EXPECT_EQ(Column(kColDelay), (Cells{"100", "300", "400", "500"}));
}

// ---- ClearAll ----

TEST_F(OperationListTest, ClearEmptiesStoreAndListAndLogs) {
  AddThree();
  list.ClearAll();
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(views.listRowCount, 0);
  EXPECT_TRUE(StoredIds().empty());
  EXPECT_EQ(views.LogLines(), (Cells{kClearedLine}));
  // A successful clear logs one line and shows no message box.
  EXPECT_TRUE(views.messages.empty());
}

// Two ways a clear is refused: the store refuses the delete, or another program (a browser of the
// file, a backup) keeps the file locked, and the store's write gives up after its busy time.
enum class ClearRefusal { StoreRefuses, FileHeldByAnotherProgram };

class OperationListRefusedClear : public OperationListTest, public ::testing::WithParamInterface<ClearRefusal> {};

TEST_P(OperationListRefusedClear, IsReportedAndKeepsTheRows) {
  AddThree();
  {
    // A second connection to the same file. Its exclusive transaction holds the file locked until
    // `other` is destroyed at the closing brace.
    SqlFile other(path);
    if (GetParam() == ClearRefusal::StoreRefuses) RefuseDeletes();
    if (GetParam() == ClearRefusal::FileHeldByAnotherProgram) {
      // The assertion expects Exec's result to be empty when the statement succeeds.
      ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), "");
    }
    const int changes = views.listChanges;
    list.ClearAll();
    ASSERT_EQ(views.messages.size(), 1u);
    EXPECT_EQ(views.messages[0].text, "清空操作失败，已保存的操作未删除，列表未改变");
    EXPECT_EQ(views.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(views.log.empty()) << views.log;
    EXPECT_EQ(views.listChanges, changes);
    EXPECT_EQ(list.RowCount(), 3);
  }
  // This check runs after `other` has gone, so it reads the file without the lock.
  EXPECT_EQ(StoredIds(), (Ids{1, 2, 3}));
  // What the list shows is what a new start shows.
  Restart();
  // Restart reads the file anew. Three rows there shows that the refused clear left the store and
  // the list in agreement.
  EXPECT_EQ(list.RowCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Ways, OperationListRefusedClear,
                         ::testing::Values(ClearRefusal::StoreRefuses, ClearRefusal::FileHeldByAnotherProgram),
                         [](const auto& info) {
                           // The name function turns each parameter into a readable test name.
                           return info.param == ClearRefusal::StoreRefuses ? "StoreRefuses" : "FileHeldByAnotherProgram";
                         });

// ---- Start-up through the whole app ----

TEST(OperationListInApp, StartUpShowsTheStoredRowsWithTheirIds) {
  ::xs::testing::AppFixture f;
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(f.app->GetStore().InsertKeys("17", "86", ""));
  ASSERT_TRUE(f.app->GetStore().InsertDelay("250"));
  // Record 1, the keys row, is deleted straight through the store. After the restart, only the
  // delay remains: column 0 shows 1, and column 1 shows its ID 2.
  ASSERT_TRUE(f.app->GetStore().DeleteOperation(1));
  ASSERT_TRUE(f.Restart());
  ASSERT_EQ(f.app->List().RowCount(), 1);
  EXPECT_EQ(f.views.listRowCount, 1);
  EXPECT_EQ(f.app->List().CellText(0, kColRowNumber), "1");
  EXPECT_EQ(f.app->List().CellText(0, kColRecordId), "2");
  EXPECT_EQ(f.app->List().CellText(0, kColDelay), "250");
}

// ---- Wait rows ----

class WaitRowListTest : public OperationListTest {
 protected:
  // Writes FormatWait's fields straight into the store, bypassing the list, so only a Restart
  // shows them.
  void Store(const WaitRowFields& f) {
    ASSERT_TRUE(store.InsertOperation({0, f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay}));
  }
};

TEST_F(WaitRowListTest, WaitRowsComeBackFromTheStoreAsTheyWereWithTheirCellsReadable) {
  WaitSpec window;
  window.kind = WaitKind::Window;
  window.process = "notepad.exe";  // any title: the empty text must not come back as "0"
  WaitSpec colour;
  colour.kind = WaitKind::Color;
  colour.x = 100;
  colour.y = 200;
  colour.color = 0xFF0000;
  colour.tolerance = 10;
  colour.timeoutMs = 5000;
  WaitSpec whole;
  whole.kind = WaitKind::Image;
  whole.imageWidth = whole.imageHeight = 48;
  whole.tolerance = 16;
  whole.minMatch = 95;
  WaitSpec inRegion = whole;
  // inRegion differs from whole in region, x, moveTo, state and onTimeout. Each of these shows up
  // in the cells checked below.
  inRegion.region = PixelRect{-800, 0, 800, 600};
  inRegion.x = -800;
  inRegion.moveTo = false;
  inRegion.state = WaitState::Gone;
  inRegion.onTimeout = WaitTimeout::Skip;
  // Each spec is stored as formatted, then read back by WaitOf after the restart and compared
  // whole: a round trip through the store.
  for (const WaitSpec& w : {window, colour, whole, inRegion}) Store(FormatWait(w));
  AddClick();  // a row of another kind stays as it was shown before
  Restart();

  ASSERT_EQ(list.RowCount(), 5);
  EXPECT_EQ(list.WaitOf(0), window);
  EXPECT_EQ(list.WaitOf(1), colour);
  EXPECT_EQ(list.WaitOf(2), whole);
  EXPECT_EQ(list.WaitOf(3), inRegion);
  EXPECT_EQ(list.WaitOf(4), std::nullopt);
  // A row past the end gives nullopt, the same as a row of another kind.
  EXPECT_EQ(list.WaitOf(5), std::nullopt);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(list.KindOfRow(row), RowKind::Wait) << row;
  EXPECT_EQ(list.KindOfRow(4), RowKind::Mouse);

  // Collects the shown text of columns 2 to 8; the label column is left out.
  const auto shown = [&](int row) {
    Cells cells;
    for (int c = kColKind; c < kColLabel; ++c) cells.push_back(list.ShownCellText(row, c));
    return cells;
  };
  // Values left unset take WaitSpec's defaults, for example the timeout shown as 10000ms. Unused X
  // and Y show empty rather than "0".
  EXPECT_EQ(shown(0), (Cells{"等待窗口", "", "", "notepad.exe", "", "出现 停止", "10000ms"}));
  EXPECT_EQ(shown(1), (Cells{"等待颜色", "100", "200", "#FF0000", "±10", "出现 停止", "5000ms"}));
  EXPECT_EQ(shown(2), (Cells{"等待图像", "", "", "48×48 移动", "±16 95%", "出现 停止", "10000ms"}));
  EXPECT_EQ(shown(3), (Cells{"等待图像", "-800", "0", "48×48 区域800×600", "±16 95%", "消失 跳过", "10000ms"}));
  // Other rows' cells are untouched, an empty one still reading as 0.
  EXPECT_EQ(shown(4), (Cells{"鼠标点击", "0", "0", "左键", "单击", "0", "0"}));
}

// The list keeps no pictures: each is fetched by the row's store ID when asked, and 复制 and 删除
// take it along.
TEST_F(WaitRowListTest, APictureIsFetchedForItsOwnRowAndFollowsCopiesAndDeletes) {
  // The two byte strings differ only in their last byte, which is enough to tell which row's
  // picture came back.
  const std::vector<uint8_t> first = {0x89, 'P', 'N', 'G', 0, 1}, second = {0x89, 'P', 'N', 'G', 0, 2};
  WaitSpec image;
  image.kind = WaitKind::Image;
  image.imageWidth = image.imageHeight = 2;
  const WaitRowFields f = FormatWait(image);
  AddDelay("5");
  for (const auto& png : {first, second})
    ASSERT_TRUE(store.InsertOperation({0, f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay, png}));
  Restart();
  ASSERT_EQ(list.RowCount(), 3);
  // Row 0, the delay, has no picture, and row 3 is past the end. Both give empty bytes.
  EXPECT_EQ(list.WaitImagePng(0), std::vector<uint8_t>{});
  EXPECT_EQ(list.WaitImagePng(1), first);
  EXPECT_EQ(list.WaitImagePng(2), second);
  EXPECT_EQ(list.WaitImagePng(3), std::vector<uint8_t>{});

  views.listSelection = 1;
  list.CopySelected();
  ASSERT_EQ(list.RowCount(), 4);
  // The copy lands at row 2 with the first picture, and the former row 2 moves down to row 3.
  EXPECT_EQ(list.WaitImagePng(2), first);  // the copy, right below
  EXPECT_EQ(list.WaitImagePng(3), second);
  views.listSelection = 1;
  list.DeleteSelected();
  EXPECT_EQ(list.WaitImagePng(1), first);  // the copy's own picture stays
  Restart();
  EXPECT_EQ(list.WaitImagePng(1), first);
  EXPECT_EQ(list.WaitImagePng(2), second);
  // Two stored pictures after the copy and the delete mean the copy got its own stored picture and
  // the deleted row's picture went with it.
  EXPECT_EQ(testing::QueryText(path, "SELECT count(*) FROM 图像"), "2");
}

TEST_F(WaitRowListTest, AWaitRowThatCannotBePlayedIsStillListedButIsNoWait) {
  // A colour of four hex digits, which WaitOf rejects as unplayable. The row is still kept as a
  // wait row, and its cell shows the text as stored.
  Store({"等待颜色", "1", "2", "#FF00", "±10", "出现 停止", "5000"});
  Restart();
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.KindOfRow(0), RowKind::Wait);
  EXPECT_EQ(list.WaitOf(0), std::nullopt);
  EXPECT_EQ(list.ShownCellText(0, kColParam1), "#FF00");
}

}  // namespace
}  // namespace xs
