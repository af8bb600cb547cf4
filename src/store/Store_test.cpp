/*
 * Exercises Store against a real SQLite file: the fixture creates a fresh file with
 * CreateIfMissing and connects to it before every test, and each test writes through Store's
 * insert and set methods and checks what its read methods return. Some tests write into the same
 * file behind Store's back, through testing::ExecSql or a second testing::SqlFile connection, to
 * act as another tool or as a holder of the write lock. The StoreConnect tests need no fixture:
 * they check that creation and Connect refuse missing folders and foreign or damaged files, and
 * leave such files byte for byte as they were.
 */
#include "store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FakeSystem.h"
#include "SqlFile.h"
#include "StoreFiles.h"

namespace xs {
namespace {

using ::xs::testing::TempDir;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ASSERTs end the test during setup, so every test body starts on a newly created file
    // with a live connection.
    ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
    ASSERT_TRUE(store.Connect(path));
  }
  // dir must stay declared before path: members are initialized in declaration order, and path's
  // initializer calls dir.Path.
  TempDir dir;
  std::string path = dir.Path("NBDA.rdb");
  Store store;
};

TEST_F(StoreTest, NewFileHoldsTheFirstRows) {
  // A new file is expected to hold an interval of 20001, run mode TRUE with count 10, one position
  // row and no operations.
  EXPECT_EQ(store.ReadLoopInterval(), "20001");
  const auto mode = store.ReadRunMode();
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->loopFlag, "TRUE");
  EXPECT_EQ(mode->count, "10");
  const auto qq = store.ReadPositions("QQ.exe");
  ASSERT_EQ(qq.size(), 1u);
  EXPECT_EQ(qq[0].x, "110");
  EXPECT_EQ(qq[0].y, "1530");
  EXPECT_TRUE(store.ReadOperations().empty());
}

TEST_F(StoreTest, ProcessNamesMatchWithoutRegardToCase) {
  // Matching ignores case but not length, so a shorter name finds nothing.
  EXPECT_EQ(store.ReadPositions("qq.exe").size(), 1u);
  EXPECT_EQ(store.ReadPositions("QQ.EXE").size(), 1u);
  EXPECT_TRUE(store.ReadPositions("QQ.ex").empty());
}

TEST_F(StoreTest, EachInsertReadsBackAsTextWithNullsEmptyAndNumbersDecimal) {
  // Ids start at 1 on a new file, and InsertKeys and InsertDelay fill in their own kind, which the
  // reads below check.
  ASSERT_TRUE(store.InsertClick("鼠标点击", "左键", "单击"));
  ASSERT_TRUE(store.InsertMove("鼠标移动", "007", "-5"));
  ASSERT_TRUE(store.InsertKeys("17", "86", ""));
  ASSERT_TRUE(store.InsertDelay("４０００"));  // full-width digits store their value
  const auto rows = store.ReadOperations();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].id, 1);
  EXPECT_EQ(rows[0].kind, "鼠标点击");
  EXPECT_EQ(rows[0].param1, "左键");
  EXPECT_EQ(rows[0].param2, "单击");
  EXPECT_EQ(rows[0].param3, "");  // Null
  EXPECT_EQ(rows[0].x, "0");       // default
  // "007" comes back as 7 because number fields are read back in decimal, not as the text that
  // went in.
  EXPECT_EQ(rows[1].x, "7");
  EXPECT_EQ(rows[1].y, "-5");
  EXPECT_EQ(rows[1].param1, "");
  EXPECT_EQ(rows[2].kind, "键盘操作");
  EXPECT_EQ(rows[2].param2, "86");
  EXPECT_EQ(rows[2].param3, "");  // an empty text, allowed
  EXPECT_EQ(rows[3].kind, "延迟");
  EXPECT_EQ(rows[3].delay, "4000");
}

// Values another tool may have written, each read back as the row's text: numbers in decimal,
// a Null as the empty text, a number put into a text column as its text, a real as its text.
TEST_F(StoreTest, RowsWrittenByAnotherToolReadBackFieldByField) {
  const struct {
    const char* name;
    const char* values;  // 类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 标签
    std::vector<std::string> fields;
  } cases[] = {
      {"Nulls", "NULL, 0, 0, NULL, NULL, NULL, 0, NULL", {"", "0", "0", "", "", "", "0", ""}},
      {"extreme numbers", "'鼠标移动', -2147483648, 2147483647, '', '', '', 2147483647, NULL",
       {"鼠标移动", "-2147483648", "2147483647", "", "", "", "2147483647", ""}},
      {"numbers in text columns", "'键盘操作', 0, 0, 17, 86, 1.5, 0, 'L1'", {"键盘操作", "0", "0", "17", "86", "1.5", "0", "L1"}},
      {"texts of numbers in number columns", "'延迟', '12', ' 7', 'a', 'b', 'c', '0500', NULL",
       {"延迟", "12", "7", "a", "b", "c", "500", ""}},
      {"a real in a number column", "'延迟', 1.5, -0.25, '', '', '', 2.0, NULL", {"延迟", "1.5", "-0.25", "", "", "", "2", ""}},
      {"blobs in text columns", "'延迟', 0, 0, X'414243', X'', '', 0, NULL", {"延迟", "0", "0", "ABC", "", "", "0", ""}},
  };
  for (const auto& c : cases) {
    // Clearing first leaves exactly one row per case, so rows[0] is the one just written.
    ASSERT_TRUE(store.DeleteAllOperations(kFirstMacroId));
    std::string error;
    // The row goes in through raw SQL on the same file while store stays connected, as another
    // tool would write it.
    ASSERT_TRUE(testing::ExecSql(path,
                                 std::string("INSERT INTO 数据存放 (类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 标签) VALUES (") +
                                     c.values + ")",
                                 &error))
        << c.name << ": " << error;
    const auto rows = store.ReadOperations();
    ASSERT_EQ(rows.size(), 1u) << c.name;
    const StoredOperation& r = rows[0];
    EXPECT_EQ((std::vector<std::string>{r.kind, r.x, r.y, r.param1, r.param2, r.param3, r.delay, r.label}), c.fields)
        << c.name;
  }
}

struct RefusedNumber {
  const char* name;
  const char* text;
};

// Taking StoreTest as the base gives each parameter its own fresh file.
class StoreRefusesBareValues : public StoreTest, public ::testing::WithParamInterface<RefusedNumber> {};

// Each text is tried in every method that takes a number, and then the defaults of a new file must
// still be there, so no refused call wrote any part of a row.
TEST_P(StoreRefusesBareValues, EveryBareNumberStatementRefusesAndChangesNothing) {
  const char* t = GetParam().text;
  EXPECT_FALSE(store.InsertMove("鼠标移动", t, "1"));
  EXPECT_FALSE(store.InsertMove("鼠标移动", "1", t));
  EXPECT_FALSE(store.InsertDelay(t));
  EXPECT_FALSE(store.SetLoopInterval(t));
  EXPECT_FALSE(store.SetRunModeCustom(t));
  EXPECT_TRUE(store.ReadOperations().empty());
  EXPECT_EQ(store.ReadLoopInterval(), "20001");
  EXPECT_EQ(store.ReadRunMode()->loopFlag, "TRUE");
  EXPECT_EQ(store.ReadRunMode()->count, "10");
}

// Each name becomes the test's suffix, so it may hold only letters, digits and underscores.
// "too_big" is one past 2147483647, the largest accepted value, and " 5" is refused here although
// " 7" written by another tool reads back as 7.
INSTANTIATE_TEST_SUITE_P(Values, StoreRefusesBareValues,
                         ::testing::Values(RefusedNumber{"empty", ""}, RefusedNumber{"lone_minus", "-"},
                                           RefusedNumber{"digits_then_letters", "12a"},
                                           RefusedNumber{"blank", " "}, RefusedNumber{"leading_blank", " 5"},
                                           RefusedNumber{"too_big", "2147483648"},
                                           RefusedNumber{"forty_digits", "1234567890123456789012345678901234567890"},
                                           RefusedNumber{"sql", "1; DROP TABLE 数据存放"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, QuotedValuesAreStoredAsTheyAreQuotesIncluded) {
  const std::string name = "it's \"odd\" 名字.exe";
  // The y value reads back whole and ReadPositions still works afterwards, so the text went in as
  // data and the table still exists.
  ASSERT_TRUE(store.InsertPosition(name, "1'0", "x'); DROP TABLE 进程位置;--"));
  const auto rows = store.ReadPositions(name);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].x, "1'0");
  EXPECT_EQ(rows[0].y, "x'); DROP TABLE 进程位置;--");
  EXPECT_TRUE(store.InsertKeys("'", "''", "\\"));
}

TEST_F(StoreTest, LengthLimitsCountCharactersNotBytes) {
  const auto chars = [](int n, const std::string& c) {
    std::string s;
    for (int i = 0; i < n; ++i) s += c;
    return s;
  };
  // Limits are counted in characters: 50 pass and 51 fail, whatever the number of bytes per
  // character.
  EXPECT_TRUE(store.InsertPosition(chars(50, "a"), "", ""));
  EXPECT_FALSE(store.InsertPosition(chars(51, "a"), "", ""));
  EXPECT_TRUE(store.InsertPosition(chars(50, "进"), "", ""));  // 150 bytes, 50 characters
  EXPECT_FALSE(store.InsertPosition(chars(51, "进"), "", ""));
  EXPECT_FALSE(store.InsertPosition("p", chars(51, "1"), ""));
  EXPECT_FALSE(store.InsertKeys(chars(51, "1"), "", ""));
  EXPECT_TRUE(store.InsertKeys(chars(50, "1"), "", ""));
  // A kind of 256 characters is refused.
  EXPECT_FALSE(store.InsertClick(chars(256, "类"), "左键", "单击"));
}

TEST_F(StoreTest, IdsAreNeverReusedAfterDeletingAll) {
  // Ids keep rising: deleting all rows or deleting the highest row never brings back a used id, so
  // the ids run 1, 2, then 3 and 4.
  ASSERT_EQ(store.InsertDelay("1"), 1);
  ASSERT_EQ(store.InsertDelay("2"), 2);
  ASSERT_TRUE(store.DeleteAllOperations());
  EXPECT_EQ(store.InsertDelay("3"), 3);
  ASSERT_TRUE(store.DeleteOperation(3));  // the highest
  EXPECT_EQ(store.InsertDelay("4"), 4);
  EXPECT_TRUE(store.DeleteOperation(99));  // matches nothing: still a success
}

TEST_F(StoreTest, SecondPositionSaveAddsARowReadOldestFirst) {
  ASSERT_TRUE(store.InsertPosition("a.exe", "1", "2"));
  // The same name in another case adds a second row rather than replacing the first, and both come
  // back oldest first under either spelling.
  ASSERT_TRUE(store.InsertPosition("A.EXE", "3", "4"));
  const auto rows = store.ReadPositions("a.exe");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].x, "3");
}

TEST_F(StoreTest, RunModeAndIntervalRoundTrip) {
  ASSERT_TRUE(store.SetRunModeCustom("5"));
  EXPECT_EQ(store.ReadRunMode()->loopFlag, "FALSE");
  EXPECT_EQ(store.ReadRunMode()->count, "5");
  ASSERT_TRUE(store.SetRunModeInfinite());  // leaves the count as it was
  EXPECT_EQ(store.ReadRunMode()->loopFlag, "TRUE");
  EXPECT_EQ(store.ReadRunMode()->count, "5");
  // A negative interval is accepted and read back as written.
  ASSERT_TRUE(store.SetLoopInterval("-7"));
  EXPECT_EQ(store.ReadLoopInterval(), "-7");
}

TEST_F(StoreTest, DataSurvivesReconnect) {
  ASSERT_TRUE(store.InsertMove("鼠标移动", "1920", "0"));
  // After Disconnect, CreateIfMissing must see the file and leave its rows alone, and Connect must
  // find them again.
  store.Disconnect();
  EXPECT_EQ(Store::CreateIfMissing(path), CreateResult::AlreadyExists);
  ASSERT_TRUE(store.Connect(path));
  ASSERT_EQ(store.ReadOperations().size(), 1u);
  EXPECT_EQ(store.ReadOperations()[0].x, "1920");
}

// A text row's 参数一 reads back whole (1000 characters, not the 50 of other rows) after a new
// start, from a copy, from an edit and from a macro made in one go (an import).
TEST_F(StoreTest, ATextRowReadsBackWholeByEveryWayInAndOut) {
  std::string text;
  // 999 characters alternating "a" and "字", plus one emoji outside the Basic Multilingual Plane,
  // make 1000 characters.
  for (int i = 0; i < 999; ++i) text += i % 2 ? "字" : "a";
  text += "😀";
  // Fields in order: id, kind, x, y, param1, param2, param3, delay.
  const StoredOperation row{0, "输入文本", "0", "0", text, "", "", "0"};
  const auto id = store.InsertOperation(row);
  ASSERT_TRUE(id);
  // Reconnecting here makes the copy and the edit work on the row as read back from the file.
  store.Disconnect();
  ASSERT_TRUE(store.Connect(path));
  const auto copy = store.CopyOperation(*id);
  ASSERT_TRUE(copy);
  StoredOperation edited = row;
  // Replaces the leading "a" with "b", so the length stays at 1000 characters.
  edited.param1 = std::string("b").append(text, 1);
  ASSERT_TRUE(store.UpdateOperation(*copy, edited));
  const auto macro = store.CreateMacro("导入的宏", {}, std::vector<StoredOperation>{row});
  ASSERT_TRUE(macro);

  const auto rows = store.ReadOperations();
  // The default list holds the original and its edited copy, while the imported macro's row is
  // read only by passing its id.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].param1, text);
  EXPECT_EQ(rows[1].param1, edited.param1);
  ASSERT_EQ(store.ReadOperations(*macro).size(), 1u);
  EXPECT_EQ(store.ReadOperations(*macro)[0].param1, text);
}

struct ForeignFile {
  const char* name;
  std::string bytes;
};

// Builds a genuine SQLite file with the given application_id and one table, and returns its bytes
// for the case list.
std::string OtherSqliteFile(const std::string& path, int appId) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, ("PRAGMA application_id=" + std::to_string(appId) + ";CREATE TABLE t(x);").c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadAll(path);
}

TEST(StoreConnect, ForeignFilesFailAndStayByteForByteUnchanged) {
  TempDir dir;
  std::vector<ForeignFile> cases = {
      {"empty file", ""},
      {"jet-like header", std::string("\0\1\0\0Standard Jet DB\0\1", 21) + std::string(4000, 'x')},
      {"text", "hello"},
      {"sqlite without our id", OtherSqliteFile(dir.Path("other.db"), 0)},
      {"sqlite with another id", OtherSqliteFile(dir.Path("other2.db"), 1234)},
  };
  {  // our header on a damaged body
    const std::string p = dir.Path("ours.db");
    ASSERT_EQ(Store::CreateIfMissing(p), CreateResult::Created);
    std::string bytes = ReadAll(p);
    // SQLite's header is the first 100 bytes, so this keeps a valid header over a body of filler.
    for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    cases.push_back({"damaged store", bytes});
  }
  for (const auto& c : cases) {
    const std::string p = dir.Path("NBDA.rdb");
    { std::ofstream(p, std::ios::binary) << c.bytes; }
    // Any existing file, even an empty one, counts as already there, so creation never overwrites
    // it.
    EXPECT_EQ(Store::CreateIfMissing(p), CreateResult::AlreadyExists) << c.name;
    Store store;
    // Connect must fail, leave the store disconnected, keep every byte and leave no rollback
    // journal behind.
    EXPECT_FALSE(store.Connect(p)) << c.name;
    EXPECT_FALSE(store.IsConnected()) << c.name;
    EXPECT_EQ(ReadAll(p), c.bytes) << c.name;
    EXPECT_FALSE(std::filesystem::exists(p + "-journal")) << c.name;
    std::filesystem::remove(p);
  }
}

TEST(StoreConnect, MissingFileFailsAndCreationLeavesNoTemporaryFile) {
  TempDir dir;
  Store store;
  // Connect does not create a missing file.
  EXPECT_FALSE(store.Connect(dir.Path("NBDA.rdb")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("NBDA.rdb")));
  // A half-made file left by a crash during an earlier creation is not in the way.
  { std::ofstream(dir.Path("NBDA.rdb.creating")) << "partial"; }
  // Creation must succeed over the leftover ".creating" file and then remove it.
  EXPECT_EQ(Store::CreateIfMissing(dir.Path("NBDA.rdb")), CreateResult::Created);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("NBDA.rdb.creating")));
  EXPECT_TRUE(store.Connect(dir.Path("NBDA.rdb")));
}

TEST(StoreConnect, CreationInAMissingFolderFails) {
  TempDir dir;
  // Missing parent folders are not created.
  EXPECT_EQ(Store::CreateIfMissing(dir.Path("no/such/folder/NBDA.rdb")), CreateResult::Failed);
}

}  // namespace
}  // namespace xs

namespace xs {
namespace {

TEST_F(StoreTest, AnyRowGoesInWithItsFieldsAndReadsBackTheSame) {
  const StoredOperation rows[] = {
      {0, "窗口复位", "-150", "250", "notepad.exe", "", "", "0"},
      {0, "鼠标滚轮", "0", "0", "-3", "", "", "0"},
      {0, "键盘操作", "0", "0", "17", "86", "", "0"},
      {0, "延迟", "0", "0", "", "", "", "2147483647"},
  };
  // Each kind keeps its own fields whole, including a negative x and a param1 of "-3".
  for (const auto& r : rows) ASSERT_TRUE(store.InsertOperation(r)) << r.kind;
  const auto back = store.ReadOperations();
  ASSERT_EQ(back.size(), 4u);
  for (size_t i = 0; i < back.size(); ++i) {
    StoredOperation expected = rows[i];
    // Only the id may differ from the input, and the label is not compared.
    expected.id = back[i].id;
    EXPECT_EQ((std::vector<std::string>{back[i].kind, back[i].x, back[i].y, back[i].param1, back[i].param2,
                                        back[i].param3, back[i].delay}),
              (std::vector<std::string>{expected.kind, expected.x, expected.y, expected.param1, expected.param2,
                                        expected.param3, expected.delay}));
  }
  // Empty number fields take the column's 0.
  ASSERT_TRUE(store.InsertOperation({0, "延迟", "", "", "", "", "", ""}));
  EXPECT_EQ(store.ReadOperations().back().delay, "0");
}

TEST_F(StoreTest, ARowWithABadFieldIsRefused) {
  // One bad field each: letters in x, a y one past 2147483647, a lone "-" as delay, a 51-character
  // param1 and a 256-character kind. Each refused call must leave no row.
  const StoredOperation bad[] = {
      {0, "窗口复位", "12a", "0", "x.exe", "", "", "0"},
      {0, "窗口复位", "0", "2147483648", "x.exe", "", "", "0"},
      {0, "延迟", "0", "0", "", "", "", "-"},
      {0, "窗口复位", "0", "0", std::string(51, 'n'), "", "", "0"},
      {0, std::string(256, 'k'), "0", "0", "", "", "", "0"},
  };
  for (const auto& r : bad) EXPECT_FALSE(store.InsertOperation(r)) << r.kind << " " << r.x << " " << r.y;
  EXPECT_TRUE(store.ReadOperations().empty());
}

}  // namespace
}  // namespace xs

namespace xs {
namespace {

TEST_F(StoreTest, RowsInOneTransactionKeepAllButTheRefusedOne) {
  const StoredOperation rows[] = {
      {0, "延迟", "0", "0", "", "", "", "120"},
      {0, "窗口复位", "0", "0", std::string(51, 'n'), "", "", "0"},
      {0, "鼠标移动", "3", "4", "", "", "", "0"},
  };
  // Results come back one per row, in order. A refused row gives nullopt while the rows around it
  // are kept, so one bad row does not undo the batch.
  const auto ids = store.InsertOperations(rows);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_TRUE(ids[0]);
  EXPECT_FALSE(ids[1]);
  ASSERT_TRUE(ids[2]);
  const auto back = store.ReadOperations();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].id, *ids[2]);
  EXPECT_EQ(back[1].x, "3");
  // An empty batch gives an empty result.
  EXPECT_TRUE(store.InsertOperations({}).empty());
}

TEST_F(StoreTest, RowsInATransactionThatCannotBeginAreAllRefused) {
  // Another connection holds the write lock, so this one's transaction cannot begin.
  testing::SqlFile other(path);
  // BEGIN IMMEDIATE takes the write lock at once, so the store's own transaction cannot start.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
  const StoredOperation row{0, "延迟", "0", "0", "", "", "", "1"};
  const StoredOperation rows[] = {row, row};
  // Every row gets nullopt, the valid ones included.
  EXPECT_EQ(store.InsertOperations(rows), (std::vector<std::optional<int64_t>>{std::nullopt, std::nullopt}));
  ASSERT_EQ(other.Exec("ROLLBACK"), "");
  // Once the other connection rolls back, the file still holds no row, so nothing was half
  // written.
  EXPECT_TRUE(store.ReadOperations().empty());
}

}  // namespace
}  // namespace xs
