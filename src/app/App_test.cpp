/*
 * Drives a whole App through the fixture's fake views, hot keys, windows, input and clock. Each
 * test checks what a user would see: log lines, message boxes, control texts, registered keys, and
 * the calls the fake input and window system receive. Start-up tests cover a fresh store,
 * reopening, a version-one fixture, and files that must fail to open and stay byte-for-byte
 * unchanged. Editing tests set the fake list selection, open the editor window, then call
 * EditorForSelectedRow and BeginEditSelectedRow. Restart builds the app again on the same file, so
 * stored rows and ids can be checked.
 */
#include "app/App.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "StoreFiles.h"
#include "operations/Texts.h"

namespace xs {
namespace {

using ::xs::testing::AppFixture;

// Every pick the mouse editor offers plays as itself: the row keeps the entry's text, and the pass
// reads it back as the button and the action at the same place in the entry lists.
TEST(MouseEntries, EveryButtonAndActionTheEditorOffersPlaysAsItself) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  f.app->Mouse().OnOpened();
  const std::string buttons[] = {"L", "R", "M"};  // as RecordingInput names them, in entry order
  std::vector<std::string> expected;
  // For each button, every action adds one row. The expected call for each row is the down and up
  // events that action should send.
  for (size_t b = 0; b < std::size(texts::kMouseButtons); ++b) {
    const std::string down = " " + buttons[b] + "+", up = " " + buttons[b] + "-";
    const std::string events[] = {down + up, down + up + down + up, down, up};  // in action order
    ASSERT_EQ(std::size(events), std::size(texts::kMouseActions));
    for (size_t a = 0; a < std::size(texts::kMouseActions); ++a) {
      f.views.SetSelection(Control::MouseButton, static_cast<int>(b));
      f.views.SetSelection(Control::MouseAction, static_cast<int>(a));
      f.app->Mouse().OnAdd();
      expected.push_back("mouse" + events[a]);
    }
  }
  // One row for each button and action pair, in the order they were added.
  ASSERT_EQ(f.app->List().RowCount(), static_cast<int>(expected.size()));
  // Run mode 1 with count "1" plays the list once, so the input calls must match the expected list
  // row by row.
  f.views.SetSelection(Control::RunMode, 1);
  f.views.SetText(Control::RunCount, "1");
  f.app->Runs().Start();
  EXPECT_EQ(f.input.calls, expected);
}

TEST(Startup, FirstStartMakesTheStoreAndLogsThreeLines) {
  AppFixture f;
  // The fixed clock gives the first log line its date.
  f.clock.now = {2017, 2, 28, 15, 0, 0};
  ASSERT_FALSE(std::filesystem::exists(f.StorePath()));
  ASSERT_TRUE(f.Start());
  EXPECT_TRUE(std::filesystem::exists(f.StorePath()));
  EXPECT_EQ(f.views.log,
            "运行日期： 2017年2月28日15时\r\n"
            "系统提示：软件正在初始化...\r\n"
            "系统提示：软件初始化成功...\r\n");
  // A new store starts with a loop interval of 20001, shown in the box and held in the run state.
  EXPECT_EQ(f.views.Text(Control::LoopInterval), "20001");
  EXPECT_EQ(f.app->State().loopInterval, 20001);
  EXPECT_EQ(f.app->List().RowCount(), 0);
  // F3 first, then F4 (then F2), and the ids are kept.
  EXPECT_EQ(f.hotKeys.registered, (std::vector<int>{114, 115, 113}));
  // Ids follow registration order, starting at 1.
  EXPECT_EQ(f.app->State().startHotKeyId, 1);
  EXPECT_EQ(f.app->State().stopHotKeyId, 2);
  EXPECT_TRUE(f.views.messages.empty());
}

TEST(Startup, SecondStartUsesTheExistingFileAndItsRows) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  // Rows and settings written through the store before the restart are read back from the file
  // after it.
  ASSERT_TRUE(f.app->GetStore().InsertDelay("500"));
  ASSERT_TRUE(f.app->GetStore().SetLoopInterval("1234"));
  ASSERT_TRUE(f.Restart());
  EXPECT_EQ(f.views.Text(Control::LoopInterval), "1234");
  ASSERT_EQ(f.app->List().RowCount(), 1);
  // Column 2 holds the row's kind and column 8 its delay value.
  EXPECT_EQ(f.app->List().CellText(0, 2), "延迟");
  EXPECT_EQ(f.app->List().CellText(0, 8), "500");
}

TEST(Startup, ForeignStoreFileFailsWithTheMessageAndStaysUntouched) {
  AppFixture f;
  const std::string foreign = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(5000, '\x42');
  { std::ofstream(f.StorePath(), std::ios::binary) << foreign; }
  EXPECT_FALSE(f.Start());
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, "数据库丢失，请用户重新下载");
  EXPECT_EQ(f.views.messages[0].icon, MessageIcon::Error);
  // Only the first two lines: nothing further is logged.
  EXPECT_EQ(f.views.LogLines().size(), 2u);
  std::ifstream in(f.StorePath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), foreign);
}

TEST(Startup, StoreThatCannotBeMadeFailsWithTheMessage) {
  AppFixture f;
  // The path's directory does not exist, so no file can be made; Connect fails with the same
  // message as a missing store.
  App app({f.views, f.hotKeys, f.loop, f.input, f.windows, f.clock, f.hooks}, f.dir.Path("missing/NBDA.rdb"));
  EXPECT_FALSE(app.OnMainWindowCreated());
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, "数据库丢失，请用户重新下载");
}

// A store from the version before macros: its rows are the first macro, its settings show.
TEST(Startup, VersionOneStoreOpensWithItsRowsAsTheFirstMacro) {
  AppFixture f;
  // The store is built from the SQL fixture before Start, so the first open works on that older
  // layout.
  ASSERT_TRUE(::xs::testing::ExecSql(f.StorePath(), ::xs::testing::ReadBytes(::xs::testing::FixturePath("store-v1.sql"))));
  ASSERT_TRUE(f.Start());
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_EQ(f.app->List().RowCount(), 11);
  EXPECT_EQ(f.app->List().CellText(4, kColRecordId), "6");
  EXPECT_EQ(f.app->List().CellText(4, kColDelay), "250");
  EXPECT_EQ(f.views.Text(Control::LoopInterval), "1500");
  EXPECT_EQ(f.views.Selection(Control::RunMode), 1);
  EXPECT_EQ(f.views.Text(Control::RunCount), "7");
  // The rows became a macro that appears first in the macro list.
  EXPECT_EQ(f.app->Macros().CellText(0, kMacroColName), "● 默认宏");
}

TEST(Startup, StoreThatCannotBeOpenedAsItIsSaysWhyAndStaysUntouched) {
  const struct {
    const char* name;
    const char* plant;
    const char* message;
  } cases[] = {
      {"from a newer version", "PRAGMA user_version = 99;",
       "数据文件来自更新版本的星梭，本版本不能打开它；文件未被改动"},
      {"an upgrade step fails", "CREATE TABLE 宏 (x);", "数据文件升级失败，文件未被改动，请稍后再试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    const std::string v1 = ::xs::testing::ReadBytes(::xs::testing::FixturePath("store-v1.sql"));
    // Each case applies its statement on top of the version-one fixture. The file's bytes are
    // compared before and after the failed start.
    ASSERT_TRUE(::xs::testing::ExecSql(f.StorePath(), v1 + c.plant));
    const std::string before = ::xs::testing::ReadBytes(f.StorePath());
    EXPECT_FALSE(f.Start());
    ASSERT_EQ(f.views.messages.size(), 1u);
    EXPECT_EQ(f.views.messages[0].text, c.message);
    EXPECT_EQ(f.views.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(::xs::testing::ReadBytes(f.StorePath()), before);
  }
}

TEST(EditingRows, TheSelectedRowsKindPicksTheEditorThatShowsIt) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  ASSERT_TRUE(f.app->GetStore().InsertDelay("250"));
  ASSERT_TRUE(f.app->GetStore().InsertKeys("65", "", ""));
  ASSERT_TRUE(f.app->GetStore().InsertClick("鼠标点击", "左键", "单击"));
  ASSERT_TRUE(f.app->GetStore().InsertOperation(StoredOperation{0, "输入文本", "0", "0", "你好", "", "", "0"}));
  // A row of a kind no editor handles, inserted with SQL and then shown by reloading the list.
  ASSERT_TRUE(::xs::testing::ExecSql(f.StorePath(), "INSERT INTO 数据存放 (类型) VALUES ('滚轮')"));
  f.app->List().Reload();

  // -1 means no selection: nullopt and no message.
  f.views.listSelection = -1;
  EXPECT_FALSE(f.app->EditorForSelectedRow());
  const RowKind kinds[] = {RowKind::Delay, RowKind::Keys, RowKind::Mouse, RowKind::Text};
  for (int row = 0; row < 4; ++row) {
    f.views.listSelection = row;
    EXPECT_EQ(f.app->EditorForSelectedRow(), kinds[row]) << row;
  }
  EXPECT_TRUE(f.views.messages.empty());
  // The fifth row is of the kind no editor handles, so one message box explains it.
  f.views.listSelection = 4;
  EXPECT_FALSE(f.app->EditorForSelectedRow());
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, "这一行不是鼠标、键盘或延迟操作，不能修改");

  f.views.listSelection = 0;
  f.app->Delay().OnOpened();  // the adapter opens the window first
  f.app->BeginEditSelectedRow();
  EXPECT_TRUE(f.app->Delay().Editing());
  EXPECT_EQ(f.views.Text(Control::DelayValue), "250");
  EXPECT_FALSE(f.app->Keys().Editing());

  // A text row is edited in the key editor, through its own button.
  f.views.listSelection = 3;
  f.app->Keys().OnOpened();
  f.app->BeginEditSelectedRow();
  EXPECT_TRUE(f.app->Keys().Editing());
  EXPECT_EQ(f.views.Text(Control::KeyText), "你好");
  EXPECT_EQ(f.views.Text(Control::KeyTextAdd), "修改");
}

TEST(Startup, TakenHotKeysAreSaidAfterTheSuccessLine) {
  AppFixture f;
  // With 114 and 115 held elsewhere, the start and stop ids stay 0. Two lines follow the success
  // line.
  f.hotKeys.taken = {114, 115};
  ASSERT_TRUE(f.Start());
  EXPECT_EQ(f.app->State().startHotKeyId, 0);
  EXPECT_EQ(f.app->State().stopHotKeyId, 0);
  const auto lines = f.views.LogLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "系统提示：软件初始化成功...");
  EXPECT_EQ(lines[3], "系统提示：热键F3已被其他程序占用，请用按钮启动....");
  EXPECT_EQ(lines[4], "系统提示：热键F4已被其他程序占用，请用按钮取消....");
}

TEST(Startup, AboutBoxHasFourBlocksWithoutIcon) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  f.app->ShowAbout();
  ASSERT_EQ(f.views.messages.size(), 1u);
  const auto& m = f.views.messages[0];
  EXPECT_EQ(m.icon, MessageIcon::None);
  // rfind from position 0 tests for a prefix.
  EXPECT_EQ(m.text.rfind("作者QQ：", 0), 0u);
  EXPECT_NE(m.text.find("\r\n\r\n解放双手，让生活成为一种态度\r\n\r\nBY "), std::string::npos);
  EXPECT_NE(m.text.find(" 2017.2.28\r\n\r\n官网地址："), std::string::npos);
}

TEST(PlaceRows, AddedOnTheSettingsPageAndPlayedByARun) {
  AppFixture f;
  f.windows.processes = std::vector<ProcessEntry>{{10, "game.exe"}};
  f.windows.windows = {testing::FakeWindow{100, 10, true, true, {50, 40, 450, 340}}};
  ASSERT_TRUE(f.Start());
  f.app->Locator().RefreshProcessList();
  f.views.SetText(Control::PositionX, "200");
  f.views.SetText(Control::PositionY, "300");
  f.app->Place().OnAdd();
  ASSERT_EQ(f.app->List().RowCount(), 1);
  f.views.SetSelection(Control::RunMode, 1);
  f.views.SetText(Control::RunCount, "1");
  f.app->Runs().Start();
  // The window keeps its size: 450-50 by 340-40, that is 400x300.
  EXPECT_EQ(f.windows.moves, (std::vector<std::string>{"100 300,200 400x300"}));
  const auto lines = f.views.LogLines();
  ASSERT_GE(lines.size(), 2u);
  // The place step's success line comes just before the run's last line.
  EXPECT_EQ(lines[lines.size() - 2], "系统提示：执行窗口复位操作成功....");
}

// "修改" on a "窗口复位" row: page "综合设置区域" shows its process and edges, the button reads
// "修改复位操作", and using it changes that row in place.
TEST(PlaceRows, EditShowsTheSettingsPageAndChangesTheRowInPlace) {
  AppFixture f;
  f.windows.processes = std::vector<ProcessEntry>{{10, "game.exe"}, {11, "other.exe"}};
  ASSERT_TRUE(f.Start());
  f.app->Locator().RefreshProcessList();
  ASSERT_TRUE(f.views.Pick(Control::ProcessCombo, "game.exe"));
  f.views.SetText(Control::PositionX, "200");
  f.views.SetText(Control::PositionY, "300");
  f.app->Delay().OnOpened();
  f.views.SetText(Control::DelayValue, "10");
  f.app->Delay().OnAdd();
  f.app->Place().OnAdd();
  f.app->Delay().OnAdd();
  ASSERT_EQ(f.app->List().RowCount(), 3);
  // The middle row's store id is kept, to show that the edit changes that row instead of adding
  // one.
  const int64_t id = f.app->List().StoreIdOf(1);

  // The boxes are cleared so that starting the edit must fill them again from the row.
  f.views.SetSelection(Control::ProcessCombo, -1);
  f.views.SetText(Control::PositionX, "");
  f.views.listSelection = 1;
  EXPECT_EQ(f.app->EditorForSelectedRow(), RowKind::Place);
  f.app->BeginEditSelectedRow();
  // Page 1 is the settings page in the fake views.
  EXPECT_EQ(f.views.page, 1);
  EXPECT_EQ(f.app->Locator().ChosenProcessName(), "game.exe");
  EXPECT_EQ(f.views.Text(Control::PositionX), "200");
  EXPECT_EQ(f.views.Text(Control::PositionY), "300");
  EXPECT_EQ(f.views.Text(Control::AddPlace), "修改复位操作");

  ASSERT_TRUE(f.views.Pick(Control::ProcessCombo, "other.exe"));
  f.views.SetText(Control::PositionX, "-5");
  f.views.SetText(Control::PositionY, "40");
  f.app->Place().OnAdd();
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：修改操作成功....");
  EXPECT_EQ(f.views.Text(Control::AddPlace), "添加复位操作");
  ASSERT_EQ(f.app->List().RowCount(), 3);
  // Same row count and same id: the row was changed in place.
  EXPECT_EQ(f.app->List().StoreIdOf(1), id);
  const auto cells = [&](int row) {
    std::vector<std::string> c;
    for (int col = 2; col <= 5; ++col) c.push_back(f.app->List().CellText(row, col));
    return c;
  };
  EXPECT_EQ(cells(1), (std::vector<std::string>{"窗口复位", "-5", "40", "other.exe"}));
  // After a restart, the changed cells and the id are read back unchanged.
  ASSERT_TRUE(f.Restart());
  EXPECT_EQ(f.app->List().StoreIdOf(1), id);
  EXPECT_EQ(cells(1), (std::vector<std::string>{"窗口复位", "-5", "40", "other.exe"}));
}

TEST(PlaceRows, LeavingThePageEndsTheEditAndAProcessNotRunningIsStillChosen) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  // A place row for a process that is not among the fake processes.
  ASSERT_TRUE(f.app->GetStore().InsertOperation({0, "窗口复位", "110", "1530", "gone.exe", "", "", "0"}));
  ASSERT_TRUE(f.Restart());
  f.views.listSelection = 0;
  f.app->BeginEditSelectedRow();
  EXPECT_EQ(f.app->Locator().ChosenProcessName(), "gone.exe");
  EXPECT_EQ(f.views.Text(Control::PositionX), "110");
  EXPECT_EQ(f.views.Text(Control::AddPlace), "修改复位操作");

  // Leaving the settings page ends the edit, and the button shows the add text again.
  f.views.page = 2;
  f.app->OnTabPageChanged();
  EXPECT_EQ(f.views.Text(Control::AddPlace), "添加复位操作");
  f.views.page = 1;
  f.app->OnTabPageChanged();
  f.app->Place().OnAdd();  // adds again: the row edited before stays as it was
  ASSERT_EQ(f.app->List().RowCount(), 2);
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：成功添加窗口复位操作....");
  EXPECT_EQ(f.app->List().CellText(0, 5), "gone.exe");
  // Both rows name gone.exe: the process chosen for the edit stays chosen after the edit ended.
  EXPECT_EQ(f.app->List().CellText(1, 5), "gone.exe");
}

}  // namespace
}  // namespace xs
