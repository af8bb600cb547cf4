#include "app/TrayStatus.h"

#include "app/Texts.h"
#include "util/TextToInt.h"

namespace xs {

TrayStatus TrayStatusOf(const std::string& macroName, const RunState& state) {
  TrayStatus status;
  status.tip = std::string(texts::kTrayTipPrefix) + macroName;
  if (state.recording) {
    status.look = TrayLook::Recording;
    status.tip += texts::kTrayRecording;
    return status;
  }
  const bool counted = state.countedRunActive;
  if (state.running != 1 && !counted && !state.passActive) return status;
  status.look = TrayLook::Running;
  const int32_t pass = counted ? state.passCount - state.passCountAtRunStart : state.passCount;
  if (pass > 0) {
    status.tip += std::string("\n第") + IntToText(pass);
    if (counted) status.tip.append("/").append(IntToText(state.passesPlanned));
    status.tip += "遍";
  }
  if (state.rowPlaying > 0)
    status.tip += std::string(" 第") + IntToText(state.rowPlaying) + "/" + IntToText(state.rowsInPass) + "行";
  return status;
}

std::string RunDoneBalloon(const std::string& macroName) { return "宏" + macroName + "运行完成"; }

}  // namespace xs
