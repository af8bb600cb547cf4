#pragma once
// What a run of the player plays with: the file's settings with the command line's overrides;
// and the schedule a dry run prints.
#include <string>
#include <vector>

#include "macrofile/MacroFile.h"
#include "playback/OwnSettings.h"
#include "playback/RunState.h"
#include "player/PlayerArgs.h"
#include "store/Records.h"

namespace xs {

struct RunPlan {
  MacroSettings settings;  // as the run plays them
};

RunPlan PlanRun(const MacroSettings& fromFile, const PlayerOptions& options);

// A dry run: a header, one line per row of the first pass with the time (ms from the start of
// the run) at which the row begins, then a line on the passes that follow. Nominal times: no
// random offsets, no time for sending input.
std::vector<std::string> DryRunLines(const std::vector<StoredOperation>& rows, const MacroSettings& played);
// What a dry run says of one row, without its time and number (the recorder lists rows so too).
std::string DescribeRow(const StoredOperation& row);

}  // namespace xs
