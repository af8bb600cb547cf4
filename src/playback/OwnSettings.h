#pragma once
// A macro's own way of playing its rows, put into the run state while they play.
#include <cstdint>

#include "operations/FlowRows.h"
#include "playback/RunState.h"

namespace xs {

// The options of the playback graph that a macro's settings carry.
PlaybackOptions PlaybackOptionsOf(const MacroSettings& settings);

// While it lives, the run state holds the macro's pause after moves and clicks and its options;
// after, what it held before, unless something set new ones meanwhile (the current macro's
// options saved during the run): those are the newer, and stay.
class OwnSettings {
 public:
  OwnSettings(RunState& state, const MacroSettings& settings);
  ~OwnSettings();
  OwnSettings(const OwnSettings&) = delete;
  OwnSettings& operator=(const OwnSettings&) = delete;

 private:
  RunState& state_;
  int32_t pause_;
  PlaybackOptions options_;
  int32_t ownPause_;
  PlaybackOptions ownOptions_;
};

}  // namespace xs
