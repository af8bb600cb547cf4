#pragma once
// One look at the screen or at the windows for a wait row, and how long to wait before the next.
#include <cstdint>
#include <functional>
#include <optional>

#include "operations/WaitRows.h"
#include "placement/WaitedWindows.h"
#include "ports/InputBackend.h"
#include "ports/Pixels.h"
#include "ports/ScreenReader.h"
#include "ports/WindowSystem.h"

namespace xs {

// The looking rate. A look at one pixel or at the window list costs well under a millisecond, so
// kWaitLookGapMs between looks notices a change 5 ms after it on average (the click that follows
// lands within a frame of it) at a few per cent of a core. A costlier look (a picture in a large
// region: a capture and a search) is followed by a gap of 19 times what such a look costs for a
// colour or a window (at most 5 % of a core) and 9 times for a picture (at most 10 %), on any
// machine.
inline constexpr int64_t kWaitLookGapMs = 10;

// When the next look comes, by the rule above. A look's cost is its wall time times the share of
// looking that was this thread's processor time, where the system tells that: under wine a look at
// the screen is mostly a wait for the X server, and pacing by wall time made the gaps 19 times that
// wait. The processor clock may count in steps of 10 ms or more and a reading may cost a fraction
// of a millisecond, so it is read at most every kCpuReadingMs and the share is taken over the last
// seconds of looking; until two readings are in, and where the system does not tell, a look costs
// its wall time. The share counts everything the thread did between two readings (the gaps'
// dispatching too) as looking, so it errs towards longer gaps.
//
// The gap follows what a look of its kind costs on average (a running mean over about the last
// kLookAverageOf looks), not the one just made: a look held up by a busy X server, as it is while
// the screen is changing, spent that time waiting, and a gap of 19 times it would leave the change
// unseen for tens of ms; the mean still counts such looks, so the share holds over time.
//
// A picture wait that has sparse looks (WaitLook::SparseLooks) splits its 10 %, less a tenth for
// what the share does not see (under wine, the process's other threads): a thorough look (capture
// and search of the whole region) comes 34 times its cost after the last one (2.9 %), and in
// between the sparse ones come 15 times their own cost apart (6.3 %), since they are what notices
// a picture that shows; the thorough ones only catch what the sparse rows cannot see,
// a change between them that completes a picture already crossing one. A wait whose cheapest sparse look costs a quarter of its last thorough one or more saves nothing:
// it then goes on with thorough looks alone.
class LookPace {
 public:
  // cpu: the thread's processor time in microseconds, or nullopt (EventLoop::ThreadCpuUs).
  LookPace(WaitKind kind, bool sparseLooks, std::function<std::optional<int64_t>()> cpu);
  // Whether the look that starts now should be a thorough one.
  bool ThoroughDue(int64_t nowUs) const { return !sparse_ || nowUs >= thoroughDueUs_; }
  // When the next look comes (the caller caps it at the wait's limit), after a look from startUs to
  // endUs that was thorough or not.
  int64_t NextLookUs(int64_t startUs, int64_t endUs, bool thorough);
  static constexpr int64_t kCpuReadingMs = 100;
  // The share is taken over readings at most this far apart: a change in what a look costs (a
  // busier screen) shows within it.
  static constexpr int64_t kCpuWindowMs = 2000;
  static constexpr int64_t kLookAverageOf = 8;

 private:
  struct Reading {
    int64_t atUs = 0, cpuUs = 0, lookingUs = 0;
  };
  void ReadCpu(int64_t nowUs);

  WaitKind kind_;
  bool sparse_;
  std::function<std::optional<int64_t>()> cpu_;
  int64_t lookingUs_ = 0;  // wall time of every look so far
  std::optional<Reading> base_, previous_, last_;
  int64_t perMille_ = 1000;  // the share of looking that was processor time, in thousandths
  int64_t thoroughDueUs_ = 0, sparseDueUs_ = 0, thoroughCostUs_ = 0;
  int64_t cheapestSparseUs_ = INT64_MAX;
  // The running mean wall time of thorough (or all) looks and of sparse ones; -1 before the first.
  int64_t meanThoroughUs_ = -1, meanSparseUs_ = -1;
};

class WaitLook {
 public:
  // picture: an image wait's, decoded (empty: it has none that reads, and the wait is never met).
  // screen, windows: nullptr where the platform gives none; a colour or image wait (a window wait)
  // then can never be met and runs out.
  WaitLook(const WaitSpec& wait, Image picture, ScreenReader* screen, WindowSystem* windows);

  struct Seen {
    bool met = false;
    // An image wait with "找到后移动鼠标到图像中心" that found its picture: the centre of the
    // first match in reading order, in screen pixels.
    std::optional<ScreenPoint> moveTo;
    bool thorough = true;  // a look at the whole region, not a sparse one
  };
  // thorough false: a sparse look where the wait has them (SparseLooks), else a thorough one.
  Seen Look(bool thorough = true);

  // A wait for a picture to appear in a region of at least two of its heights can look sparsely
  // between thorough looks: it reads only the rows h - 1, 2h - 1, ... of the region (h the
  // picture's height), one of which every place of the picture crosses, and when one changed
  // since the last look it searches the band around the change. So a picture that shows is found
  // at a fraction of a thorough look's cost; what a sparse look cannot see (a change between
  // those rows that completes a picture already crossing one) the next thorough look finds.
  bool SparseLooks() const { return sparse_; }

 private:
  bool ReadRegion();
  Seen Search(const Image& frame, int32_t left, int32_t top) const;
  Seen SparseLook();
  // The rows a sparse look reads, from the region's top.
  int SparseRows() const { return area_->height / picture_.height; }
  int32_t SparseRowAt(int k) const { return (k + 1) * picture_.height - 1; }

  bool sparse_ = false;
  Image rows_;  // the sparse rows as the last look saw them, one above the other
  bool rowsKnown_ = false;
  Image latest_, band_;  // kept from look to look: no allocation per look
  WaitSpec wait_;
  Image picture_;
  ScreenReader* screen_;
  std::optional<WaitedWindows> windows_;
  std::optional<PixelRect> area_;  // the region on the screen, found when the wait begins
  Image frame_;                    // kept from look to look: no allocation per look
};

}  // namespace xs
