// Macros in the store: each with its own rows in their own order and its own settings, the first
// one keeping the older tables; names unique without regard to case; all-or-nothing creation.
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

// Leaves the ID at 0 and takes the remaining fields in the order kind, x, y, three parameters,
// delay; the rows are passed to the store as content, and every ID the tests compare comes back
// from the store.
StoredOperation Row(std::string kind, std::string x, std::string y, std::string p1, std::string p2, std::string p3,
                    std::string delay) {
  return {0, std::move(kind), std::move(x), std::move(y), std::move(p1), std::move(p2), std::move(p3), std::move(delay)};
}

// Returns an empty string when n is zero or less. Repeat(50, "宏") is 150 bytes in UTF-8 but 50
// characters, so the name test that expects it to be stored shows that the length limit counts
// characters.
std::string Repeat(int n, const std::string& c) {
  std::string s;
  for (int i = 0; i < n; ++i) s += c;
  return s;
}

// Each test gets its own temporary directory and a newly created file. SetUp asserts Created, so a
// file that already existed at that path would fail the test before it runs.
class StoreMacros : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
    ASSERT_TRUE(store.Connect(path));
  }
  // Lists the IDs in the order ReadOperations returns them, which is the stored order that the
  // ordering tests check.
  Ids IdsOf(int64_t macro) {
    Ids ids;
    for (const auto& r : store.ReadOperations(macro)) ids.push_back(r.id);
    return ids;
  }
  std::vector<std::string> Delays(int64_t macro) {
    std::vector<std::string> v;
    for (const auto& r : store.ReadOperations(macro)) v.push_back(r.delay);
    return v;
  }
  // dir must stay declared before path, because path's initializer calls dir.Path and members are
  // initialized in declaration order.
  TempDir dir;
  std::string path = dir.Path("NBDA.rdb");
  Store store;
};

TEST_F(StoreMacros, CreatedMacroKeepsItsSettingsAndRowsInOrder) {
  MacroSettings s;
  s.loopIntervalMs = 1234;
  s.loop = false;
  s.count = 3;
  s.pauseAfterMoveClickMs = 0;
  s.speed = 2.5;
  s.jitterMs = 7;
  s.jitterPx = 2;
  s.stopOnMouseMove = true;
  // 18446744073709551615 is 2^64 − 1, so the seed has to round-trip through the store at the full
  // unsigned 64-bit range.
  s.seed = 18446744073709551615ull;
  const std::vector<StoredOperation> rows = {Row("延迟", "", "", "", "", "", "30"),
                                             Row("鼠标移动", "-5", "7", "", "", "", ""),
                                             Row("键盘操作", "0", "0", "17", "", "", "0")};
  const auto id = store.CreateMacro("Second", s, rows);
  ASSERT_TRUE(id);
  EXPECT_NE(*id, kFirstMacroId);
  EXPECT_EQ(store.ReadMacroSettings(*id), s);
  const auto back = store.ReadOperations(*id);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].delay, "30");
  EXPECT_EQ(back[0].x, "0");  // "" stands for the default
  EXPECT_EQ(back[1].x, "-5");
  EXPECT_EQ(back[2].param1, "17");
  // The first macro is untouched, its settings still the older tables'.
  EXPECT_TRUE(store.ReadOperations(kFirstMacroId).empty());
  // The first macro reports 20001, the loop interval that a newly created file holds in its older
  // tables.
  EXPECT_EQ(store.ReadMacroSettings(kFirstMacroId)->loopIntervalMs, 20001);
  const auto macros = store.ReadMacros();
  ASSERT_EQ(macros.size(), 2u);
  // The created macro is listed second, after the first macro.
  EXPECT_EQ(macros[1].name, "Second");
  EXPECT_EQ(macros[1].rowCount, 3);
}

// The first macro gets its one row from InsertDelay without a macro ID. The second gets two rows
// from CreateMacro, so all counted gives {1, 2}. The macro passed to ReadMacros reports 0, and an
// unknown ID changes no count.
TEST_F(StoreMacros, ReadMacrosCountsEveryMacrosRowsButTheOneLeftUncounted) {
  ASSERT_TRUE(store.InsertDelay("1"));
  const auto second = store.CreateMacro("Second", {}, std::vector<StoredOperation>(2, Row("延迟", "", "", "", "", "", "5")));
  ASSERT_TRUE(second);
  const struct {
    const char* name;
    int64_t uncounted;
    std::vector<int64_t> counts;
  } cases[] = {
      {"all counted", 0, {1, 2}},
      {"the first left uncounted", kFirstMacroId, {0, 2}},
      {"the second left uncounted", *second, {1, 0}},
      {"an ID no macro has", *second + 1, {1, 2}},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> counts;
    for (const StoredMacro& m : store.ReadMacros(c.uncounted)) counts.push_back(m.rowCount);
    EXPECT_EQ(counts, c.counts) << c.name;
  }
}

// "默认宏" is the first macro's name in a new file, so no other macro can take it.
TEST_F(StoreMacros, NamesAreOneToFiftyCharactersAndUniqueWithoutRegardToCase) {
  ASSERT_TRUE(store.CreateMacro("Alpha", {}, {}));
  const struct {
    const char* name;
    std::string text;
    bool stored;
  } cases[] = {
      {"empty", "", false},
      {"taken in another case", "ALPHA", false},
      {"taken by the first macro", "默认宏", false},
      {"fifty Chinese characters", Repeat(50, "宏"), true},
      {"fifty-one characters", Repeat(51, "a"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store.CreateMacro(c.text, {}, {}).has_value(), c.stored) << c.name;
  }
  // The three macros are the first macro, "Alpha" and the fifty-character name.
  EXPECT_EQ(store.ReadMacros().size(), 3u);
}

// The first and last rows are valid, yet none of the three may be stored. Each attempt reuses
// "Broken", which also shows that a refused creation leaves the name free.
TEST_F(StoreMacros, ABadRowStoresNothingAtAll) {
  const std::vector<StoredOperation> rows = {Row("延迟", "", "", "", "", "", "30"),
                                             Row("延迟", "", "", "", "", "", "2147483648"),  // over 32 bits
                                             Row("延迟", "", "", "", "", "", "1")};
  EXPECT_FALSE(store.CreateMacro("Broken", {}, rows));
  const std::vector<StoredOperation> longText = {Row("键盘操作", "", "", Repeat(51, "1"), "", "", "")};
  EXPECT_FALSE(store.CreateMacro("Broken", {}, longText));
  MacroSettings outOfRange;
  // A speed of 11 is refused, while the 2.5 of the first test is accepted.
  outOfRange.speed = 11;
  EXPECT_FALSE(store.CreateMacro("Broken", outOfRange, {}));
  // One macro means only the first one is left, and the count of 数据存放 shows that no row of any
  // attempt remains.
  EXPECT_EQ(store.ReadMacros().size(), 1u);
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM 数据存放"), "0");
}

TEST_F(StoreMacros, EachMacroHasItsOwnRunSettingsAndTheFirstKeepsTheOlderTables) {
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  ASSERT_TRUE(store.SetLoopInterval("777", *second));
  ASSERT_TRUE(store.SetRunModeCustom("4", *second));
  EXPECT_EQ(store.ReadLoopInterval(*second), "777");
  EXPECT_EQ(store.ReadRunMode(*second)->loopFlag, "FALSE");
  EXPECT_EQ(store.ReadRunMode(*second)->count, "4");
  EXPECT_EQ(store.ReadLoopInterval(), "20001");
  EXPECT_EQ(store.ReadRunMode()->loopFlag, "TRUE");

  ASSERT_TRUE(store.SetLoopInterval("555"));
  ASSERT_TRUE(store.SetRunModeCustom("9"));
  EXPECT_EQ(QueryText(path, "SELECT 运行时间 FROM 运行时间"), "555");
  // ReadRunMode reports the loop flag as "FALSE", but the older table holds it as 0 beside the
  // count 9.
  EXPECT_EQ(QueryText(path, "SELECT 运行次数 || ',' || 是否循环 FROM 代码运行次数"), "9,0");
  EXPECT_EQ(store.ReadLoopInterval(*second), "777");

  MacroSettings options = *store.ReadMacroSettings(*second);
  options.pauseAfterMoveClickMs = 0;
  ASSERT_TRUE(store.SetMacroOptions(*second, options));
  EXPECT_EQ(store.ReadMacroSettings(*second)->pauseAfterMoveClickMs, 0);
  // Options are per macro: the first macro keeps its default of 500.
  EXPECT_EQ(store.ReadMacroSettings(kFirstMacroId)->pauseAfterMoveClickMs, 500);
  // A macro that is gone: every write fails.
  EXPECT_FALSE(store.SetLoopInterval("1", 99));
  EXPECT_FALSE(store.SetRunModeInfinite(99));
  EXPECT_FALSE(store.SetMacroOptions(99, options));
  EXPECT_FALSE(store.ReadMacroSettings(99));
}

TEST_F(StoreMacros, RowsGoToTheirMacroAndDeletingAMacroTakesItsRows) {
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  ASSERT_TRUE(store.InsertDelay("1"));
  ASSERT_TRUE(store.InsertDelay("2", *second));
  ASSERT_TRUE(store.InsertKeys("65", "", "", *second));
  EXPECT_EQ(Delays(kFirstMacroId), (std::vector<std::string>{"1"}));
  EXPECT_EQ(store.ReadOperations(*second).size(), 2u);
  // Clears only the second macro's rows, which the next two checks confirm.
  ASSERT_TRUE(store.DeleteAllOperations(*second));
  EXPECT_TRUE(store.ReadOperations(*second).empty());
  EXPECT_EQ(Delays(kFirstMacroId), (std::vector<std::string>{"1"}));

  ASSERT_TRUE(store.InsertDelay("3", *second));
  ASSERT_TRUE(store.DeleteMacro(*second));
  EXPECT_EQ(store.ReadMacros().size(), 1u);
  // The one row left is the first macro's "1"; the second macro's "3" went with it.
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM 数据存放"), "1");
  EXPECT_FALSE(store.DeleteMacro(*second));       // gone already
  EXPECT_FALSE(store.DeleteMacro(kFirstMacroId));  // never
  EXPECT_EQ(store.ReadMacros().size(), 1u);
}

TEST_F(StoreMacros, RenameKeepsTheRulesOfNames) {
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  EXPECT_TRUE(store.RenameMacro(*second, "SECOND"));  // its own name in another case
  EXPECT_FALSE(store.RenameMacro(*second, "默认宏"));
  EXPECT_FALSE(store.RenameMacro(*second, ""));
  EXPECT_FALSE(store.RenameMacro(99, "x"));
  EXPECT_EQ(store.ReadMacros()[1].name, "SECOND");
}

TEST_F(StoreMacros, OrderIsStoredAndRowsWithoutAPlaceComeLast) {
  for (const char* ms : {"1", "2", "3", "4"}) ASSERT_TRUE(store.InsertDelay(ms));
  // A new file gives its first rows IDs 1 to 4.
  ASSERT_EQ(IdsOf(kFirstMacroId), (Ids{1, 2, 3, 4}));
  ASSERT_TRUE(store.StoreOrder(kFirstMacroId, Ids{3, 1, 4, 2}));
  EXPECT_EQ(IdsOf(kFirstMacroId), (Ids{3, 1, 4, 2}));
  // An append, and a row written by another tool with only the older columns: both after the
  // placed rows, in ID order, and both in the first macro.
  ASSERT_TRUE(store.InsertDelay("5"));
  // The row is inserted without the macro and order columns, yet it is read as part of the first
  // macro.
  ASSERT_TRUE(ExecSql(path, "INSERT INTO 数据存放 (类型, 延迟) VALUES ('延迟', 6)"));
  EXPECT_EQ(IdsOf(kFirstMacroId), (Ids{3, 1, 4, 2, 5, 6}));
  ASSERT_TRUE(store.StoreOrder(kFirstMacroId, Ids{6, 3, 1, 4, 2, 5}));
  EXPECT_EQ(IdsOf(kFirstMacroId), (Ids{6, 3, 1, 4, 2, 5}));
  // IDs of another macro or of no record are passed over.
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  // ID 6 belongs to the first macro and 99 to no row; the call still succeeds, and neither macro
  // changes.
  ASSERT_TRUE(store.StoreOrder(*second, Ids{6, 99}));
  EXPECT_EQ(IdsOf(kFirstMacroId), (Ids{6, 3, 1, 4, 2, 5}));
  EXPECT_TRUE(store.ReadOperations(*second).empty());
}

TEST_F(StoreMacros, UpdateAndCopyKeepIdsPlacesAndMacros) {
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  ASSERT_TRUE(store.InsertClick("鼠标点击", "左键", "单击", *second));
  ASSERT_TRUE(store.InsertDelay("9", *second));
  const Ids before = IdsOf(*second);
  // An update replaces every field. The click's "左键" in param1 becomes empty, while the ID and the
  // row's place stay the same.
  ASSERT_TRUE(store.UpdateOperation(before[0], Row("鼠标移动", "10", "-20", "", "", "", "0")));
  auto rows = store.ReadOperations(*second);
  EXPECT_EQ(IdsOf(*second), before);
  EXPECT_EQ(rows[0].kind, "鼠标移动");
  EXPECT_EQ(rows[0].x, "10");
  EXPECT_EQ(rows[0].param1, "");
  // Coordinates must be whole numbers, so "1.5" is refused and x stays "10".
  EXPECT_FALSE(store.UpdateOperation(before[0], Row("鼠标移动", "1.5", "0", "", "", "", "0")));  // not a number
  EXPECT_FALSE(store.UpdateOperation(999, Row("延迟", "0", "0", "", "", "", "1")));            // no such row
  EXPECT_EQ(store.ReadOperations(*second)[0].x, "10");

  const auto copy = store.CopyOperation(before[1]);
  ASSERT_TRUE(copy);
  // A copy gets a new ID and is placed directly after the row it was copied from.
  EXPECT_EQ(IdsOf(*second), (Ids{before[0], before[1], *copy}));
  EXPECT_EQ(store.ReadOperations(*second)[2].delay, "9");
  // quote() tells NULL apart from empty text, which the strings of ReadOperations cannot; the copy
  // keeps the delay row's 参数一 as NULL.
  EXPECT_EQ(QueryText(path, "SELECT quote(参数一) FROM 数据存放 WHERE ID = " + std::to_string(*copy)), "NULL");
  EXPECT_FALSE(store.CopyOperation(999));
}

TEST_F(StoreMacros, EveryChangeStampsItsMacrosTime) {
  int tick = 0;
  // Each call of the time source returns the next stamp, "t1", "t2" and so on. The expectations
  // below show one new stamp per successful change, written to the macro that was changed.
  store.SetTimeSource([&tick] { return std::string("t").append(std::to_string(++tick)); });
  // Returns "none" for a missing macro, so it cannot be confused with the first macro's empty
  // stamp.
  const auto modified = [this](int64_t macro) {
    for (const auto& m : store.ReadMacros())
      if (m.id == macro) return m.modified;
    return std::string("none");
  };
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  EXPECT_EQ(modified(*second), "t1");
  EXPECT_EQ(modified(kFirstMacroId), "");  // the upgrade cannot know when it last changed
  const auto id = store.InsertDelay("1", *second);
  ASSERT_TRUE(id);
  EXPECT_EQ(modified(*second), "t2");
  ASSERT_TRUE(store.UpdateOperation(*id, Row("延迟", "", "", "", "", "", "2")));
  EXPECT_EQ(modified(*second), "t3");
  ASSERT_TRUE(store.CopyOperation(*id));
  EXPECT_EQ(modified(*second), "t4");
  ASSERT_TRUE(store.DeleteOperation(*id));
  EXPECT_EQ(modified(*second), "t5");
  ASSERT_TRUE(store.SetLoopInterval("10", *second));
  EXPECT_EQ(modified(*second), "t6");
  ASSERT_TRUE(store.RenameMacro(*second, "Third"));
  EXPECT_EQ(modified(*second), "t7");
  // Without a macro ID, the change stamps the first macro as t8, and the second keeps t7.
  ASSERT_TRUE(store.SetRunModeCustom("3"));
  EXPECT_EQ(modified(kFirstMacroId), "t8");
  EXPECT_EQ(modified(*second), "t7");
  // A refused write stamps nothing.
  EXPECT_FALSE(store.InsertDelay("x", *second));
  EXPECT_EQ(modified(*second), "t7");
}

TEST_F(StoreMacros, CurrentMacroIsRemembered) {
  EXPECT_EQ(store.ReadCurrentMacro(), kFirstMacroId);
  const auto second = store.CreateMacro("Second", {}, {});
  ASSERT_TRUE(second);
  // The current macro is written to the file, so it survives Disconnect and Connect.
  ASSERT_TRUE(store.SetCurrentMacro(*second));
  store.Disconnect();
  ASSERT_TRUE(store.Connect(path));
  EXPECT_EQ(store.ReadCurrentMacro(), *second);
  // With a stored value that is not a number, ReadCurrentMacro returns nothing rather than the
  // first macro.
  ASSERT_TRUE(ExecSql(path, "UPDATE 选项 SET 值 = 'x' WHERE 名称 = '当前宏'"));
  EXPECT_FALSE(store.ReadCurrentMacro());
}

}  // namespace
}  // namespace xs
