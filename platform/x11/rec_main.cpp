// xingsuo-rec on X11: records the user's mouse and keyboard into a macro file. The exit code is
// the recorder's.
#include <ctime>
#include <string>
#include <vector>

#include "SignalPipe.h"
#include "X11RecorderSystem.h"
#include "app/DateTimeText.h"
#include "app/Texts.h"
#include "player/ConsoleViews.h"
#include "rec/ConsoleRecorder.h"

namespace {

// "录制 YYYY-MM-DD HH:MM:SS" in local time, as the window names a recording.
std::string RecordingName() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const xs::LocalTime local{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  return xs::texts::kRecordedMacroPrefix + xs::StampText(local);
}

}  // namespace

int main(int argc, char** argv) {
  // First: Ctrl+C and SIGTERM from here on end the recording with the file written.
  xs::x11::SignalPipe signals;
  xs::StdConsoleOut out;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  xs::x11::X11RecorderSystem system(signals);
  return xs::RunRecorder(args, out, system, RecordingName);
}
