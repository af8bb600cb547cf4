// The row being played, as the list marks it: which row, when the view hears of it (only when the
// log may be painted too), and that the user's selection is never touched.
#include <gtest/gtest.h>

#include <vector>

#include "PlaybackRig.h"

namespace xs::testing {
namespace {

using Rows = std::vector<int>;

// The rows the view was told to mark, in order; every change must come while the log is free.
Rows MarkedRows(const FakeViews& views) {
  Rows rows;
  for (const auto& change : views.markChanges) {
    EXPECT_FALSE(change.logHeld) << "the mark of row " << change.row << " was painted between two rows of input";
    rows.push_back(change.row);
  }
  return rows;
}

TEST(PlayingRow, TheMarkFollowsACountedRunThroughItsPausesAndGoesWhenItEnds) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  // Rows 1 and 3 are pauses long enough to paint in; rows 0, 2 and 4 are not.
  rig.Rows().Keys("65").Delay("100").Keys("66").Delay("100").Keys("67");
  rig.views.listSelection = 2;
  rig.Counted("2");
  rig.F3();
  // Between passes nothing is painted (the counted run holds the log across them); the row of the
  // last pause is the last mark shown, then the run's end takes it away.
  EXPECT_EQ(MarkedRows(rig.views), (Rows{1, 3, 1, 3, -1}));
  EXPECT_EQ(rig.views.listMarked, -1);
  EXPECT_EQ(rig.list.MarkedRow(), -1);
  EXPECT_EQ(rig.views.listSelection, 2) << "the user's selection is given back as it was";
  for (size_t i = 1; i < rig.views.markChanges.size(); ++i)
    EXPECT_EQ(rig.views.markChanges[i].oldRow, rig.views.markChanges[i - 1].row) << "told from the row it showed";
}

TEST(PlayingRow, ALoopStoppedInAPauseUnmarksAndAPassWithoutPausesMarksItsLastRowAtItsEnd) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.Rows().Keys("65").Keys("66").Delay("500").Keys("67");
  rig.Infinite(1000);
  int markedInThePause = -1;
  rig.loop.At(1000 + 100, [&] {  // the first pass is in its pause
    markedInThePause = rig.views.listMarked;
    rig.F4();
  });
  rig.F3();
  rig.loop.RunFor(2000);
  EXPECT_EQ(markedInThePause, 2);
  EXPECT_EQ(rig.views.listMarked, -1);
  EXPECT_EQ(MarkedRows(rig.views), (Rows{2, -1}));

  PlaybackRig keysOnly{PlaybackRig::WithStore::No};
  keysOnly.Rows().Keys("65").Keys("66").Keys("67");
  EXPECT_TRUE(keysOnly.pass.Run());
  // A pass alone is no run: its last row stays marked until a run ends.
  EXPECT_EQ(MarkedRows(keysOnly.views), (Rows{2}));
}

TEST(PlayingRow, ARebuiltListForgetsTheMarkAndTheNextRowIsMarkedAgain) {
  PlaybackRig rig;
  ASSERT_TRUE(rig.storeReady);
  rig.Rows().Keys("65").Delay("100").Keys("66");
  rig.list.MarkPlaying(1);
  EXPECT_EQ(rig.list.MarkedRow(), 1);
  rig.list.Reload();  // the view draws every row again
  EXPECT_EQ(rig.list.MarkedRow(), -1);
  rig.list.MarkPlaying(1);
  EXPECT_EQ(rig.views.listMarked, 1);
  EXPECT_EQ(rig.views.markChanges.back().oldRow, -1);
}

}  // namespace
}  // namespace xs::testing
