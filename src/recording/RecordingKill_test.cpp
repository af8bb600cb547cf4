// A recording process is killed for real, at points tied to its progress (after its k-th stored
// batch of rows, plus a random part of one batch's time): every row it stored is there afterwards,
// field for field and in order, in a file that passes the integrity check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "FakeInputHooks.h"
#include "HookEvents.h"
#include "KilledChild.h"
#include "PlaybackRig.h"
#include "SqlFile.h"
#include "recording/RecordingSession.h"
#include "recording/StoredRowSink.h"

namespace xs::testing {
namespace {

using namespace hook;
constexpr int kSteps = 60;

// Records a fixed script of keys and clicks into the store at `path`, a tick after each event
// pair; after each tick writes how many rows the store holds to `out` (when not -1).
void RecordScript(const std::string& path, int out) {
  PlaybackRig rig(PlaybackRig::WithStore::No);
  if (!rig.store.Connect(path)) _exit(3);
  rig.windows.processes = std::vector<ProcessEntry>{{1, "xingsuo.exe"}, {10, "notepad.exe"}};
  rig.windows.windows = {FakeWindow{100, 10, true, true, {250, 150, 850, 650}}};
  rig.windows.ownPid = 1;
  rig.windows.foreground = 100;
  FakeInputHooks hooks;
  hooks.metrics = InputMetrics{4, 4, 4, 4, 500};
  StoredRowSink sink{rig.store, rig.list};
  RecordingSession session{hooks, rig.windows, rig.locator, rig.views, rig.log, rig.state, texts::kTitle};
  if (!session.Start(sink, "F2", {HotKey{113, 0}, HotKey{114, 0}, HotKey{115, 0}})) _exit(4);
  for (int i = 0; i < kSteps; ++i) {
    const uint32_t t = 1000 + static_cast<uint32_t>(i) * 300;
    if (i % 3 == 0) {
      hooks.Fire(Down(MouseButtonCode::Left, 300 + i, 300, t));
      hooks.Fire(Up(MouseButtonCode::Left, 300 + i, 300, t + 40));
    } else {
      hooks.Fire(KeyDown(65 + i % 26, t));
      hooks.Fire(KeyUp(65 + i % 26, t + 40));
    }
    hooks.Fire(Tick(t + 250));
    if (out >= 0) {
      const int64_t stored = static_cast<int64_t>(rig.list.RowCount());
      (void)!write(out, &stored, sizeof stored);
    }
  }
  if (out >= 0) pause();  // killed here at the latest
}

std::vector<StoredOperation> RowsOf(const std::string& path) {
  Store store;
  EXPECT_TRUE(store.Connect(path)) << path;
  return store.ReadOperations();
}

TEST(RecordingKill, EveryRowStoredBeforeAKillIsThereFieldForField) {
  TempDir dir;
  // The whole script's rows, recorded once without a kill.
  const std::string whole = dir.Path("whole.rdb");
  ASSERT_EQ(Store::CreateIfMissing(whole), CreateResult::Created);
  RecordScript(whole, -1);
  const std::vector<StoredOperation> all = RowsOf(whole);
  ASSERT_GT(all.size(), static_cast<size_t>(kSteps));

  std::mt19937 rng(20261213);
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const std::string path = dir.Path("NBDA-" + std::to_string(kill) + ".rdb");
    ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
    KilledChild recorder([&](int out) { RecordScript(path, out); });
    const auto oneStep = recorder.AwaitSteps(1 + static_cast<int>(rng() % (kSteps / 2)));
    ASSERT_TRUE(oneStep) << "the recording ended before its rows were stored";
    KilledChild::SleepPartOf(*oneStep, rng);
    const std::vector<int64_t> told = recorder.KillNow();
    ASSERT_FALSE(told.empty());
    const std::vector<StoredOperation> rows = RowsOf(path);
    ASSERT_EQ(SqlFile(path).Text("PRAGMA integrity_check"), "ok");
    ASSERT_GE(rows.size(), static_cast<size_t>(told.back())) << "a row the recording had stored is gone";
    ASSERT_LE(rows.size(), all.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const StoredOperation& a = rows[i];
      const StoredOperation& b = all[i];
      EXPECT_TRUE(a.id == b.id && a.kind == b.kind && a.x == b.x && a.y == b.y && a.param1 == b.param1 &&
                  a.param2 == b.param2 && a.param3 == b.param3 && a.delay == b.delay)
          << "row " << i + 1 << ": " << a.kind << " " << a.x << "," << a.y << " " << a.param1 << " " << a.delay
          << " instead of " << b.kind << " " << b.x << "," << b.y << " " << b.param1 << " " << b.delay;
    }
  }
}

}  // namespace
}  // namespace xs::testing
