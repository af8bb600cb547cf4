// The rows behind the list of a long macro through moves, copies, deletes and switches: after
// every step the list shows what the store holds (order, IDs, fields) and what the user did.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "StoreFiles.h"
#include "operations/OperationsTestRig.h"
#include "operations/Texts.h"

namespace xs {
namespace {

using Ids = std::vector<int64_t>;

constexpr int kRows = 3000;

std::vector<StoredOperation> MadeRows(int count) {
  std::vector<StoredOperation> rows;
  for (int i = 0; i < count; ++i) {
    if (i % 3 == 0) rows.push_back({0, texts::kKindMove, std::to_string(i), std::to_string(-i), "", "", "", ""});
    if (i % 3 == 1) rows.push_back({0, texts::kKindKeys, "", "", std::to_string(65 + i % 26), "", "", ""});
    if (i % 3 == 2) rows.push_back({0, texts::kKindDelay, "", "", "", "", "", std::to_string(i)});
  }
  return rows;
}

class BigMacroRows : public ::xs::testing::OperationsRig {
 protected:
  void SetUp() override {
    OperationsRig::SetUp();
    const auto made = store.CreateMacro("big", {}, MadeRows(kRows));
    ASSERT_TRUE(made);
    big = *made;
    list.ShowMacro(big);
    for (int r = 0; r < list.RowCount(); ++r) model.push_back(list.StoreIdOf(r));
  }

  // The list against the model of what the user did, and against the store row by row.
  void ExpectListIsTheStore() {
    Ids shown;
    for (int r = 0; r < list.RowCount(); ++r) shown.push_back(list.StoreIdOf(r));
    ASSERT_EQ(shown, model);
    ASSERT_EQ(views.listRowCount, list.RowCount());
    const std::vector<StoredOperation> stored = store.ReadOperations(big);
    ASSERT_EQ(stored.size(), model.size());
    const auto orZero = [](const std::string& f) { return f.empty() ? std::string("0") : f; };
    for (size_t r = 0; r < stored.size(); ++r) {
      const int row = static_cast<int>(r);
      const StoredOperation& s = stored[r];
      ASSERT_EQ(s.id, model[r]) << "row " << r;
      ASSERT_EQ(list.CellText(row, kColRowNumber), std::to_string(r + 1));
      ASSERT_EQ(Fields(row), (std::vector<std::string>{s.kind, orZero(s.x), orZero(s.y), orZero(s.param1),
                                                       orZero(s.param2), orZero(s.param3), orZero(s.delay)}))
          << "row " << r;
    }
  }
  void Select(int row) { views.listSelection = row; }

  int64_t big = 0;
  Ids model;
};

TEST_F(BigMacroRows, MovesCopiesDeletesAndSwitchesKeepTheListAndTheStoreAlike) {
  const auto move = [this](int from, int to) {
    const int64_t id = model[static_cast<size_t>(from)];
    model.erase(model.begin() + from);
    model.insert(model.begin() + to, id);
  };
  const auto copied = [this](int row) {
    // The copy: a new record right below, selected, its own ID in column 1.
    const int64_t id = list.StoreIdOf(row + 1);
    EXPECT_GT(id, *std::max_element(model.begin(), model.end()));
    model.insert(model.begin() + row + 1, id);
    EXPECT_EQ(views.listSelection, row + 1);
    EXPECT_EQ(list.CellText(row + 1, kColRecordId), std::to_string(id));
  };
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const int last = kRows - 1;
  const Step steps[] = {
      {"first row dragged below the last", [&] { list.MoveRow(0, kRows); move(0, last); }},
      {"last row dragged above the first", [&] { list.MoveRow(last, 0); move(last, 0); }},
      {"a row dragged 100 rows down", [&] { list.MoveRow(1500, 1601); move(1500, 1600); }},
      {"a row dragged 100 rows up", [&] { list.MoveRow(1600, 1500); move(1600, 1500); }},
      {"上移", [&] { Select(700); list.MoveSelectedUp(); move(700, 699); EXPECT_EQ(views.listSelection, 699); }},
      {"下移", [&] { Select(700); list.MoveSelectedDown(); move(700, 701); EXPECT_EQ(views.listSelection, 701); }},
      {"上移 of the first row does nothing", [&] { Select(0); list.MoveSelectedUp(); }},
      {"复制 of the first row", [&] { Select(0); list.CopySelected(); copied(0); }},
      {"复制 of the last row", [&] { Select(list.RowCount() - 1); list.CopySelected(); copied(list.RowCount() - 2); }},
      {"40 copies into one gap (its room runs out)", [&] {
         for (int i = 0; i < 40; ++i) {
           Select(1000 + i);
           list.CopySelected();
           copied(1000 + i);
         }
       }},
      {"删除 of the first, the last and a middle row", [&] {
         for (const int row : {list.RowCount() - 1, 1234, 0}) {
           Select(row);
           list.DeleteSelected();
           model.erase(model.begin() + row);
           EXPECT_EQ(views.listSelection, -1);
         }
         // Column 1 then shows every row's own ID, as a rebuild from the store does.
         for (const int row : {0, 1000, list.RowCount() - 1})
           EXPECT_EQ(list.CellText(row, kColRecordId), std::to_string(model[static_cast<size_t>(row)]));
       }},
      {"switched to the first macro and back", [&] {
         list.ShowMacro(kFirstMacroId);
         EXPECT_EQ(list.RowCount(), 0);
         list.ShowMacro(big);
       }},
      {"a row dragged after the switch", [&] { list.MoveRow(5, 2000); move(5, 1999); }},
      {"a restart", [&] { Restart(); list.ShowMacro(big); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    ExpectListIsTheStore();
  }
  EXPECT_TRUE(views.messages.empty());
}

// A shown macro's rows are read from the store when first asked for, a block at a time: rows that
// were never read move, are copied and deleted, and then read as the store has them, wherever
// they went; a label copied from an unread row stays with the row.
TEST_F(BigMacroRows, RowsNotReadYetGoThroughMovesCopiesAndDeletesAsTheStoreHasThem) {
  ASSERT_TRUE(list.SetLabel(2900, "far"));
  const int64_t labelled = list.StoreIdOf(2900);
  list.ShowMacro(kFirstMacroId);
  list.ShowMacro(big);  // nothing of it read since
  const auto move = [this](int from, int to) {
    const int64_t id = model[static_cast<size_t>(from)];
    model.erase(model.begin() + from);
    model.insert(model.begin() + to, id);
  };
  list.MoveRow(2500, 10);  // into a block not read either
  move(2500, 10);
  list.MoveRow(20, 2999);
  move(20, 2998);
  const int row = list.RowOfStoreId(labelled);  // copied without its label
  ASSERT_EQ(row, 2899);
  Select(row);
  list.CopySelected();
  model.insert(model.begin() + row + 1, list.StoreIdOf(row + 1));
  EXPECT_EQ(list.CellText(row + 1, kColLabel), "");
  EXPECT_EQ(list.CellText(row, kColLabel), "far");
  Select(1700);
  list.DeleteSelected();
  model.erase(model.begin() + 1700);
  // Read from the far end first: the rows near the start are still unread when the end is read.
  EXPECT_EQ(list.CellText(list.RowCount() - 1, kColKind),
            store.ReadOperations(big)[static_cast<size_t>(list.RowCount() - 1)].kind);
  ExpectListIsTheStore();
  EXPECT_TRUE(views.messages.empty());
}

TEST_F(BigMacroRows, RowsOfAnOlderFileWithoutPlacesAreAllPlacedByTheFirstMove) {
  Sql("UPDATE 数据存放 SET 顺序 = NULL WHERE 宏 = " + std::to_string(big));
  list.ShowMacro(big);
  // Without places the rows come in ID order, which is the order they were made in.
  ExpectListIsTheStore();
  list.MoveRow(10, 20);
  const int64_t id = model[10];
  model.erase(model.begin() + 10);
  model.insert(model.begin() + 19, id);
  ExpectListIsTheStore();
  EXPECT_EQ(testing::QueryText(path, "SELECT count(*) FROM 数据存放 WHERE 顺序 IS NULL"), "0");
  Select(0);
  list.CopySelected();
  model.insert(model.begin() + 1, list.StoreIdOf(1));
  ExpectListIsTheStore();
}

}  // namespace
}  // namespace xs
