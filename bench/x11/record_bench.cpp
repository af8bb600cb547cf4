// The recorder's fidelity, measured at the target: a scripted sequence goes through XTEST into
// xs_xtarget while xingsuo-rec --include-synthetic records it; xingsuo-play plays the file into
// the same target; the two logs the target wrote are compared.
//   record_bench <xingsuo-rec> <xingsuo-play> <xs_xtarget> <work-folder> [rounds]
// The sequence: a click, a double click, a drag, a chord, two wheel notches, a right click and a
// key, with gaps of 30 to 800 ms between them. Compared: the button and key events in order, the
// points of the button events, and each gap between the first events of two actions (one row's
// action and the next: inside a row, such as a double click's second press, the replay sends at
// once). Figures only.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "HostBench.h"
#include "x11/XBench.h"

namespace {

using xs::bench::Spawn;
using xs::bench::WaitFor;

// One action of the script: the pause before it, then its events. Its first button or key event
// is where the gap to the next action is measured.
struct Step {
  int gapMs;
  enum Kind { Move, Button, Key, Pause } kind;
  int a = 0, b = 0;  // Move: x, y; Button: button, down; Key: keysym, down; Pause: ms
  bool starts = false;  // the first event of an action
};

std::vector<Step> Script() {
  using K = Step::Kind;
  std::vector<Step> s;
  const auto click = [&](int gap, int x, int y, int button, int times) {
    s.push_back({gap, K::Move, x, y});
    for (int i = 0; i < times; ++i) {
      s.push_back({i == 0 ? 0 : 40, K::Button, button, 1, i == 0});
      s.push_back({30, K::Button, button, 0});
    }
  };
  click(0, 150, 160, 1, 1);      // a click
  click(30, 200, 210, 1, 2);     // a double click, 30 ms after
  s.push_back({250, K::Move, 220, 230});  // a drag, 250 ms after
  s.push_back({0, K::Button, 1, 1, true});
  s.push_back({60, K::Move, 300, 280});
  s.push_back({60, K::Button, 1, 0, true});  // its release is an action of its own
  // A chord, 800 ms after, released in the order the player releases one.
  s.push_back({800, K::Key, XK_Control_L, 1, true});
  s.push_back({20, K::Key, XK_Shift_L, 1});
  s.push_back({20, K::Key, XK_a, 1});
  s.push_back({40, K::Key, XK_Control_L, 0});
  s.push_back({0, K::Key, XK_Shift_L, 0});
  s.push_back({0, K::Key, XK_a, 0});
  s.push_back({120, K::Move, 250, 250});  // two wheel notches, 120 ms after
  s.push_back({0, K::Button, 4, 1, true});
  s.push_back({0, K::Button, 4, 0});
  s.push_back({20, K::Button, 4, 1});
  s.push_back({0, K::Button, 4, 0});
  click(400, 260, 240, 3, 1);  // a right click, 400 ms after
  s.push_back({60, K::Key, XK_b, 1, true});  // a key, 60 ms after the release
  s.push_back({50, K::Key, XK_b, 0});
  return s;
}

void Send(Display* d, const Step& step) {
  switch (step.kind) {
    case Step::Move: XTestFakeMotionEvent(d, -1, step.a, step.b, CurrentTime); break;
    case Step::Button: XTestFakeButtonEvent(d, static_cast<unsigned>(step.a), step.b, CurrentTime); break;
    case Step::Key: XTestFakeKeyEvent(d, XKeysymToKeycode(d, static_cast<KeySym>(step.a)), step.b, CurrentTime); break;
    case Step::Pause: break;
  }
  XSync(d, False);
}

// Sleeps to an absolute point on the monotonic clock.
void SleepUntil(double ms) {
  const auto ns = static_cast<long long>(ms * 1e6);
  timespec t{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}

bool FileHas(const std::string& path, const std::string& text) {
  for (int i = 0; i < 20000; ++i) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    if (s.str().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}

struct Press {
  double atTarget;    // when the target read it (monotonic ms)
  double atServer;    // the server's stamp on it (ms)
  std::string event;  // without the keysym's text
};

// The button and key events of a record.
std::vector<Press> Presses(const std::string& path) {
  std::vector<Press> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    Press p{};
    unsigned long server = 0;
    s >> p.atTarget >> server >> std::ws;
    std::getline(s, p.event);
    if (p.event.rfind("Button", 0) != 0 && p.event.rfind("Key", 0) != 0) continue;
    p.atServer = static_cast<double>(server);
    p.event = p.event.substr(0, p.event.find(" text="));
    out.push_back(p);
  }
  return out;
}

struct Errors {
  double median, worst, signedMedian;
};
Errors Of(const std::vector<double>& errors) {
  if (errors.empty()) return {0, 0, 0};
  std::vector<double> abs;
  for (const double e : errors) abs.push_back(std::fabs(e));
  return {xs::bench::Median(abs), *std::max_element(abs.begin(), abs.end()), xs::bench::Median(errors)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: record_bench <xingsuo-rec> <xingsuo-play> <xs_xtarget> <work-folder> [rounds]\n");
    return 2;
  }
  const std::string rec = argv[1], play = argv[2], target = argv[3], work = argv[4];
  const int rounds = argc > 5 ? std::atoi(argv[5]) : 5;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  const std::string record = work + "/target.rec";
  const pid_t targetPid = xs::bench::StartTarget(target, record, work);
  if (targetPid < 0) return 1;
  const std::vector<Step> script = Script();
  std::vector<size_t> starts;  // indexes of the actions' first events among the button and key events
  size_t events = 0;
  for (const Step& s : script) {
    if (s.kind != Step::Button && s.kind != Step::Key) continue;
    if (s.starts) starts.push_back(events);
    ++events;
  }

  std::vector<double> gapErrors, serverErrors;
  int sameOrder = 0, samePoints = 0, status = 0;
  for (int r = 0; r < rounds; ++r) {
    const std::string file = work + "/rec" + std::to_string(r) + ".json";
    std::ofstream(record, std::ios::trunc).close();
    // Emptied here: the child empties it only once it runs, and the last round's start is in it.
    std::ofstream(work + "/rec.out.err", std::ios::trunc).close();
    const pid_t recorder = Spawn({rec, file, "--include-synthetic"}, work + "/rec.out");
    if (!FileHas(work + "/rec.out.err", "开始录制")) {
      std::fprintf(stderr, "the recorder did not start\n");
      kill(recorder, SIGKILL);
      return 1;
    }
    double at = xs::bench::NowMs() + 50;
    for (const Step& s : script) {
      at += s.gapMs;
      SleepUntil(at);
      Send(d, s);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the last click settles
    kill(recorder, SIGINT);
    waitpid(recorder, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "the recorder exited with %d\n", status);
    const auto recorded = Presses(record);

    std::ofstream(record, std::ios::trunc).close();
    const pid_t player = Spawn({play, file}, work + "/play.out");
    waitpid(player, &status, 0);
    // The target may still be reading the last events when the player has gone.
    auto replayed = Presses(record);
    for (int i = 0; i < 5000 && replayed.size() < events; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      replayed = Presses(record);
    }

    bool order = recorded.size() == events && replayed.size() == events;
    bool points = order;
    for (size_t i = 0; order && i < events; ++i) {
      // "ButtonPress button=1 root=150,160" or "KeyPress key=37 sym=Control_L": all but the point.
      const std::string& a = recorded[i].event;
      const std::string& b = replayed[i].event;
      if (a.substr(0, a.find(" root=")) != b.substr(0, b.find(" root="))) order = false;
      if (a != b) points = false;
    }
    sameOrder += order;
    samePoints += points;
    if (!order) {
      std::fprintf(stderr, "round %d: the events differ (%zu recorded, %zu replayed, %zu sent)\n", r, recorded.size(),
                   replayed.size(), events);
      continue;
    }
    std::printf("  round %d, each gap's error (replay minus recording, ms), at the target / by the server's stamps:", r);
    for (size_t k = 1; k < starts.size(); ++k) {
      const Press &a0 = recorded[starts[k - 1]], &a1 = recorded[starts[k]];
      const Press &b0 = replayed[starts[k - 1]], &b1 = replayed[starts[k]];
      gapErrors.push_back((b1.atTarget - b0.atTarget) - (a1.atTarget - a0.atTarget));
      serverErrors.push_back((b1.atServer - b0.atServer) - (a1.atServer - a0.atServer));
      std::printf(" %.1f/%.0f", gapErrors.back(), serverErrors.back());
    }
    std::printf("\n");
  }
  const Errors atTarget = Of(gapErrors), byServer = Of(serverErrors);
  std::printf("Recorded with xingsuo-rec, replayed with xingsuo-play, %d rounds of %zu events in %zu actions:\n",
              rounds, events, starts.size());
  std::printf("  same events in the same order: %d of %d rounds; same points too: %d of %d\n", sameOrder, rounds,
              samePoints, rounds);
  std::printf("  gap between actions, replay minus recording (%zu gaps of 30-800 ms): at the target |error| median "
              "%.3f ms, worst %.3f ms, signed median %.3f ms; by the server's stamps (whole ms) median %.0f, worst %.0f, "
              "signed median %.0f\n",
              gapErrors.size(), atTarget.median, atTarget.worst, atTarget.signedMedian, byServer.median, byServer.worst,
              byServer.signedMedian);
  std::printf("FIGURE|native|record and replay: rounds with the same events, same points|%d, %d of %d|rounds|all\n",
              sameOrder, samePoints, rounds);
  std::printf("FIGURE|native|record and replay: gap error between actions at the target, median / worst|%.3f / %.3f|ms|"
              "<= 2 / <= 5\n",
              atTarget.median, atTarget.worst);
  std::printf("FIGURE|native|record and replay: gap error between actions by the server's stamps, median / worst|%.0f / "
              "%.0f|ms|<= 2 / <= 5\n",
              byServer.median, byServer.worst);
  kill(targetPid, SIGTERM);
  waitpid(targetPid, &status, 0);
  XCloseDisplay(d);
  return 0;
}
