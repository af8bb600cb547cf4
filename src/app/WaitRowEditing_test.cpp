// Wait rows in the window program: the mouse editor's capture key (F6 unless taken, never one of
// the program's own keys, held only while the editor is open), and "修改" of a wait row routed to
// the mouse editor (colours, pictures) or to page "综合设置区域" (windows), one row edited at a
// time in each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FakeScreen.h"
#include "StoreFiles.h"
#include "WaitSpecs.h"
#include "app/App.h"
#include "operations/WaitRows.h"

namespace xs {
namespace {

using ::xs::testing::AppFixture;

// Virtual-key codes of F6, F7 and F12. The codes run one per key, so 117 to 123 cover F6 to F12 in
// the cases below.
constexpr int kF6 = 117, kF7 = 118, kF12 = 123;

// Returns the id under which `key`, with no modifiers, is registered, or 0 when it is not; the
// tests use 0 to mean "not held".
int LiveIdOf(AppFixture& f, int key) {
  for (const auto& [id, live] : f.hotKeys.live)
    if (live == HotKey{key, 0}) return id;
  return 0;
}

TEST(CaptureKey, IsF6UnlessTakenOrOursAndIsHeldOnlyWhileTheMouseEditorIsOpen) {
  struct Case {
    const char* name;
    std::function<void(AppFixture&)> before;  // after start-up, before the editor opens
    int key;                                  // 0: none
    const char* shown;
  };
  const Case cases[] = {
      {"F6 is free", [](AppFixture&) {}, kF6, "捕获键：F6"},
      {"another program holds F6", [](AppFixture& f) { f.hotKeys.taken = {kF6}; }, kF7, "捕获键：F7"},
      {"F6 is the program's start key",
       [](AppFixture& f) {
         // Saving F6 as the start key makes it one of the program's own keys, which the editor
         // must pass over for F7.
         f.views.SetHotKey(Control::StartHotKey, {kF6, 0});
         f.app->HotKeyOptions().OnSave();
       },
       kF7, "捕获键：F7"},
      {"F6 is a macro's play key",
       [](AppFixture& f) {
         // A macro row is selected first so that OnSavePlayKey has a macro to give F6 to.
         f.views.MacroSelectRow(0);
         f.views.SetHotKey(Control::PlayHotKey, {kF6, 0});
         f.app->Macros().OnSavePlayKey();
       },
       kF7, "捕获键：F7"},
      {"F6 to F11 are held elsewhere", [](AppFixture& f) { f.hotKeys.taken = {117, 118, 119, 120, 121, 122}; }, kF12,
       "捕获键：F12"},
      {"F6 to F12 are all held", [](AppFixture& f) { f.hotKeys.taken = {117, 118, 119, 120, 121, 122, 123}; }, 0,
       "捕获键：无"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh fixture, so keys taken or saved in one case do not carry into the
    // next.
    AppFixture f;
    ASSERT_TRUE(f.Start());
    c.before(f);
    // A setup step that showed a message would change what the case tests. The streamed text is
    // read only when the assertion fails, that is, when a message exists.
    ASSERT_TRUE(f.views.messages.empty()) << f.views.messages[0].text;
    const size_t liveBefore = f.hotKeys.live.size();
    // The log is cleared so that the checks below see only what opening the editor wrote.
    f.views.log.clear();
    f.app->OnMouseEditorOpened();
    EXPECT_EQ(f.views.Text(Control::WaitCaptureKey), c.shown);
    // With F6 to F12 all held, nothing is registered, and a single log line says so.
    if (c.key == 0) {
      EXPECT_EQ(f.hotKeys.live.size(), liveBefore);
      EXPECT_EQ(f.views.LogLines(), std::vector<std::string>{"系统提示：F6到F12都已被占用，鼠标编辑器没有捕获键...."});
      continue;
    }
    EXPECT_EQ(f.views.log, "");
    // Opening registers exactly one key, and closing gives it back, so the count returns to what
    // it was.
    EXPECT_EQ(f.hotKeys.live.size(), liveBefore + 1);
    EXPECT_NE(LiveIdOf(f, c.key), 0);
    f.app->OnMouseEditorClosed();
    EXPECT_EQ(LiveIdOf(f, c.key), 0) << "given back when the editor closes";
    EXPECT_EQ(f.hotKeys.live.size(), liveBefore);
  }
}

TEST(CaptureKey, APressFillsTheMouseEditorWithWhatIsUnderTheCursorAndNothingOnceItIsClosed) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  ::xs::testing::FakeScreen screen({0, 0, 800, 600}, 0x336699);
  f.app->SetScreenReader(&screen);
  f.app->OnMouseEditorOpened();
  f.input.cursor = {400, 300};
  const int id = LiveIdOf(f, kF6);
  // A press fills the point, the colour and a 48×48 picture. It starts no pass and no recording.
  f.app->OnHotKey(id);
  EXPECT_EQ(f.views.Text(Control::WaitPointX), "400");
  EXPECT_EQ(f.views.Text(Control::WaitPointY), "300");
  EXPECT_EQ(f.views.Text(Control::WaitColor), "#336699");
  EXPECT_EQ(f.views.images[Control::WaitPicture], Image(48, 48, 0x336699));
  EXPECT_FALSE(f.app->State().passActive);
  EXPECT_FALSE(f.app->Recording());

  f.app->OnMouseEditorClosed();
  // The box is emptied so that a press after closing can be seen to write nothing.
  f.views.SetText(Control::WaitPointX, "");
  f.app->OnHotKey(id);
  EXPECT_EQ(f.views.Text(Control::WaitPointX), "");
  // Opened again, it takes the key again.
  f.app->OnMouseEditorOpened();
  EXPECT_EQ(f.views.Text(Control::WaitCaptureKey), "捕获键：F6");
  EXPECT_EQ(f.views.Text(Control::WaitPointX), "") << "the boxes as when opened";
}

// A click, a colour wait, a place row, a window wait, and one that does not read as a wait.
struct WaitRowEdits : ::testing::Test {
  // The rows end up in this order: 0 the click, 1 a colour wait at (5,6) with tolerance 10, 2 a
  // place row, 3 a window wait, 4 a 等待颜色 row whose parameters do not read as a wait.
  void SetUp() override {
    ASSERT_TRUE(f.Start());
    auto& store = f.app->GetStore();
    ASSERT_TRUE(store.InsertClick("鼠标点击", "左键", "单击"));
    const auto insertWait = [&](const WaitSpec& w) {
      const WaitRowFields r = FormatWait(w);
      return store.InsertOperation({0, r.kind, r.x, r.y, r.param1, r.param2, r.param3, r.delay}).has_value();
    };
    ASSERT_TRUE(insertWait(::xs::testing::ColorWait(5, 6, 0xFF0000, 10, WaitState::Appears, 5000, WaitTimeout::Stop)));
    ASSERT_TRUE(store.InsertOperation({0, "窗口复位", "200", "300", "game.exe", "", "", "0"}));
    ASSERT_TRUE(insertWait(::xs::testing::WindowWait("QQ.exe", "登录", WaitState::Gone, 700, WaitTimeout::Skip)));
    ASSERT_TRUE(store.InsertOperation({0, "等待颜色", "1", "2", "#FF00", "±10", "出现 停止", "5000"}));
    f.app->List().Reload();
    // Every test starts with the mouse editor open.
    f.app->OnMouseEditorOpened();
  }
  // "修改" on row n as the adapter does it: which editor, then the core fills it.
  std::optional<RowKind> Edit(int row) {
    // The core reads the selection from the view, so it is set before asking which editor takes
    // the row.
    f.views.listSelection = row;
    const auto kind = f.app->EditorForSelectedRow();
    // A row is begun only when an editor takes it; for a row that does not read, the kind is empty
    // and nothing is begun.
    if (kind) f.app->BeginEditSelectedRow();
    return kind;
  }
  std::string Caption(Control c) { return f.views.Text(c); }
  AppFixture f;
};

TEST_F(WaitRowEdits, AColourWaitIsEditedInTheMouseEditorOneOfItsRowsAtATime) {
  EXPECT_EQ(Edit(1), RowKind::Wait);
  f.views.listSelection = 1;
  // A colour wait is edited in the mouse editor: not on the settings page, and the page stays 0.
  EXPECT_FALSE(f.app->SelectedRowEditedOnSettingsPage());
  EXPECT_EQ(f.views.page, 0);
  EXPECT_EQ(Caption(Control::WaitColorAdd), "修改");
  EXPECT_EQ(f.views.Text(Control::WaitColor), "#FF0000");
  EXPECT_EQ(f.views.Text(Control::WaitTimeoutMs), "5000");

  // The click row next: its button reads "修改" and the wait's adds again.
  EXPECT_EQ(Edit(0), RowKind::Mouse);
  // Beginning the click row's edit ends the wait's edit, so each editor edits at most one row and
  // the wait's button reads "add" again.
  EXPECT_EQ(Caption(Control::MouseAdd), "修改");
  EXPECT_EQ(Caption(Control::WaitColorAdd), "添加等待颜色");
  EXPECT_FALSE(f.app->ScreenWaits().Editing());

  EXPECT_EQ(Edit(1), RowKind::Wait);
  EXPECT_EQ(Caption(Control::MouseAdd), "添加");
  EXPECT_FALSE(f.app->Mouse().Editing());
  // The tolerance goes from 10 to 0. In edit mode, OnAddColor rewrites row 1 instead of adding, so
  // the count stays at 5.
  f.views.SetText(Control::WaitTolerance, "0");
  f.app->ScreenWaits().OnAddColor();
  EXPECT_EQ(f.app->List().WaitOf(1),
            ::xs::testing::ColorWait(5, 6, 0xFF0000, 0, WaitState::Appears, 5000, WaitTimeout::Stop));
  EXPECT_EQ(f.app->List().RowCount(), 5);
}

TEST_F(WaitRowEdits, AWindowWaitIsEditedOnTheSettingsPageLikeAPlaceRowOneOfThemAtATime) {
  // A window wait is edited on page 1, with its process, title, state and timeout choice filled
  // in.
  EXPECT_EQ(Edit(3), RowKind::Wait);
  f.views.listSelection = 3;
  EXPECT_TRUE(f.app->SelectedRowEditedOnSettingsPage());
  EXPECT_EQ(f.views.page, 1);
  EXPECT_EQ(Caption(Control::WindowWaitAdd), "修改等待窗口");
  EXPECT_EQ(f.app->Locator().ChosenProcessName(), "QQ.exe");
  EXPECT_EQ(f.views.Text(Control::WindowWaitTitle), "登录");
  EXPECT_EQ(f.views.Text(Control::WindowWaitState), "消失");
  EXPECT_EQ(f.views.Text(Control::WindowWaitOnTimeout), "跳过");
  EXPECT_EQ(Caption(Control::WaitColorAdd), "添加等待颜色") << "the mouse editor is not involved";

  // Place rows and window waits share the page: beginning one's edit ends the other's.
  EXPECT_EQ(Edit(2), RowKind::Place);
  EXPECT_EQ(Caption(Control::AddPlace), "修改复位操作");
  EXPECT_EQ(Caption(Control::WindowWaitAdd), "添加等待窗口");
  EXPECT_EQ(Edit(3), RowKind::Wait);
  EXPECT_EQ(Caption(Control::AddPlace), "添加复位操作");

  // Leaving the page ends the edit, as it does a place row's.
  f.views.page = 0;
  // Leaving the page ends the window wait's edit. Its boxes keep row 3's values, so OnAdd
  // afterwards appends a sixth row equal to row 3.
  f.app->OnTabPageChanged();
  EXPECT_EQ(Caption(Control::WindowWaitAdd), "添加等待窗口");
  f.views.page = 1;
  f.app->OnTabPageChanged();
  f.app->WindowWaits().OnAdd();
  EXPECT_EQ(f.app->List().RowCount(), 6) << "adds again: the row edited before stays as it was";
  EXPECT_EQ(f.app->List().WaitOf(5), f.app->List().WaitOf(3));
}

TEST_F(WaitRowEdits, AWaitRowThatDoesNotReadIsNotEditedAndSaysWhy) {
  // Row 4 gives no editor, exactly one message, and leaves both wait editors not editing.
  EXPECT_EQ(Edit(4), std::nullopt);
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, "这一行的等待参数无法读取，不能修改");
  EXPECT_FALSE(f.app->ScreenWaits().Editing());
  EXPECT_FALSE(f.app->WindowWaits().Editing());
}

// With no row edited, the window wait boxes read 出现, 10000 and 停止.
TEST_F(WaitRowEdits, TheWindowWaitsBoxesHaveTheirDefaultsFromStartUp) {
  EXPECT_EQ(Caption(Control::WindowWaitAdd), "添加等待窗口");
  EXPECT_EQ(f.views.Text(Control::WindowWaitState), "出现");
  EXPECT_EQ(f.views.Text(Control::WindowWaitTimeoutMs), "10000");
  EXPECT_EQ(f.views.Text(Control::WindowWaitOnTimeout), "停止");
}

}  // namespace
}  // namespace xs
