#pragma once
// The playback object graph: the repetition timer, the input synthesiser, the run's pace and
// mouse watch, the pass and the run controller, wired in one place for the program and every
// test rig.
#include <string>

#include "log/StatusLog.h"
#include "operations/OperationList.h"
#include "playback/InputSynth.h"
#include "playback/MouseWatch.h"
#include "playback/PlaybackPass.h"
#include "playback/RepeatTimer.h"
#include "playback/RunController.h"
#include "playback/RunPace.h"
#include "playback/RunState.h"
#include "ports/EventLoop.h"
#include "ports/InputBackend.h"
#include "ports/Views.h"

namespace xs {

struct Playback {
  Playback(OperationList& list, StatusLog& log, RunState& state, InputBackend& input, EventLoop& loop,
           Views& views, std::string idleTitle)
      : timer(loop),
        synth(input, loop),
        pace(state, SystemSeed),
        watch(input),
        pass(list, synth, log, state, timer, pace, watch),
        runs(state, pass, synth, timer, loop, views, log, pace, watch, std::move(idleTitle)) {
    synth.SetMouseWatch(&watch);
    // The row being played is painted when the log is: between rows only in a pause's spare time.
    log.SetHoldListener([&list](bool held) { list.HoldMark(held); });
  }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  RepeatTimer timer;
  InputSynth synth;
  RunPace pace;
  MouseWatch watch;
  PlaybackPass pass;
  RunController runs;
};

}  // namespace xs
