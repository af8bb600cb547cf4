#pragma once
// What a run of the player plays with: the file's settings with the command line's overrides,
// narrowed to what the playback pass honours; and the schedule a dry run prints.
#include <string>
#include <vector>

#include "macrofile/MacroFile.h"
#include "player/PlayerArgs.h"
#include "store/Records.h"

namespace xs {

struct RunPlan {
  MacroSettings settings;          // as the run plays them
  std::vector<std::string> notes;  // settings asked for that the pass does not honour yet
};

RunPlan PlanRun(const MacroSettings& fromFile, const PlayerOptions& options);

// A dry run: a header, one line per row of the first pass with the time (ms from the start of
// the run) at which the row begins, then a line on the passes that follow. Nominal times: no
// random offsets, no time for sending input.
std::vector<std::string> DryRunLines(const std::vector<StoredOperation>& rows, const MacroSettings& played);

}  // namespace xs
