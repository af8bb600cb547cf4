// Rows edited in place: "复制", "上移", "下移", dragging, and "修改" through the editors. Every change
// is stored before it shows, keeps the rows' records, and comes back after a restart.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "operations/OperationList.h"
#include "operations/OperationsTestRig.h"

namespace xs {
namespace {

using Cells = std::vector<std::string>;
using Ids = std::vector<int64_t>;

const char kMovedLine[] = "系统提示：移动操作成功....";
const char kCopiedLine[] = "系统提示：复制操作成功....";
const char kEditedLine[] = "系统提示：修改操作成功....";

// RefuseUpdates sits beside the rig's insert and delete refusals: its trigger makes every UPDATE
// on the table abort. The failed moves, copies and edits below come from it.
class RowEditing : public ::xs::testing::OperationsRig {
 protected:
  // Four delay rows, 1 to 4 ms, IDs 1 to 4.
  void AddFour() {
    for (const char* ms : {"1", "2", "3", "4"}) AddDelay(ms);
    // IDs 1 to 4 follow from the fresh store file. Later tests rely on these numbers when they
    // compare StoredIds.
    ASSERT_EQ(StoredIds(), (Ids{1, 2, 3, 4}));
    // The log is emptied so that each test sees only the lines its own action writes.
    views.log.clear();
  }
  Cells Delays() { return Column(kColDelay); }
  Cells StoredDelays() {
    Cells v;
    // The rows are read in the store's order for the macro the list shows, so this can be compared
    // directly with Delays().
    for (const auto& r : store.ReadOperations(list.MacroId())) v.push_back(r.delay);
    return v;
  }
  void RefuseUpdates() { Sql("CREATE TRIGGER no_update BEFORE UPDATE ON 数据存放 BEGIN SELECT RAISE(ABORT, 'refused'); END"); }
};

// ---- The menu's moves and copies, on the first, a middle and the last row ----

enum class Act { Up, Down, Copy, DragTo0, DragTo4, DragTo2 };

struct RowCase {
  const char* name;
  int selected;
  Act act;
  Cells delays;     // the list afterwards, top to bottom
  // The row the list selects afterwards, which is the moved row or the new copy.
  int selectedAfter;
  const char* line;  // logged, or nullptr for none
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
};

class RowMoves : public RowEditing, public ::testing::WithParamInterface<RowCase> {
 protected:
  void Do(Act act, int selected) {
    // The list acts on the views' selection, so it is set before every call.
    views.listSelection = selected;
    switch (act) {
      case Act::Up: list.MoveSelectedUp(); break;
      case Act::Down: list.MoveSelectedDown(); break;
      case Act::Copy: list.CopySelected(); break;
      // A drag target is a gap before the row at that index in the list as it was. With four rows,
      // row 0 dragged to 2 lands at index 1 ({2,1,3,4}), row 3 dragged to 2 lands at index 2
      // ({1,2,4,3}), and 4 means past the last row, so row 0 goes to the end.
      case Act::DragTo0: list.MoveRow(selected, 0); break;
      case Act::DragTo4: list.MoveRow(selected, 4); break;
      case Act::DragTo2: list.MoveRow(selected, 2); break;
    }
  }
};

TEST_P(RowMoves, ChangeIsStoredShownSelectedAndKeptAfterARestart) {
  const RowCase& c = GetParam();
  AddFour();
  Do(c.act, c.selected);

  EXPECT_TRUE(views.messages.empty());
  EXPECT_EQ(Delays(), c.delays);
  EXPECT_EQ(views.listRowCount, static_cast<int>(c.delays.size()));
  EXPECT_EQ(views.listSelection, c.selectedAfter);
  // A move that changes nothing writes no log line.
  EXPECT_EQ(views.LogLines(), c.line ? Cells{c.line} : Cells{});
  // Column 0 numbers the places; column 1 stays with its row (a copy shows its new record).
  Cells places;
  for (size_t i = 1; i <= c.delays.size(); ++i) places.push_back(std::to_string(i));
  // Column 0 always counts 1 to n from the top, whatever moved. Column 1 must match StoreIdOf for
  // the row now at that place.
  EXPECT_EQ(Column(kColRowNumber), places);
  for (int r = 0; r < list.RowCount(); ++r) {
    EXPECT_EQ(list.CellText(r, kColRecordId), std::to_string(list.StoreIdOf(r))) << r;
  }
  // The store's order equals the shown order, and the restart below shows that the order persists.
  EXPECT_EQ(StoredDelays(), c.delays);

  Restart();
  EXPECT_EQ(Delays(), c.delays);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowMoves,
    ::testing::Values(
        RowCase{"UpOnAMiddleRow", 2, Act::Up, {"1", "3", "2", "4"}, 1, kMovedLine},
        RowCase{"UpOnTheLastRow", 3, Act::Up, {"1", "2", "4", "3"}, 2, kMovedLine},
        RowCase{"UpOnTheFirstRowDoesNothing", 0, Act::Up, {"1", "2", "3", "4"}, 0, nullptr},
        RowCase{"DownOnTheFirstRow", 0, Act::Down, {"2", "1", "3", "4"}, 1, kMovedLine},
        RowCase{"DownOnTheLastRowDoesNothing", 3, Act::Down, {"1", "2", "3", "4"}, 3, nullptr},
        RowCase{"CopyOfTheFirstRowGoesRightBelowIt", 0, Act::Copy, {"1", "1", "2", "3", "4"}, 1, kCopiedLine},
        RowCase{"CopyOfTheLastRow", 3, Act::Copy, {"1", "2", "3", "4", "4"}, 4, kCopiedLine},
        RowCase{"CopyOfAMiddleRow", 1, Act::Copy, {"1", "2", "2", "3", "4"}, 2, kCopiedLine},
        RowCase{"DragTheFirstRowToTheEnd", 0, Act::DragTo4, {"2", "3", "4", "1"}, 3, kMovedLine},
        RowCase{"DragTheLastRowToTheTop", 3, Act::DragTo0, {"4", "1", "2", "3"}, 0, kMovedLine},
        RowCase{"DragARowDownIntoTheMiddle", 0, Act::DragTo2, {"2", "1", "3", "4"}, 1, kMovedLine},
        RowCase{"DragARowUpIntoTheMiddle", 3, Act::DragTo2, {"1", "2", "4", "3"}, 2, kMovedLine},
        RowCase{"DragOntoItsOwnPlaceDoesNothing", 2, Act::DragTo2, {"1", "2", "3", "4"}, 2, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowEditing, MenuOffersUpAndDownOnlyWhereTheRowCanGo) {
  AddFour();
  const struct {
    int selected;
    bool up, down;
  } cases[] = {{-1, false, false}, {0, false, true}, {1, true, true}, {3, true, false}, {4, false, false}};
  for (const auto& c : cases) {
    views.listSelection = c.selected;
    EXPECT_EQ(list.CanMoveUp(), c.up) << c.selected;
    EXPECT_EQ(list.CanMoveDown(), c.down) << c.selected;
  }
  // After ClearAll a selection of 0 points at no row, so both moves stay off.
  list.ClearAll();
  views.listSelection = 0;
  EXPECT_FALSE(list.CanMoveUp());
  EXPECT_FALSE(list.CanMoveDown());
}

// After ClearAll the shown record numbers start again at 1 while the store's IDs go on from 5. The
// moves and copies here must still reach IDs 5 and 6.
TEST_F(RowEditing, AfterAClearTheMovesReachTheRowsOwnRecords) {
  AddFour();
  list.ClearAll();
  AddDelay("10");  // shows 1, stored as 5
  AddDelay("20");  // shows 2, stored as 6
  views.log.clear();
  views.listSelection = 1;
  list.MoveSelectedUp();
  EXPECT_EQ(Delays(), (Cells{"20", "10"}));
  EXPECT_EQ(Column(kColRecordId), (Cells{"2", "1"}));  // the numbers shown travel with their rows
  EXPECT_EQ(StoredIds(), (Ids{6, 5}));
  views.listSelection = 0;
  list.CopySelected();
  // The copy of the top row ("20", store ID 6) goes right below it and shows its new record 7. The
  // row that held "10" keeps showing 1.
  EXPECT_EQ(Column(kColRecordId), (Cells{"2", "7", "1"}));
  EXPECT_EQ(StoredIds(), (Ids{6, 7, 5}));
  EXPECT_EQ(StoredDelays(), (Cells{"20", "20", "10"}));
}

TEST_F(RowEditing, ARefusedMoveOrCopyIsSaidAndTheListShowsTheStore) {
  AddFour();
  // With every UPDATE refused, the reorder fails, the error is shown and the list is drawn again
  // from the unchanged store.
  RefuseUpdates();
  views.listSelection = 2;
  list.MoveSelectedUp();
  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, "未知原因，移动操作失败");
  EXPECT_EQ(views.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(Delays(), (Cells{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(kColRowNumber), (Cells{"1", "2", "3", "4"}));

  views.listSelection = 1;
  list.CopySelected();  // the copy is stored, but cannot be placed: it is taken back
  ASSERT_EQ(views.messages.size(), 2u);
  EXPECT_EQ(views.messages[1].text, "未知原因，复制操作失败");
  EXPECT_EQ(Delays(), (Cells{"1", "2", "3", "4"}));
  EXPECT_EQ(StoredIds(), (Ids{1, 2, 3, 4}));
  // Neither failed action writes a log line.
  EXPECT_TRUE(views.log.empty()) << views.log;

  // With inserts refused as well, the copy already fails when it is stored, so the row count stays
  // 4.
  RefuseInserts();
  views.listSelection = 1;
  list.CopySelected();
  ASSERT_EQ(views.messages.size(), 3u);
  EXPECT_EQ(views.messages[2].text, "未知原因，复制操作失败");
  EXPECT_EQ(list.RowCount(), 4);
}

TEST_F(RowEditing, WithoutASelectionNothingMoves) {
  AddFour();
  views.listSelection = -1;
  list.MoveSelectedUp();
  list.MoveSelectedDown();
  list.CopySelected();
  // -1 is a source outside the list, and 5 is past the end of four rows (4 was accepted above as
  // the end). Both are ignored without a message.
  list.MoveRow(-1, 0);
  list.MoveRow(0, 5);  // past the end
  EXPECT_EQ(Delays(), (Cells{"1", "2", "3", "4"}));
  EXPECT_TRUE(views.log.empty());
  EXPECT_TRUE(views.messages.empty());
}

// ---- "修改" through the editors ----

TEST_F(RowEditing, EditingFillsTheEditorFromTheRow) {
  // Rows: 0 is a click, 1 is a move, 2 holds keys and 3 is a delay. Each editor is opened on the
  // row of its own kind.
  AddClick("右键", "双击");
  AddMove("-5", "007");
  AddKeys("17", "", "9");
  AddDelay("250");

  mouse.BeginEdit(0);
  EXPECT_EQ(views.Text(Control::MouseType), "鼠标点击");
  EXPECT_EQ(views.Text(Control::MouseButton), "右键");
  EXPECT_EQ(views.Text(Control::MouseAction), "双击");
  EXPECT_TRUE(views.Enabled(Control::MouseButton));
  // A click disables the move's X box, and a move disables the button box, as shown for row 1
  // below.
  EXPECT_FALSE(views.Enabled(Control::MouseX));
  EXPECT_EQ(views.Text(Control::MouseAdd), "修改");
  mouse.BeginEdit(1);
  EXPECT_EQ(views.Text(Control::MouseType), "鼠标移动");
  EXPECT_EQ(views.Text(Control::MouseX), "-5");
  // "007" comes back as it was typed, so the coordinates are kept as text.
  EXPECT_EQ(views.Text(Control::MouseY), "007");
  EXPECT_TRUE(views.Enabled(Control::MouseX));
  EXPECT_FALSE(views.Enabled(Control::MouseButton));
  keys.BeginEdit(2);
  EXPECT_EQ(views.Text(Control::Key1), "17");
  EXPECT_EQ(views.Text(Control::Key2), "");  // an empty code shows "0" in the list, empty here
  EXPECT_EQ(views.Text(Control::Key3), "9");
  delay.BeginEdit(3);
  EXPECT_EQ(views.Text(Control::DelayValue), "250");
  EXPECT_EQ(views.Text(Control::DelayAdd), "修改");
}

TEST_F(RowEditing, AClickCanBecomeAMove) {
  AddClick("左键", "单击");
  AddDelay("5");
  views.log.clear();
  mouse.BeginEdit(0);
  // With the editor open on row 0, adding a move saves into that row, so its kind changes from
  // click to move.
  AddMove("30", "40");
  EXPECT_EQ(Fields(0), (Cells{"鼠标移动", "30", "40", "0", "0", "0", "0"}));
  EXPECT_EQ(views.LogLines(), (Cells{kEditedLine}));
  EXPECT_EQ(views.Text(Control::MouseType), "鼠标点击");  // back to adding, as after an add
  EXPECT_EQ(views.Text(Control::MouseX), "");
  const auto stored = store.ReadOperations();
  EXPECT_EQ(stored[0].x, "30");
  // A move's unused param1 is stored empty while the list shows "0".
  EXPECT_EQ(stored[0].param1, "");
}

TEST_F(RowEditing, TheEditedRowIsFoundByItsRecordAfterRowsMovedAboveIt) {
  AddFour();
  delay.BeginEdit(3);  // "4"
  views.listSelection = 0;
  // The copy pushes the edited "4" row from index 3 to index 4. The save still lands on that row,
  // so the editor follows its record and not its index.
  list.CopySelected();  // every row below moves down by one
  AddDelay("44");
  EXPECT_EQ(Delays(), (Cells{"1", "1", "2", "3", "44"}));
  EXPECT_EQ(StoredDelays(), (Cells{"1", "1", "2", "3", "44"}));
}

TEST_F(RowEditing, AnEditedRowThatIsGoneChangesNothing) {
  AddFour();
  delay.BeginEdit(1);
  views.listSelection = 1;
  // Deleting index 1 removes the very row ("2") the delay editor is open on.
  list.DeleteSelected();
  views.log.clear();
  AddDelay("99");
  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, "要修改的操作已不在列表中，未修改");
  EXPECT_EQ(Delays(), (Cells{"1", "3", "4"}));
  EXPECT_EQ(StoredIds(), (Ids{1, 3, 4}));
  EXPECT_TRUE(views.log.empty());
  // The editor adds again; the box keeps the value, so one more press adds it.
  EXPECT_FALSE(delay.Editing());
  EXPECT_EQ(views.Text(Control::DelayAdd), "添加");
  delay.OnAdd();
  EXPECT_EQ(Delays(), (Cells{"1", "3", "4", "99"}));
}

TEST_F(RowEditing, AnEditedRowOfAnotherMacroIsGoneToo) {
  AddFour();
  // A second macro with empty lists; ShowMacro moves the list to it, so the edited row is no
  // longer in the list.
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  delay.BeginEdit(0);
  list.ShowMacro(*second);
  AddDelay("99");
  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, "要修改的操作已不在列表中，未修改");
  // The first macro's row 0 still holds its "1".
  EXPECT_EQ(store.ReadOperations()[0].delay, "1");
}

TEST_F(RowEditing, ARefusedEditIsSaidAndTheEditorStaysOnTheRow) {
  AddFour();
  RefuseUpdates();
  delay.BeginEdit(2);
  // With the editor open, the add press saves into row 2, and the trigger refuses that update.
  AddDelay("33");
  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, "操作保存失败，列表未改变");
  EXPECT_EQ(views.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(Delays(), (Cells{"1", "2", "3", "4"}));
  // The editor stays on the row, so a later press can try the save again.
  EXPECT_TRUE(delay.Editing());
  EXPECT_TRUE(views.log.empty());
}

TEST_F(RowEditing, CancelOrReopenLeavesTheRowAsItWas) {
  AddFour();
  delay.BeginEdit(1);
  views.SetText(Control::DelayValue, "77");
  delay.CancelEdit();  // "添加延迟操作" while the editor is open on a row
  EXPECT_FALSE(delay.Editing());
  EXPECT_EQ(views.Text(Control::DelayAdd), "添加");
  EXPECT_EQ(views.Text(Control::DelayValue), "");
  mouse.CancelEdit();  // not editing: nothing happens
  keys.BeginEdit(0);   // a delay row is not the key editor's: nothing happens
  EXPECT_FALSE(keys.Editing());

  delay.BeginEdit(2);
  delay.OnOpened();  // the window closed and opened again
  EXPECT_FALSE(delay.Editing());
  AddDelay("5");
  // "5" is added as a fifth row: reopening the page dropped the edit of row 2.
  EXPECT_EQ(Delays(), (Cells{"1", "2", "3", "4", "5"}));
}

}  // namespace
}  // namespace xs
