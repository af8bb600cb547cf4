// Places of rows (顺序): appended rows take the place after the last one, so that a move or a
// copy writes only the row that moved (PlaceBetween, CopyOperationBetween), and rows without a place (older files,
// other tools) keep coming last in ID order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeSystem.h"
#include "StoreFiles.h"
#include "store/Store.h"

namespace xs {
namespace {

using ::xs::testing::ExecSql;
using ::xs::testing::QueryText;
using ::xs::testing::TempDir;

using Ids = std::vector<int64_t>;

class StorePlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
    ASSERT_TRUE(store.Connect(path));
    for (const char* ms : {"1", "2", "3", "4"}) ASSERT_TRUE(store.InsertDelay(ms));
  }
  Ids IdsOf(int64_t macro = kFirstMacroId) {
    Ids ids;
    for (const auto& r : store.ReadOperations(macro)) ids.push_back(r.id);
    return ids;
  }
  std::string Unplaced() { return QueryText(path, "SELECT count(*) FROM 数据存放 WHERE 顺序 IS NULL"); }
  TempDir dir;
  std::string path = dir.Path("NBDA.rdb");
  Store store;
};

TEST_F(StorePlaces, AppendedRowsArePlacedAndOneRowMovesBetweenItsNeighbours) {
  EXPECT_EQ(Unplaced(), "0");
  struct Case {
    const char* name;
    int64_t id, after, before;
    Ids expected;
  };
  const Case cases[] = {
      {"to the front", 3, 0, 1, {3, 1, 2, 4}},
      {"to the end", 1, 4, 0, {3, 2, 4, 1}},
      {"between two", 1, 3, 2, {3, 1, 2, 4}},
      {"back between two", 3, 2, 4, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = QueryText(path, "SELECT group_concat(顺序) FROM 数据存放 WHERE ID <> " + std::to_string(c.id));
    ASSERT_TRUE(store.PlaceBetween(kFirstMacroId, c.id, c.after, c.before));
    EXPECT_EQ(IdsOf(), c.expected);
    EXPECT_EQ(QueryText(path, "SELECT group_concat(顺序) FROM 数据存放 WHERE ID <> " + std::to_string(c.id)), before)
        << "only the row that moved is written";
  }
}

TEST_F(StorePlaces, WithoutRoomOrPlacesNothingIsWrittenAndStoreOrderPlacesEveryRowAgain) {
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  ASSERT_TRUE(store.InsertDelay("9", *second));
  EXPECT_FALSE(store.PlaceBetween(kFirstMacroId, 1, 2, 5)) << "a neighbour of another macro";
  EXPECT_FALSE(store.PlaceBetween(kFirstMacroId, 5, 1, 2)) << "a row of another macro";
  EXPECT_FALSE(store.PlaceBetween(kFirstMacroId, 1, 2, 99)) << "no such neighbour";
  bool noRoom = true;
  EXPECT_FALSE(store.CopyOperationBetween(99, 1, 2, &noRoom)) << "no such row";
  EXPECT_FALSE(noRoom);
  // Copies into one gap (copied and placed in one write) halve it each time until there is no
  // room left; the copy that finds none is not written at all.
  int copies = 0;
  for (int64_t above = 1;; ++copies) {
    const std::string rows = QueryText(path, "SELECT count(*) FROM 数据存放");
    const auto copy = store.CopyOperationBetween(1, above, 2, &noRoom);
    if (!copy) {
      EXPECT_TRUE(noRoom);
      EXPECT_EQ(QueryText(path, "SELECT count(*) FROM 数据存放"), rows) << "nothing written";
      break;
    }
    EXPECT_EQ(IdsOf()[static_cast<size_t>(copies) + 1], *copy) << "right below the one copied before";
    above = *copy;
  }
  EXPECT_EQ(copies, 32) << "room for 32 halvings of a step";
  const Ids before = IdsOf();
  ASSERT_TRUE(store.StoreOrder(kFirstMacroId, before));
  EXPECT_EQ(IdsOf(), before);
  EXPECT_TRUE(store.PlaceBetween(kFirstMacroId, before.back(), before[0], before[1])) << "room again";

  // A row written by an older program has no place: appends then take none either, so they
  // still come last in ID order, and a move needs every row placed first.
  ASSERT_TRUE(ExecSql(path, "INSERT INTO 数据存放 (类型, 延迟) VALUES ('延迟', 6)"));
  const auto appended = store.InsertDelay("7");
  ASSERT_TRUE(appended);
  const Ids now = IdsOf();
  EXPECT_EQ(now.back(), *appended);
  EXPECT_EQ(Unplaced(), "2");
  EXPECT_FALSE(store.PlaceBetween(kFirstMacroId, now[0], now[now.size() - 2], now.back()));
  EXPECT_EQ(IdsOf(), now) << "nothing written";
  ASSERT_TRUE(store.StoreOrder(kFirstMacroId, now));
  EXPECT_EQ(Unplaced(), "0");
  EXPECT_EQ(IdsOf(*second), (Ids{5}));
}

}  // namespace
}  // namespace xs
