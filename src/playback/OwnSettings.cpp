/*
 * Swaps a macro's pause and playback options into the run state for the object's lifetime, keeping
 * the old ones; the destructor puts them back only if the state still holds the macro's own.
 */
#include "playback/OwnSettings.h"

namespace xs {

PlaybackOptions PlaybackOptionsOf(const MacroSettings& s) {
  return PlaybackOptions{s.speed, s.jitterMs, s.jitterPx, s.stopOnMouseMove, s.seed};
}

OwnSettings::OwnSettings(RunState& state, const MacroSettings& settings)
    : state_(state),
      pause_(state.pauseAfterMoveClickMs),
      options_(state.options),
      ownPause_(settings.pauseAfterMoveClickMs),
      ownOptions_(PlaybackOptionsOf(settings)) {
  state_.pauseAfterMoveClickMs = ownPause_;
  state_.options = ownOptions_;
}

OwnSettings::~OwnSettings() {
  if (state_.pauseAfterMoveClickMs == ownPause_ && state_.options == ownOptions_) {
    state_.pauseAfterMoveClickMs = pause_;
    state_.options = options_;
  }
}

}  // namespace xs
