#include "placement/WaitedWindows.h"

#include <gtest/gtest.h>

#include "FakeSystem.h"

namespace xs {
namespace {

using testing::FakeWindow;
using testing::FakeWindowSystem;

FakeWindow Window(WindowHandle h, uint32_t pid, bool visible = true) {
  FakeWindow w;
  w.handle = h;
  w.pid = pid;
  w.visible = visible;
  return w;
}

// Two processes named notepad (names compare as page "综合设置区域" lists them), one other.
struct World {
  World() {
    system.processes = std::vector<ProcessEntry>{{10, "notepad.exe"}, {11, "Notepad.EXE"}, {12, "calc.exe"}};
    system.windows = {Window(1, 10), Window(2, 11, false), Window(3, 12), Window(4, 11)};
    system.titles = {{1, "无标题 - 记事本"}, {2, "Secret"}, {3, "Notepad Help"}, {4, "文档 - NOTES"}};
  }
  FakeWindowSystem system;
};

struct FindCase {
  const char* name;
  const char* process;
  const char* title;
  WindowHandle foreground;
  bool any, isForeground;
};

const FindCase kFindCases[] = {
    {"any title of either process", "notepad", "", kNullWindow, true, false},
    {"name and title in another case", "NOTEPAD.exe", "记事本", kNullWindow, true, false},
    {"a hidden window is not there", "notepad.exe", "secret", kNullWindow, false, false},
    {"the title of another process's window", "notepad.exe", "help", kNullWindow, false, false},
    {"that other process", "calc", "HELP", kNullWindow, true, false},
    {"a matching window in front", "notepad.exe", "notes", 4, true, true},
    {"in front is one without the title", "notepad.exe", "记事本", 4, true, false},
    {"in front is another process's", "notepad.exe", "", 3, true, false},
    {"no such process", "paint.exe", "", 3, false, false},
};

TEST(WaitedWindows, FindsVisibleWindowsOfTheNamedProcessesByTitleAndTellsTheForegroundOne) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.name);
    World world;
    world.system.foreground = c.foreground;
    WaitedWindows waited(world.system, c.process, c.title);
    const WaitedWindows::Found found = waited.Look();
    EXPECT_EQ(found.any, c.any);
    EXPECT_EQ(found.foreground, c.isForeground);
  }
}

// Listing every process costs most of a look; a wait looks a hundred times a second.
TEST(WaitedWindows, TheProcessListIsTakenAgainOnlyForAWindowOfAProcessItDidNotList) {
  World world;
  WaitedWindows waited(world.system, "game.exe", "");
  EXPECT_FALSE(waited.Look().any);
  EXPECT_FALSE(waited.Look().any);
  EXPECT_EQ(world.system.snapshots, 1);

  // The game starts and shows its window.
  world.system.processes->push_back({30, "game.exe"});
  world.system.windows.push_back(Window(5, 30));
  EXPECT_TRUE(waited.Look().any);
  EXPECT_TRUE(waited.Look().any);
  EXPECT_EQ(world.system.snapshots, 2);

  // A window whose process no list holds (it ended, or an X client of another machine) is
  // asked about once; on top, it is met before the game's.
  world.system.windows.insert(world.system.windows.begin(), Window(6, 99));
  EXPECT_TRUE(waited.Look().any);
  EXPECT_TRUE(waited.Look().any);
  EXPECT_EQ(world.system.snapshots, 3);

  // The game closes its window: gone without another list.
  world.system.windows.pop_back();
  EXPECT_FALSE(waited.Look().any);
  EXPECT_EQ(world.system.snapshots, 3);
}

// On X each question about a window is a round trip to the server: a look at a desktop that
// does not change asks no window for its process again.
TEST(WaitedWindows, EachListedWindowIsAskedForItsProcessOnce) {
  World world;
  world.system.windows.push_back(Window(7, 0));  // a window that names no process
  WaitedWindows waited(world.system, "game.exe", "");
  EXPECT_FALSE(waited.Look().any);
  EXPECT_EQ(waited.ProcessQuestions(), 5);
  EXPECT_FALSE(waited.Look().any);
  EXPECT_EQ(waited.ProcessQuestions(), 6) << "only the window without a process is asked again";

  // Window 3 closes and its handle comes back as a window of the game: asked anew.
  world.system.windows.erase(world.system.windows.begin() + 2);
  EXPECT_FALSE(waited.Look().any);
  world.system.processes->push_back({30, "game.exe"});
  world.system.windows.push_back(Window(3, 30));
  EXPECT_TRUE(waited.Look().any);
  EXPECT_EQ(waited.ProcessQuestions(), 9);

  // In front, it is known already.
  world.system.foreground = 3;
  const WaitedWindows::Found found = waited.Look();
  EXPECT_TRUE(found.foreground);
  EXPECT_EQ(waited.ProcessQuestions(), 9);
}

TEST(WaitedWindows, WithoutAProcessListNothingIsFoundAndTheNextLookAsksAgain) {
  World world;
  world.system.processes = std::nullopt;
  WaitedWindows waited(world.system, "notepad.exe", "");
  EXPECT_FALSE(waited.Look().any);
  world.system.processes = std::vector<ProcessEntry>{{10, "notepad.exe"}};
  EXPECT_TRUE(waited.Look().any);
}

}  // namespace
}  // namespace xs
