// The program's own hot keys around a send: set aside when a press matches them, taken again
// after, and known by the same id throughout.
#include <gtest/gtest.h>

#include <vector>

#include "FakeSystem.h"
#include "playback/OwnHotKeys.h"

namespace xs {
namespace {

using ::xs::testing::FakeHotKeys;

constexpr int kF2 = 113, kF3 = 114, kF4 = 115, kF9 = 120;

struct Rig {
  FakeHotKeys system;
  OwnHotKeys own{system};
  int start = own.Register(kF3);
  int stop = own.Register(kF4);
  int chord = own.RegisterChord({kF9, HotKey::kCtrl});
};

TEST(OwnHotKeys, APressSetsAsideEveryRegistrationOfItsKeyAndOnlyThoseUntilRestored) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> events;
    std::vector<int> setAside;  // virtual keys
  };
  const Case cases[] = {
      {"F4 pressed and released", {{kF4, true}, {kF4, false}}, {kF4}},
      {"a chord of Ctrl and F9: the Ctrl+F9 key", {{17, true}, {kF9, true}, {17, false}, {kF9, false}}, {kF9}},
      {"F3 and F4 in one batch", {{kF3, true}, {kF4, true}, {kF3, false}, {kF4, false}}, {kF3, kF4}},
      {"a release alone fires nothing", {{kF4, false}}, {}},
      {"a key that is no hot key", {{65, true}, {65, false}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.own.SetAside(c.events);
    std::vector<int> aside;
    for (const int id : r.system.unregistered) aside.push_back(r.system.registered.at(static_cast<size_t>(id - 1)));
    EXPECT_EQ(aside, c.setAside);
    EXPECT_EQ(r.system.live.size(), 3 - c.setAside.size());
    r.own.Restore();
    EXPECT_EQ(r.system.live.size(), 3u) << "all taken again";
    // The core's ids still name them, and so do the ids the system gives now.
    for (const auto& [systemId, key] : r.system.live) {
      const int id = r.own.IdOf(systemId);
      EXPECT_TRUE(id == r.start || id == r.stop || id == r.chord);
      EXPECT_EQ(r.own.IdOf(id), id);
    }
  }
}

TEST(OwnHotKeys, APressReportedJustBeforeASetAsideStillCounts) {
  Rig r;
  const KeyEvent f4[] = {{kF4, true}, {kF4, false}};
  r.own.SetAside(f4);
  r.own.Restore();
  const int second = r.system.nextId - 1;
  r.own.SetAside(f4);
  r.own.Restore();
  EXPECT_EQ(r.own.IdOf(second), r.stop) << "the id before the last set-aside";
  EXPECT_EQ(r.own.IdOf(r.system.nextId - 1), r.stop);
  EXPECT_EQ(r.own.IdOf(999), 0);
  EXPECT_EQ(r.own.IdOf(0), 0);
}

TEST(OwnHotKeys, AKeyAnotherProgramTookMeanwhileIsSaidAndEndsCleanly) {
  Rig r;
  std::vector<int> lost;
  r.own.SetOnLost([&](const HotKey& k) { lost.push_back(k.key); });
  const KeyEvent f3[] = {{kF3, true}, {kF3, false}};
  r.own.SetAside(f3);
  r.system.taken = {kF3};
  r.own.Restore();
  EXPECT_EQ(lost, std::vector<int>{kF3});
  EXPECT_EQ(r.system.live.size(), 2u);
  // Choosing the keys again unregisters it without asking the system about a registration it lacks.
  const size_t before = r.system.unregistered.size();
  r.own.Unregister(r.start);
  EXPECT_EQ(r.system.unregistered.size(), before);
  EXPECT_EQ(r.own.IdOf(r.start), 0);
}

TEST(OwnHotKeys, AFailedRegistrationIsNotKept) {
  FakeHotKeys system;
  system.taken = {kF2};
  OwnHotKeys own{system};
  EXPECT_EQ(own.Register(kF2), 0);
  const KeyEvent f2[] = {{kF2, true}};
  own.SetAside(f2);
  own.Restore();
  EXPECT_TRUE(system.unregistered.empty());
}

}  // namespace
}  // namespace xs
