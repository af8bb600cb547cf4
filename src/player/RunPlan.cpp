#include "player/RunPlan.h"

#include <algorithm>

#include "macrofile/RowKinds.h"
#include "operations/OperationList.h"
#include "operations/Texts.h"
#include "playback/PlaybackPass.h"
#include "player/Format.h"
#include "player/Texts.h"
#include "util/TextToInt.h"
#include "util/Utf8.h"

namespace xs {
namespace {

// The row's kind and every field of it as the file has them, so a new kind needs nothing here.
// A jump shows its label and count, a wait its outcomes, a call its macro; a labelled row its label.
std::string Describe(const StoredOperation& row) {
  StoredOperation unlabelled = row;
  unlabelled.label.clear();
  const std::string fields = macrofile::RowFieldsText(unlabelled);
  std::string told = fields.empty() ? row.kind : row.kind + "  " + fields;
  if (!row.label.empty()) told += "  标签“" + row.label + "”";
  return told;
}

// How long the pass spends on a row, at 1x: a move or a click is followed by the pause, a delay
// waits its own time, anything else (key rows) takes no time.
double RowMs(const StoredOperation& row, const MacroSettings& s) {
  if (row.kind == texts::kKindMove || row.kind == texts::kKindClick) return std::max(0, s.pauseAfterMoveClickMs);
  if (row.kind == texts::kKindDelay) return std::max(0, TextToInt(row.delay));
  return 0;
}

}  // namespace

RunPlan PlanRun(const MacroSettings& fromFile, const PlayerOptions& options) {
  RunPlan plan{fromFile};
  MacroSettings& s = plan.settings;
  if (options.count) {
    s.loop = false;
    s.count = *options.count;
  }
  if (options.loopMs) {
    s.loop = true;
    s.loopIntervalMs = *options.loopMs;
  }
  if (options.speed) s.speed = *options.speed;
  return plan;
}

std::vector<std::string> DryRunLines(const std::vector<StoredOperation>& rows, const MacroSettings& played) {
  std::vector<std::string> lines{texts::kDryHeader};
  const double speed = played.speed > 0 ? played.speed : 1.0;
  // A loop's first pass comes with the first tick, one interval after the start.
  const double start = played.loop ? played.loopIntervalMs / speed : 0;
  double t = start;
  int number = 0;
  for (const StoredOperation& row : rows) {
    lines.push_back(Format(texts::kDryRow, t, ++number, Describe(row).c_str()));
    t += RowMs(row, played) / speed;
  }
  const double pass = t - start;
  if (played.loop) {
    lines.push_back(Format(texts::kDryLoop, played.loopIntervalMs / speed, pass));
  } else {
    lines.push_back(Format(texts::kDryCounted, pass, played.count, pass * played.count));
  }
  return lines;
}

}  // namespace xs

namespace xs {

std::string DescribeRow(const StoredOperation& row) { return Describe(row); }

}  // namespace xs
