/*
 * Builds the tray icon's look and tip from the run state. Recording takes precedence over
 * everything. A run adds a second line with the macro being played, the pass and the row. Anything
 * else keeps the idle look with the name alone.
 */
#include "app/TrayStatus.h"

#include "app/Texts.h"
#include "util/TextToInt.h"

namespace xs {

TrayStatus TrayStatusOf(const std::string& macroName, const RunState& state, const std::string& playing) {
  TrayStatus status;
  status.tip = std::string(texts::kTrayTipPrefix) + macroName;
  if (state.recording) {
    status.look = TrayLook::Recording;
    status.tip += texts::kTrayRecording;
    return status;
  }
  const bool counted = state.countedRunActive;
  // With no recording and no run, counted run or active pass, the status stays Idle with only the
  // name in the tip; running counts here only when it is exactly 1.
  if (state.running != 1 && !counted && !state.passActive) return status;
  status.look = TrayLook::Running;
  std::string line = playing.empty() ? std::string() : "宏“" + playing + "”";
  const auto add = [&line](const std::string& part) { line += (line.empty() ? "" : " ") + part; };
  // A counted run shows only its own passes: passCount 7 with passCountAtRunStart 5 gives 2, shown
  // as 第2/10遍 with 10 planned. A loop shows passCount as it is.
  const int32_t pass = counted ? state.passCount - state.passCountAtRunStart : state.passCount;
  if (pass > 0) {
    std::string passes = IntToText(pass);
    if (counted) passes.append("/").append(IntToText(state.passesPlanned));
    add("第" + passes + "遍");
  }
  if (state.rowPlaying > 0) add("第" + IntToText(state.rowPlaying) + "/" + IntToText(state.rowsInPass) + "行");
  // With no name, pass or row to show, the tip stays on one line.
  if (!line.empty()) status.tip += "\n" + line;
  return status;
}

std::string RunDoneBalloon(const std::string& macroName) { return "宏" + macroName + "运行完成"; }

}  // namespace xs
