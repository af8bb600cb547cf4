/*
 * Drives PositionBook against a real store file in a temporary directory, with fake window and
 * view ports, and checks the X/Y boxes, the messages, the stored rows and the recorded moves after
 * each button. Save-and-read round trips cover odd characters, the newest of two saves, an empty Y
 * and names that differ in case. Two parameter tables cover refused saves and how box text becomes
 * a move. Throughout, X is the top edge and Y the left edge, and the last test ties
 * ShowWindowPosition, save, read and reset together.
 */
#include "placement/PositionBook.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeSystem.h"
#include "FakeViews.h"
#include "SqlFile.h"
#include "placement/Texts.h"

namespace xs {
namespace {

using testing::FakeViews;
using testing::FakeWindow;
using testing::FakeWindowSystem;
using testing::TempDir;

constexpr WindowHandle kGameWindow = 100;

// A PositionBook on a real store file. "game.exe" (pid 10) runs with one 800x600 window at
// left 200, top 300; the process list holds "game.exe" and "QQ.exe", the first chosen.
class PositionBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // CreateIfMissing must report Created, so each test starts from a fresh file holding only the
    // rows a new store is made with.
    ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
    ASSERT_TRUE(store.Connect(path));
    system.processes = std::vector<ProcessEntry>{{10, "game.exe"}, {11, "QQ.exe"}};
    FakeWindow w;
    w.handle = kGameWindow;
    w.pid = 10;
    // The edges are left 200, top 300, right 1000 and bottom 900, so ReadWindowRect gives 800 by
    // 600, the size every expected move keeps.
    w.rect = {200, 300, 1000, 900};
    system.windows = {w};
    views.SetItems(Control::ProcessCombo, {"game.exe", "QQ.exe"});
    views.SetSelection(Control::ProcessCombo, 0);
  }

  void Choose(int index) { views.SetSelection(Control::ProcessCombo, index); }
  void Type(const std::string& x, const std::string& y) {
    views.SetText(Control::PositionX, x);
    views.SetText(Control::PositionY, y);
  }
  std::string X() { return views.Text(Control::PositionX); }
  std::string Y() { return views.Text(Control::PositionY); }
  // Asserts exactly one message, then clears the list so a later check in the same test starts
  // from none.
  void ExpectOneMessage(const char* text, MessageIcon icon) {
    ASSERT_EQ(views.messages.size(), 1u);
    EXPECT_EQ(views.messages[0].text, text);
    EXPECT_EQ(views.messages[0].icon, icon);
    views.messages.clear();
  }

  TempDir dir;
  std::string path = dir.Path("NBDA.rdb");
  Store store;
  FakeWindowSystem system;
  FakeViews views;
  WindowLocator locator{system, views};
  PositionBook book{store, views, locator, system};
};

TEST_F(PositionBookTest, SaveThenReadBringsTheValuesBack) {
  const struct {
    const char* name;
    const char* process;
    const char* x;
    const char* y;
  } cases[] = {
      {"plain", "game.exe", "50", "100"},
      {"a name and a value with an apostrophe", "it's.exe", "5'0", "100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the process list with its own name, so saving and reading key on that
    // name; the apostrophe case shows that name and value come back from the store unaltered.
    views.SetItems(Control::ProcessCombo, {c.process});
    views.SetSelection(Control::ProcessCombo, 0);
    Type(c.x, c.y);
    book.SavePosition();
    ExpectOneMessage(texts::kPositionSaved, MessageIcon::None);
    EXPECT_EQ(X(), "");
    EXPECT_EQ(Y(), "");

    book.LoadPosition();
    EXPECT_EQ(X(), c.x);
    EXPECT_EQ(Y(), c.y);
    EXPECT_TRUE(views.messages.empty());
  }
}

TEST_F(PositionBookTest, TheBoxesAreEmptiedOnlyAfterTheSuccessMessageIsClosed) {
  Type("50", "100");
  std::string shownWhileOpen;
  // duringMessage runs while the message is shown, so it captures the boxes at that moment;
  // SavePosition shows its message before it empties them.
  views.duringMessage = [&] { shownWhileOpen = X() + "," + Y(); };
  book.SavePosition();
  EXPECT_EQ(shownWhileOpen, "50,100");
  EXPECT_EQ(X() + "," + Y(), ",");
}

TEST_F(PositionBookTest, OfTwoSavesTheNewestIsShown) {
  Type("50", "100");
  book.SavePosition();
  Type("60", "110");
  book.SavePosition();
  views.messages.clear();
  book.LoadPosition();
  EXPECT_EQ(X(), "60");
  EXPECT_EQ(Y(), "110");
  EXPECT_TRUE(views.messages.empty());
  // Both saves stay stored; LoadPosition writes each row into the boxes oldest first, so 60 and
  // 110 are what remain shown.
  EXPECT_EQ(store.ReadPositions("game.exe").size(), 2u);
}

TEST_F(PositionBookTest, ASavedEmptyYIsShownAndReportedAsNoPosition) {
  Type("50", "");
  book.SavePosition();
  views.messages.clear();
  // The row is still written into the boxes, and because its Y is empty the error is shown as
  // well.
  book.LoadPosition();
  EXPECT_EQ(X(), "50");
  EXPECT_EQ(Y(), "");
  ExpectOneMessage(texts::kNoSavedPosition, MessageIcon::Error);
}

TEST_F(PositionBookTest, ReadingWithoutASavedRowReportsAndKeepsTheBoxes) {
  Type("7", "8");
  // There is no row for "game.exe", so nothing is written and the typed 7 and 8 stay.
  book.LoadPosition();
  ExpectOneMessage(texts::kNoSavedPosition, MessageIcon::Error);
  EXPECT_EQ(X(), "7");
  EXPECT_EQ(Y(), "8");
}

TEST_F(PositionBookTest, ReadingMatchesTheNameWithoutRegardToCase) {
  // The first row of a new store: "QQ.exe" at "110", "1530".
  views.SetItems(Control::ProcessCombo, {"qq.EXE"});
  views.SetSelection(Control::ProcessCombo, 0);
  book.LoadPosition();
  EXPECT_EQ(X(), "110");
  EXPECT_EQ(Y(), "1530");
  EXPECT_TRUE(views.messages.empty());
}

TEST_F(PositionBookTest, ClearEmptiesTheBoxesAndLeavesTheStoredRows) {
  Type("50", "100");
  book.SavePosition();
  views.messages.clear();
  Type("1", "2");
  std::string shownWhileOpen = "?";
  // It starts as "?" so that an empty capture proves the callback ran while the message was shown.
  views.duringMessage = [&] { shownWhileOpen = X() + Y(); };
  book.ClearPosition();
  ExpectOneMessage(texts::kPositionCleared, MessageIcon::None);
  EXPECT_EQ(shownWhileOpen, "");  // emptied before the message shows
  EXPECT_EQ(store.ReadPositions("game.exe").size(), 1u);
}

struct SaveCase {
  const char* name;
  std::string process, x, y;
  bool refuseInserts;
  bool saved;
};

const std::string k50(50, 'n');
const std::string k51(51, 'n');

// A refused save keeps what was typed (decided: the values are not lost) and stores nothing.
const SaveCase kSaveCases[] = {
    {"name of 50 characters", k50, "1", "2", false, true},
    {"name of 51 characters", k51, "1", "2", false, false},
    {"x of 51 characters", "game.exe", k51, "2", false, false},
    {"chinese name of 50 characters", [] { std::string s; for (int i = 0; i < 50; ++i) s += "游"; return s; }(), "1", "2", false, true},
    {"store refuses", "game.exe", "50", "100", true, false},
    {"empty name and boxes", "", "", "", false, true},
};

class PositionBookSaveTable : public PositionBookTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PositionBookSaveTable, AFailedSaveReportsAndKeepsTheBoxes) {
  const auto& c = GetParam();
  if (c.refuseInserts) {
    // A trigger that aborts every insert into 进程位置 makes InsertPosition fail on otherwise valid
    // input; the test requires Exec to return an empty string before going on.
    ASSERT_EQ(testing::SqlFile(path).Exec(
                  "CREATE TRIGGER refuse BEFORE INSERT ON 进程位置 BEGIN SELECT RAISE(ABORT, 'x'); END;"),
              "");
  }
  views.SetItems(Control::ProcessCombo, {c.process});
  views.SetSelection(Control::ProcessCombo, 0);
  Type(c.x, c.y);
  book.SavePosition();
  if (c.saved) {
    ExpectOneMessage(texts::kPositionSaved, MessageIcon::None);
    EXPECT_EQ(X(), "");
    EXPECT_EQ(Y(), "");
    // Reading by the case's own name shows a kept save as exactly one row and a refused one as
    // none.
    ASSERT_EQ(store.ReadPositions(c.process).size(), 1u);
    EXPECT_EQ(store.ReadPositions(c.process)[0].x, c.x);
  } else {
    ExpectOneMessage(texts::kPositionSaveFailed, MessageIcon::Error);
    EXPECT_EQ(X(), c.x);
    EXPECT_EQ(Y(), c.y);
    EXPECT_TRUE(store.ReadPositions(c.process).empty());
  }
}

// gtest test names may hold only letters, digits and underscores, so every other byte of the case
// name becomes '_', each byte of a multi-byte character included.
INSTANTIATE_TEST_SUITE_P(Cases, PositionBookSaveTable, ::testing::ValuesIn(kSaveCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

struct ResetCase {
  const char* name;
  const char* x;  // top edge
  const char* y;  // left edge
  const char* move;  // "window left,top widthxheight"
};

// Leading digits are kept and the rest is ignored: "12a" gives 12, "3b" gives 3, while "abc" and
// "" give 0, and full-width "５０" reads as 50. Left comes from Y and top from X, so x 50 with y 100
// records "100 100,50 800x600".
const ResetCase kResetCases[] = {
    {"x is the top y the left", "50", "100", "100 100,50 800x600"},
    {"empty boxes go to the corner", "", "", "100 0,0 800x600"},
    {"letters in x give top 0", "abc", "100", "100 100,0 800x600"},
    {"digits then letters", "12a", "3b", "100 3,12 800x600"},
    {"negative left", "10", "-1500", "100 -1500,10 800x600"},
    {"full-width digits", "５０", "１００", "100 100,50 800x600"},
};

class PositionBookResetTable : public PositionBookTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(PositionBookResetTable, ResetMovesTheChosenWindowAndKeepsItsSize) {
  const auto& c = GetParam();
  Type(c.x, c.y);
  book.ResetWindow();
  EXPECT_EQ(system.moves, (std::vector<std::string>{c.move}));
  EXPECT_TRUE(views.messages.empty());
  EXPECT_EQ(X(), c.x);  // the boxes are only read
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionBookResetTable, ::testing::ValuesIn(kResetCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST_F(PositionBookTest, ResetWithNothingChosenMovesNothingAndSaysNothing) {
  // Selection -1 makes the chosen name empty, so no process is looked up; the window keeps left
  // 200 and no message is shown.
  views.SetSelection(Control::ProcessCombo, -1);
  Type("50", "100");
  book.ResetWindow();
  EXPECT_TRUE(system.moves.empty());
  EXPECT_TRUE(views.messages.empty());
  EXPECT_EQ(system.windows[0].rect.left, 200);
}

TEST_F(PositionBookTest, ResetOfAProcessWithoutAWindowMovesNothing) {
  Choose(1);  // QQ.exe runs but has no window
  Type("50", "100");
  // Pid 11 is found, but no listed window belongs to it, so the lookup gives no window and nothing
  // is recorded.
  book.ResetWindow();
  EXPECT_TRUE(system.moves.empty());
  EXPECT_TRUE(views.messages.empty());
}

TEST_F(PositionBookTest, ShownPositionSavedAndResetPutsTheWindowBackWhereItWas) {
  // The pairing end to end: what is shown beside X/Y, typed into the boxes, saved, read back and
  // reset returns a moved window to its old place.
  locator.ShowWindowPosition();
  // ShowWindowPosition writes top 300 into ShownX and left 200 into ShownY, and those go into X
  // and Y unchanged.
  Type(views.Text(Control::ShownX), views.Text(Control::ShownY));
  book.SavePosition();
  // The window moves to left -50, top 20 at the same 800 by 600; reading back 300 and 200 and
  // resetting records a move to left 200, top 300.
  system.windows[0].rect = {-50, 20, 750, 620};
  book.LoadPosition();
  book.ResetWindow();
  EXPECT_EQ(system.moves, (std::vector<std::string>{"100 200,300 800x600"}));
}

}  // namespace
}  // namespace xs
