#pragma once
// What the notification-area icon shows: its look and its tip, from the run state and the current
// macro's name. The Win32 adapter only draws it.
#include <string>

#include "playback/RunState.h"

namespace xs {

enum class TrayLook { Idle, Running, Recording };

struct TrayStatus {
  TrayLook look = TrayLook::Idle;
  std::string tip;
  bool operator==(const TrayStatus&) const = default;
};

// Idle: "星梭 - 当前宏：NAME". During a run the pass ("第n遍", "第n/N遍" for a counted run) and,
// inside a pass, the row ("第i/M行") follow on a second line; a run of another macro than the
// current one (playing: its name) begins that line with "宏“NAME”".
TrayStatus TrayStatusOf(const std::string& macroName, const RunState& state, const std::string& playing = {});

// The balloon of a counted run that ended by itself.
std::string RunDoneBalloon(const std::string& macroName);

}  // namespace xs
