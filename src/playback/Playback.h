#pragma once
// The playback object graph: the repetition timer, the input synthesiser, the pass and the run
// controller, wired in one place for the program and every test rig.
#include <string>

#include "log/StatusLog.h"
#include "operations/OperationList.h"
#include "playback/InputSynth.h"
#include "playback/PlaybackPass.h"
#include "playback/RepeatTimer.h"
#include "playback/RunController.h"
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
        pass(list, synth, log, state, timer),
        runs(state, pass, synth, timer, loop, views, log, std::move(idleTitle)) {}
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  RepeatTimer timer;
  InputSynth synth;
  PlaybackPass pass;
  RunController runs;
};

}  // namespace xs
