// The upgrade chain: a store file of version 1, made by the program of that version (the committed
// fixture), keeps every row, ID, setting and position; a failed upgrade or a newer file leaves
// the file byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeSystem.h"
#include "StoreFiles.h"
#include "store/Schema.h"
#include "store/Store.h"

namespace xs {
namespace {

using ::xs::testing::ExecSql;
using ::xs::testing::FixturePath;
using ::xs::testing::QueryText;
using ::xs::testing::ReadBytes;
using ::xs::testing::TempDir;

constexpr int32_t HotKeyCtrlShift = 3;

class StoreUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ExecSql(path, ReadBytes(FixturePath("store-v1.sql")), &error)) << error;
    ASSERT_EQ(QueryText(path, "PRAGMA user_version"), "1");
  }
  TempDir dir;
  std::string path = dir.Path("NBDA.rdb");
  Store store;
};

TEST_F(StoreUpgrade, VersionOneKeepsEveryRowIdSettingAndPosition) {
  ConnectError why = ConnectError::NotOurs;
  ASSERT_TRUE(store.Connect(path, &why));
  EXPECT_EQ(why, ConnectError::None);
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), std::to_string(schema::kUserVersion));

  // The rows become the first macro, "默认宏", in their ID order, every field as it was.
  const auto macros = store.ReadMacros();
  ASSERT_EQ(macros.size(), 1u);
  EXPECT_EQ(macros[0].id, kFirstMacroId);
  EXPECT_EQ(macros[0].name, "默认宏");
  EXPECT_EQ(macros[0].rowCount, 11);
  EXPECT_EQ(store.ReadCurrentMacro(), kFirstMacroId);
  const std::vector<StoredOperation> expected = {
      {1, "鼠标点击", "0", "0", "左键", "单击", "", "0"},   {2, "鼠标移动", "-1280", "1079", "", "", "", "0"},
      {3, "鼠标点击", "0", "0", "右键", "双击", "", "0"},   {4, "键盘操作", "0", "0", "17", "86", "", "0"},
      {6, "延迟", "0", "0", "", "", "", "250"},              {7, "键盘操作", "0", "0", "65", "", "", "0"},
      {8, "鼠标点击", "0", "0", "中键", "按下", "", "0"},   {9, "鼠标点击", "0", "0", "中键", "放开", "", "0"},
      {10, "键盘操作", "0", "0", "17", "16", "83", "0"},    {11, "鼠标移动", "7", "0", "", "", "", "0"},
      {12, "延迟", "0", "0", "", "", "", "0"},
  };
  const auto rows = store.ReadOperations(kFirstMacroId);
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& r = rows[i];
    const auto& e = expected[i];
    EXPECT_EQ(r.id, e.id);
    EXPECT_EQ((std::vector<std::string>{r.kind, r.x, r.y, r.param1, r.param2, r.param3, r.delay}),
              (std::vector<std::string>{e.kind, e.x, e.y, e.param1, e.param2, e.param3, e.delay}));
  }
  // The empty key codes stay empty texts, the missing ones Nulls.
  EXPECT_EQ(QueryText(path, "SELECT quote(参数二) || quote(参数三) FROM 数据存放 WHERE ID = 7"), "''''");
  EXPECT_EQ(QueryText(path, "SELECT quote(参数三) FROM 数据存放 WHERE ID = 1"), "NULL");

  // Settings: the first macro's are still the older tables'.
  EXPECT_EQ(store.ReadLoopInterval(), "1500");
  ASSERT_TRUE(store.ReadRunMode());
  EXPECT_EQ(store.ReadRunMode()->loopFlag, "FALSE");
  EXPECT_EQ(store.ReadRunMode()->count, "7");
  const auto settings = store.ReadMacroSettings(kFirstMacroId);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->loopIntervalMs, 1500);
  EXPECT_FALSE(settings->loop);
  EXPECT_EQ(settings->count, 7);
  EXPECT_EQ(settings->pauseAfterMoveClickMs, 500);

  // Positions, shared by every macro.
  EXPECT_EQ(store.ReadPositions("QQ.exe").size(), 1u);
  ASSERT_EQ(store.ReadPositions("notepad.exe").size(), 2u);
  EXPECT_EQ(store.ReadPositions("notepad.exe")[1].x, "-5");

  // IDs are still never reused: 13 was given and deleted.
  EXPECT_EQ(store.InsertDelay("1"), 14);
}

TEST_F(StoreUpgrade, UpgradedFileOpensAgainWithoutAnotherStep) {
  ASSERT_TRUE(store.Connect(path));
  ASSERT_TRUE(store.RenameMacro(kFirstMacroId, "mine"));
  store.Disconnect();
  ASSERT_TRUE(store.Connect(path));
  ASSERT_EQ(store.ReadMacros().size(), 1u);
  EXPECT_EQ(store.ReadMacros()[0].name, "mine");
}

// Each case plants what makes one statement of the step fail: the first, one in the middle (after
// columns were added to 数据存放) and the last.
TEST_F(StoreUpgrade, FailedUpgradeLeavesTheFileByteForByteAndSaysSo) {
  const std::pair<const char*, const char*> cases[] = {
      {"a table named 宏 exists", "CREATE TABLE 宏 (x);"},
      {"the index name is taken", "CREATE INDEX 数据存放_宏 ON 进程位置 (ID);"},
      {"a table named 选项 exists", "CREATE TABLE 选项 (x);"},
      {"a table named 图像 exists (the last step)", "CREATE TABLE 图像 (x);"},
  };
  const std::string v1 = ReadBytes(FixturePath("store-v1.sql"));
  for (const auto& [name, plant] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove(path);
    ASSERT_TRUE(ExecSql(path, v1 + plant));
    const std::string before = ReadBytes(path);
    ConnectError why = ConnectError::None;
    EXPECT_FALSE(store.Connect(path, &why));
    EXPECT_EQ(why, ConnectError::UpgradeFailed);
    EXPECT_FALSE(store.IsConnected());
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  }
}

// Version 3: 参数一 of a text row holds 1000 characters, of every other row still 50.
TEST_F(StoreUpgrade, ATextRowKeepsAThousandCharactersAndOtherRowsStillFifty) {
  ASSERT_TRUE(ExecSql(path, "DELETE FROM 数据存放 WHERE ID = (SELECT max(ID) FROM 数据存放)"));
  const std::string lastId = QueryText(path, "SELECT seq FROM sqlite_sequence WHERE name = '数据存放'");
  ASSERT_TRUE(store.Connect(path));
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += "字";
  const auto text = store.InsertOperation(StoredOperation{0, "输入文本", "0", "0", thousand, "", "", "0"});
  ASSERT_TRUE(text);
  // IDs are never reused: the new row comes after the deleted one.
  EXPECT_EQ(*text, std::stoll(lastId) + 1);
  EXPECT_EQ(QueryText(path, "SELECT length(参数一) FROM 数据存放 WHERE ID = " + std::to_string(*text)), "1000");
  EXPECT_FALSE(store.InsertOperation(StoredOperation{0, "输入文本", "0", "0", thousand + "x", "", "", "0"}));
  EXPECT_FALSE(store.InsertOperation(StoredOperation{0, "键盘操作", "0", "0", std::string(51, '1'), "", "", "0"}));
  EXPECT_TRUE(store.InsertOperation(StoredOperation{0, "键盘操作", "0", "0", std::string(50, '1'), "", "", "0"}));
}

// Version 4: a file of version 3 with several macros keeps every macro, setting and row; each
// macro starts with no play key and no timed start, and then keeps the ones it is given.
TEST_F(StoreUpgrade, VersionThreeKeepsEveryMacroAndGainsPlayKeysAndSchedules) {
  {
    Store older;
    ASSERT_TRUE(older.Connect(path));
    MacroSettings settings;
    settings.loop = false;
    settings.count = 3;
    settings.speed = 2.5;
    settings.seed = 42;
    ASSERT_TRUE(older.CreateMacro("second", settings, std::vector<StoredOperation>{{0, "延迟", "0", "0", "", "", "", "75"}}));
  }
  // Back to what version 3 was: the column of version 6, the table of version 5 and the columns
  // of version 4 gone, the version said as 3.
  ASSERT_TRUE(ExecSql(path,
                      "DROP INDEX 数据存放_标签; ALTER TABLE 数据存放 DROP COLUMN 标签; "
                      "DROP TRIGGER 图像_随行删除; DROP TABLE 图像; ALTER TABLE 宏 DROP COLUMN 播放热键; ALTER TABLE 宏 DROP COLUMN 定时方式; "
                      "ALTER TABLE 宏 DROP COLUMN 定时; ALTER TABLE 宏 DROP COLUMN 定时启用; PRAGMA user_version = 3;"));
  const std::string rowsBefore = QueryText(path, "SELECT group_concat(ID || 类型 || 延迟 || 宏, ';') FROM 数据存放");
  const std::string macrosBefore = QueryText(path, "SELECT group_concat(ID || 名称 || 是否循环 || 运行次数 || 速度 || 随机种子, ';') FROM 宏");

  ASSERT_TRUE(store.Connect(path));
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), std::to_string(schema::kUserVersion));
  EXPECT_EQ(QueryText(path, "SELECT group_concat(ID || 类型 || 延迟 || 宏, ';') FROM 数据存放"), rowsBefore);
  EXPECT_EQ(QueryText(path, "SELECT group_concat(ID || 名称 || 是否循环 || 运行次数 || 速度 || 随机种子, ';') FROM 宏"),
            macrosBefore);
  const auto macros = store.ReadMacros();
  ASSERT_EQ(macros.size(), 2u);
  for (const auto& macro : macros) {
    const auto settings = store.ReadMacroSettings(macro.id);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->playKey, 0);
    EXPECT_EQ(settings->schedule, MacroSchedule{});
  }

  const MacroSchedule daily{ScheduleKind::Daily, "08:00:00", true};
  ASSERT_TRUE(store.SetMacroPlayKey(macros[1].id, 0x78, HotKeyCtrlShift));
  ASSERT_TRUE(store.SetMacroSchedule(macros[1].id, daily));
  EXPECT_FALSE(store.SetMacroPlayKey(999, 0x78, 0)) << "no such macro";
  EXPECT_FALSE(store.SetMacroPlayKey(macros[1].id, 0x100, 0)) << "not a key code";
  EXPECT_FALSE(store.SetMacroSchedule(macros[1].id, MacroSchedule{ScheduleKind::Once, std::string(20, '1'), false}));
  store.Disconnect();
  ASSERT_TRUE(store.Connect(path));
  const auto settings = store.ReadMacroSettings(macros[1].id);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->playKey, 0x78);
  EXPECT_EQ(settings->playKeyModifiers, HotKeyCtrlShift);
  EXPECT_EQ(settings->schedule, daily);
  EXPECT_EQ(settings->count, 3);
  EXPECT_EQ(settings->seed, 42u);
}

// Version 5: a file of version 4 keeps every row of every macro, field for field, and its next
// ID; a picture is then kept beside its row and goes with it.
TEST_F(StoreUpgrade, VersionFourKeepsEveryRowAndGainsPicturesThatFollowTheirRows) {
  {
    Store older;
    ASSERT_TRUE(older.Connect(path));
    ASSERT_TRUE(older.CreateMacro("second", MacroSettings{},
                                  std::vector<StoredOperation>{{0, "延迟", "0", "0", "", "", "", "75"},
                                                               {0, "键盘操作", "0", "0", "17", "", "", "0"}}));
  }
  // Back to what version 4 was.
  ASSERT_TRUE(ExecSql(path,
                      "DROP INDEX 数据存放_标签; ALTER TABLE 数据存放 DROP COLUMN 标签; "
                      "DROP TRIGGER 图像_随行删除; DROP TABLE 图像; PRAGMA user_version = 4;"));
  const char* everyField =
      "SELECT group_concat(ID || '|' || quote(类型) || quote(坐标X) || quote(坐标Y) || quote(参数一) || "
      "quote(参数二) || quote(参数三) || quote(延迟) || 宏 || '|' || quote(顺序), ';') FROM 数据存放";
  const std::string rowsBefore = QueryText(path, everyField);
  const std::string lastId = QueryText(path, "SELECT seq FROM sqlite_sequence WHERE name = '数据存放'");
  ASSERT_FALSE(rowsBefore.empty());

  ASSERT_TRUE(store.Connect(path));
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), std::to_string(schema::kUserVersion));
  EXPECT_EQ(QueryText(path, everyField), rowsBefore);
  ASSERT_EQ(store.ReadMacros().size(), 2u);
  EXPECT_EQ(store.ReadMacros()[1].rowCount, 2);

  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, 1};
  const auto id = store.InsertOperation(
      StoredOperation{0, "等待图像", "", "", "1×1", "±0 100%", "出现 停止", "100", png});
  ASSERT_TRUE(id);
  EXPECT_EQ(*id, std::stoll(lastId) + 1);
  store.Disconnect();
  ASSERT_TRUE(store.Connect(path));
  EXPECT_EQ(store.ReadPicture(*id), png);
  ASSERT_TRUE(store.DeleteOperation(*id));
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM 图像"), "0");
}

// Version 6: a file of version 5 keeps every row, field for field, its pictures and its next ID;
// its rows then take labels, unique within a macro without regard to case, and a copy takes none.
TEST_F(StoreUpgrade, VersionFiveKeepsEveryRowAndGainsLabelsUniqueWithinAMacro) {
  int64_t second = 0;
  {
    Store older;
    ASSERT_TRUE(older.Connect(path));
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, 2};
    const auto id = older.CreateMacro("second", MacroSettings{},
                                      std::vector<StoredOperation>{{0, "延迟", "0", "0", "", "", "", "75"},
                                                                   {0, "等待图像", "", "", "1×1", "±0 100%", "出现 停止", "100", png}});
    ASSERT_TRUE(id);
    second = *id;
  }
  ASSERT_TRUE(ExecSql(path, "DROP INDEX 数据存放_标签; ALTER TABLE 数据存放 DROP COLUMN 标签; PRAGMA user_version = 5;"));
  const char* everyField =
      "SELECT group_concat(ID || '|' || quote(类型) || quote(坐标X) || quote(坐标Y) || quote(参数一) || "
      "quote(参数二) || quote(参数三) || quote(延迟) || 宏 || '|' || quote(顺序), ';') FROM 数据存放";
  const std::string rowsBefore = QueryText(path, everyField);
  const std::string pictures = QueryText(path, "SELECT group_concat(ID || hex(PNG)) FROM 图像");
  const std::string lastId = QueryText(path, "SELECT seq FROM sqlite_sequence WHERE name = '数据存放'");

  ASSERT_TRUE(store.Connect(path));
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), "6");
  EXPECT_EQ(QueryText(path, everyField), rowsBefore);
  EXPECT_EQ(QueryText(path, "SELECT group_concat(ID || hex(PNG)) FROM 图像"), pictures);
  const auto rows = store.ReadOperations(second);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) EXPECT_EQ(r.label, "");

  // Labels: set, taken (any case) within the macro, free in another macro, too long, removed.
  const auto first = store.InsertOperation(StoredOperation{0, "延迟", "", "", "", "", "", "5"});
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, std::stoll(lastId) + 1);
  EXPECT_TRUE(store.SetOperationLabel(rows[0].id, "Again"));
  EXPECT_FALSE(store.SetOperationLabel(rows[1].id, "AGAIN")) << "taken in its macro";
  EXPECT_TRUE(store.SetOperationLabel(*first, "again")) << "another macro";
  EXPECT_FALSE(store.SetOperationLabel(rows[1].id, std::string(21, 'x')));
  EXPECT_TRUE(store.SetOperationLabel(rows[1].id, "重试 一次"));
  EXPECT_FALSE(store.SetOperationLabel(999999, "x")) << "no such record";
  const auto copy = store.CopyOperation(rows[0].id);
  ASSERT_TRUE(copy);
  store.Disconnect();
  ASSERT_TRUE(store.Connect(path));
  const auto after = store.ReadOperations(second);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].label, "Again");
  EXPECT_EQ(after[1].label, "重试 一次");
  EXPECT_EQ(after[2].label, "") << "a copy takes no label";
  EXPECT_TRUE(store.SetOperationLabel(rows[0].id, ""));
  EXPECT_EQ(store.ReadOperations(second)[0].label, "");
  EXPECT_TRUE(store.SetOperationLabel(rows[1].id, "AGAIN")) << "free once removed";
}

// A newer file may hold what this program cannot keep; a file without a version was never ours.
TEST_F(StoreUpgrade, VersionsWithoutAStepAreRefusedAndLeftUntouched) {
  const std::pair<int, ConnectError> cases[] = {
      {schema::kUserVersion + 1, ConnectError::NewerVersion},
      {0, ConnectError::NotOurs},
  };
  for (const auto& [version, expected] : cases) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(ExecSql(path, "PRAGMA user_version = " + std::to_string(version)));
    const std::string before = ReadBytes(path);
    ConnectError why = ConnectError::None;
    EXPECT_FALSE(store.Connect(path, &why));
    EXPECT_EQ(why, expected);
    EXPECT_EQ(ReadBytes(path), before);
  }
}

TEST(StoreTemplate, NewFileIsMadeAtTheTemplateVersionAndUpgradedWhenOpened) {
  TempDir dir;
  const std::string path = dir.Path("NBDA.rdb");
  ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), std::to_string(schema::kTemplateVersion));
  Store store;
  ASSERT_TRUE(store.Connect(path));
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), std::to_string(schema::kUserVersion));
  ASSERT_EQ(store.ReadMacros().size(), 1u);
  EXPECT_EQ(store.ReadMacros()[0].name, "默认宏");
  EXPECT_EQ(store.ReadMacros()[0].rowCount, 0);
}

}  // namespace
}  // namespace xs
