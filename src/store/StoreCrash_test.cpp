// A process writing through the real store code is killed at random points; every write it had
// acknowledged must be there afterwards, in a file that passes the integrity check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <set>

#include "FakeSystem.h"
#include "KilledChild.h"
#include "SqlFile.h"
#include "store/Store.h"

namespace xs {
namespace {

using ::xs::testing::KilledChild;
using ::xs::testing::TempDir;

// Asked once the store has opened the file (and rolled back what a killed writer left).
std::string IntegrityCheck(const std::string& path) {
  return ::xs::testing::SqlFile(path).Text("PRAGMA integrity_check");
}

TEST(StoreCrashSafety, AcknowledgedWritesSurviveKillsAtRandomPoints) {
  TempDir dir;
  const std::string path = dir.Path("NBDA.rdb");
  ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
  std::mt19937 rng(20261211);
  std::set<int64_t> acknowledged;
  for (int kill = 0; kill < 200; ++kill) {
    KilledChild writer([&](int out) {
      Store store;
      if (!store.Connect(path)) _exit(3);
      for (int i = 0;; ++i) {
        // Reads, inserts and deletes, as the program mixes them.
        const auto id = (i % 3 == 0) ? store.InsertMove("鼠标移动", std::to_string(i), "1")
                                     : store.InsertDelay(std::to_string(i));
        if (id) (void)!write(out, &*id, sizeof *id);
      }
    });
    // After the k-th acknowledged write, plus a random part of one write's time.
    const auto oneWrite = writer.AwaitSteps(1 + static_cast<int>(rng() % 4));
    ASSERT_TRUE(oneWrite) << "the writer ended before writing, at kill " << kill;
    KilledChild::SleepPartOf(*oneWrite, rng);
    const auto acked = writer.KillNow();
    acknowledged.insert(acked.begin(), acked.end());
    Store store;
    ASSERT_TRUE(store.Connect(path)) << "after kill " << kill;
    ASSERT_EQ(IntegrityCheck(path), "ok") << "after kill " << kill;
    std::set<int64_t> present;
    for (const auto& row : store.ReadOperations()) present.insert(row.id);
    for (int64_t id : acknowledged) ASSERT_TRUE(present.count(id)) << "lost acknowledged row " << id << " after kill " << kill;
  }
  EXPECT_GE(acknowledged.size(), 200u);
}

TEST(StoreCrashSafety, AKillDuringCreationNeverLeavesAFileThatFailsLaterStarts) {
  TempDir dir;
  std::mt19937 rng(7);
  // One whole creation, timed, is the span the kills are spread over; each child says when it
  // begins, so the kill lands inside the creation however slow the fork was.
  KilledChild::Clock::duration creation{};
  for (int kill = -1; kill < 40; ++kill) {
    const std::string path = dir.Path("NBDA-" + std::to_string(kill + 1) + ".rdb");
    KilledChild writer([&](int out) {
      const int64_t begins = 0;
      (void)!write(out, &begins, sizeof begins);
      Store::CreateIfMissing(path);
      (void)!write(out, &begins, sizeof begins);
      pause();
    });
    ASSERT_TRUE(writer.AwaitSteps(1)) << "kill " << kill;
    if (kill < 0) {
      const auto whole = writer.AwaitSteps(1);
      ASSERT_TRUE(whole);
      creation = *whole;
    } else {
      KilledChild::SleepPartOf(creation, rng);
    }
    writer.KillNow();
    // Either nothing was made, or a complete store: the next start works in both cases.
    Store::CreateIfMissing(path);
    Store store;
    ASSERT_TRUE(store.Connect(path)) << "after kill " << kill;
    EXPECT_EQ(store.ReadLoopInterval(), "20001");
  }
}

}  // namespace
}  // namespace xs
