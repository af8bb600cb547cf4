// Timing where the user sees it: a real xingsuo.exe plays real macros into xstarget.exe (the
// acceptance target, which stamps every input message with the performance counter when it is
// dispatched), and every figure is taken from the key messages the target received:
//   gap    a key row, a delay row of D ms, a key row: the time between the two WM_KEYDOWNs, less D
//   keys   a pass of 100 key rows: its first WM_KEYDOWN to its last WM_KEYUP; beside it, the same
//          100 key presses sent straight from here, back to back (the input's own time)
//   drift  a key row, 1,000 delay rows of 10 ms, a key row: the time between the two keys, less 10 s;
//          with the CPU time xingsuo.exe spent meanwhile
// Several builds of xingsuo.exe may be given (label=path); they take turns scenario by scenario, so
// a busy moment of the shared machine falls on each of them alike. Prints figures; never fails on
// time.
//   timeline_bench.exe xstarget.exe samples drift-runs [label=]xingsuo.exe [[label=]xingsuo.exe...]
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Driving.h"
#include "Layout.h"
#include "MainWindow.h"
#include "Utf16.h"
#include "Win32InputBackend.h"

namespace {

using namespace xs::bench;

constexpr wchar_t kTargetClass[] = L"XsTargetWindow";
constexpr int kKeyA = 65, kKeyB = 66, kKeyC = 67;

// One row of a macro: a key row (key > 0) or a delay row of delayMs.
struct Row {
  int key = 0;
  int delayMs = 0;
};

struct KeyMessage {
  double ms;
  int vk;
  bool down;
};

struct Build {
  std::string label;
  std::wstring exe;
};

double ProcessCpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  const auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

// A store whose macro is `rows`, run "自定义" `passes` times.
bool MakeMacro(const std::wstring& path, const std::vector<Row>& rows, int passes) {
  return MakeStore(path, 0, [&](xs::Store& store) {
    bool ok = true;
    for (const Row& r : rows) {
      if (!ok) break;
      ok = r.key > 0 ? store.InsertKeys(std::to_string(r.key), "", "").has_value()
                     : store.InsertDelay(std::to_string(r.delayMs)).has_value();
    }
    return ok && store.SetRunModeCustom(std::to_string(passes));
  });
}

// The key messages of a target's record, in the order it received them.
std::vector<KeyMessage> ReadKeys(const std::wstring& record) {
  std::vector<KeyMessage> keys;
  FILE* f = _wfopen(record.c_str(), L"rb");
  if (!f) return keys;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    double ms = 0;
    char name[64] = {};
    int vk = 0;
    if (std::sscanf(line, "%lf %63s vk=%d", &ms, name, &vk) != 3) continue;
    const std::string n = name;
    if (n == "WM_KEYDOWN" || n == "WM_SYSKEYDOWN") keys.push_back({ms, vk, true});
    if (n == "WM_KEYUP" || n == "WM_SYSKEYUP") keys.push_back({ms, vk, false});
  }
  std::fclose(f);
  return keys;
}

size_t CountDowns(const std::vector<KeyMessage>& keys) {
  size_t n = 0;
  for (const KeyMessage& k : keys) n += k.down ? 1 : 0;
  return n;
}

template <typename Cond>
bool WaitFor(Cond&& cond, double timeoutMs, DWORD pollMs = 5) {
  const double t0 = NowMs();
  while (!cond()) {
    if (NowMs() - t0 > timeoutMs) return false;
    Sleep(pollMs);
  }
  return true;
}

// Keys sent with SendInput go to the foreground window. With no window manager the system may
// refuse SetForegroundWindow; a click in the window, as a user would make, then does it.
bool BringToFront(HWND w) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    SetForegroundWindow(w);
    if (WaitFor([&] { return GetForegroundWindow() == w; }, 1000, 10)) return true;
    RECT r{};
    GetWindowRect(w, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (INPUT& i : in) {
      i.type = INPUT_MOUSE;
      i.mi.dx = x * 65535 / (sw - 1);
      i.mi.dy = y * 65535 / (sh - 1);
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, in, sizeof(INPUT));
  }
  return GetForegroundWindow() == w;
}

struct Played {
  bool ok = false;
  std::vector<KeyMessage> keys;
  double cpuMs = 0;   // xingsuo.exe, from the start click to the run's count line
  double wallMs = 0;  // the same span
};

std::vector<double> DownTimes(const std::vector<KeyMessage>& keys, int vk) {
  std::vector<double> t;
  for (const KeyMessage& k : keys)
    if (k.down && k.vk == vk) t.push_back(k.ms);
  return t;
}

// Per pass of "B then 99 × A": the pass's first key down to its last key up.
std::vector<double> PassSpans(const std::vector<KeyMessage>& keys) {
  std::vector<double> spans;
  double start = -1, lastUp = -1;
  for (const KeyMessage& k : keys) {
    if (k.down && k.vk == kKeyB) {
      if (start >= 0 && lastUp >= start) spans.push_back(lastUp - start);
      start = k.ms;
    }
    if (!k.down) lastUp = k.ms;
  }
  if (start >= 0 && lastUp >= start) spans.push_back(lastUp - start);
  return spans;
}

// Per pass of "B, delays, C": B's key down to C's, less `ms`.
std::vector<double> Spans(const std::vector<KeyMessage>& keys, double ms) {
  std::vector<double> out;
  double b = -1;
  for (const KeyMessage& k : keys) {
    if (!k.down) continue;
    if (k.vk == kKeyB) b = k.ms;
    if (k.vk == kKeyC && b >= 0) {
      out.push_back(k.ms - b - ms);
      b = -1;
    }
  }
  return out;
}

// A target started in front, recording to a file of its own; window is nullptr when that failed.
struct Target {
  Child child;
  std::wstring record;
  HWND window = nullptr;

  Target(const std::wstring& exe, const BenchFolder& folder) {
    static int serial = 0;
    record = folder.Path(L"target-" + std::to_wstring(++serial) + L".rec");
    if (!child.Start(exe, L"\"" + record + L"\" 100 560 400 300")) {
      std::fprintf(stderr, "cannot start the target %ls\n", exe.c_str());
      return;
    }
    window = child.WaitShown(kTargetClass, 30000);
    if (!window) std::fprintf(stderr, "the target's window did not show\n");
    if (window && !BringToFront(window)) {
      std::fprintf(stderr, "the target did not come to the foreground\n");
      child.Close(window);
      window = nullptr;
    }
  }
  ~Target() {
    if (window) child.Close(window);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
};

// The yardstick of the pass of key rows: the same key presses sent straight from here, each as
// a key row sends it (down and up in one SendInput, through the program's own input adapter),
// back to back. What the target makes of that is the input's own time.
std::vector<double> InputAlone(const std::wstring& targetExe, const BenchFolder& folder, int passes) {
  Target target(targetExe, folder);
  if (!target.window) return {};
  Sleep(300);
  xs::win::Win32InputBackend input;
  for (int p = 0; p < passes; ++p) {
    for (int i = 0; i < 100; ++i) {
      const uint8_t vk = static_cast<uint8_t>(i == 0 ? kKeyB : kKeyA);
      const xs::KeyEvent press[] = {{vk, true}, {vk, false}};
      input.SendKeys(press);
    }
    Sleep(100);
  }
  const size_t downs = static_cast<size_t>(100 * passes);
  WaitFor([&] { return CountDowns(ReadKeys(target.record)) >= downs; }, 30000, 20);
  Sleep(100);
  return PassSpans(ReadKeys(target.record));
}

// Starts the build on the store and the target in front of it, starts the counted run with a posted
// click on "启动/F3", and waits for `downs` key presses at the target and the run's count line.
Played Play(const Build& build, const std::wstring& store, const std::wstring& targetExe, const BenchFolder& folder,
            const StoreSwap& swap, size_t downs, int passes, double expectMs) {
  Played p;
  if (!swap.Use(store)) {
    std::fprintf(stderr, "cannot put the bench's store in place\n");
    return p;
  }
  Child program;
  if (!program.Start(build.exe)) {
    std::fprintf(stderr, "cannot start %ls\n", build.exe.c_str());
    return p;
  }
  const HWND main = program.WaitShown(xs::win::kMainWindowClass, 60000);
  if (!main) {
    std::fprintf(stderr, "%s: the main window did not show\n", build.label.c_str());
    return p;
  }
  Target target(targetExe, folder);
  if (!target.window) {
    program.Close(main);
    return p;
  }
  const std::wstring& record = target.record;
  Sleep(300);  // both settle: no start-up work left in either

  const double cpu0 = ProcessCpuMs(program.Process());
  const double t0 = NowMs();
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(xs::win::kStart, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(main, xs::win::kStart)));
  // The record is read, not the program: a message sent to the program during the run would be
  // handled inside its pass, on the very timeline measured here.
  const bool arrived = WaitFor([&] { return CountDowns(ReadKeys(record)) >= downs; }, expectMs * 3 + 30000, 20);
  const std::wstring countLine = L"系统提示：代码执行次数为：" + std::to_wstring(passes) + L"\r\n";
  const HWND log = GetDlgItem(main, xs::win::kStatusLog);
  const bool ended = arrived && WaitFor([&] { return EndsWith(ReadText(log), countLine); }, 30000, 20);
  p.wallMs = NowMs() - t0;
  p.cpuMs = ProcessCpuMs(program.Process()) - cpu0;
  Sleep(100);  // the last key's release is written down too
  p.keys = ReadKeys(record);
  p.ok = arrived && ended;
  if (!p.ok) std::fprintf(stderr, "%s: the run did not end as expected\n", build.label.c_str());
  program.Close(main);
  return p;
}

double WorstAbs(const std::vector<double>& v) {
  double w = 0;
  for (const double x : v) w = std::max(w, std::fabs(x));
  return w;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: timeline_bench.exe xstarget.exe samples drift-runs [label=]xingsuo.exe...\n");
    return 2;
  }
  const std::wstring targetExe = argv[1];
  const int samples = std::max(2, _wtoi(argv[2]));
  const int driftRuns = std::max(1, _wtoi(argv[3]));
  std::vector<Build> builds;
  for (int i = 4; i < argc; ++i) {
    const std::wstring a = argv[i];
    const size_t eq = a.find(L'=');
    // A label is short and has no path separator: "Z:\..." has its colon before any "=".
    if (eq != std::wstring::npos && a.find_first_of(L"\\/:") > eq)
      builds.push_back({xs::win::Narrow(a.substr(0, eq)), a.substr(eq + 1)});
    else
      builds.push_back({"xingsuo", a});
  }

  const BenchFolder folder(L"timeline");
  struct Scenario {
    std::string name;
    std::wstring store;
    size_t downs;
    int passes;
    double expectMs;
  };
  std::vector<Scenario> scenarios;
  const auto add = [&](std::string name, const std::vector<Row>& rows, int passes, size_t downs, double expectMs) {
    const std::wstring path = folder.Path(xs::win::Widen(name) + L".rdb");
    if (!MakeMacro(path, rows, passes)) {
      std::fprintf(stderr, "timeline_bench: cannot make the store for %s\n", name.c_str());
      return;
    }
    scenarios.push_back({std::move(name), path, downs, passes, expectMs});
  };
  const int gapDelays[] = {10, 100, 1000};
  for (const int d : gapDelays) {
    std::vector<Row> rows{{kKeyA, 0}};
    for (int i = 0; i < samples; ++i) {
      rows.push_back({0, d});
      rows.push_back({kKeyA, 0});
    }
    add("gap" + std::to_string(d), rows, 1, static_cast<size_t>(samples) + 1, static_cast<double>(samples) * d);
  }
  const int keyPasses = std::max(3, samples / 5);
  {
    std::vector<Row> rows{{kKeyB, 0}};
    for (int i = 1; i < 100; ++i) rows.push_back({kKeyA, 0});
    add("keys100", rows, keyPasses, static_cast<size_t>(100 * keyPasses), 2000.0 * keyPasses);
  }
  {
    std::vector<Row> rows{{kKeyB, 0}};
    for (int i = 0; i < 1000; ++i) rows.push_back({0, 10});
    rows.push_back({kKeyC, 0});
    add("drift", rows, driftRuns, static_cast<size_t>(2 * driftRuns), 20000.0 * driftRuns);
  }

  const StoreSwap swap;
  int failures = 0;
  std::printf("Timing at the target window: xstarget.exe stamps each input message with the performance\n"
              "counter when it is dispatched; all figures in ms. gap: a key row, a delay row of D ms, a key\n"
              "row: WM_KEYDOWN to WM_KEYDOWN less D. keys: a pass of 100 key rows, first key down to last key\n"
              "up, and the same presses sent straight from here (the input alone). drift: a key row, 1,000\n"
              "delay rows of 10 ms, a key row: key down to key down less 10 s.\n\n");
  std::printf("| build      | figure                          | n   | median   | min      | max      | goal           |\n");
  std::printf("|------------|---------------------------------|-----|----------|----------|----------|----------------|\n");
  std::vector<std::string> figures;
  char fig[512];
  const auto row = [&](const Build& b, const std::string& what, const std::vector<double>& v, const char* goal) {
    std::printf("| %-10s | %-31s | %3zu | %8.2f | %8.2f | %8.2f | %-14s |\n", b.label.c_str(), what.c_str(), v.size(),
                Median(v), Min(v), Max(v), goal);
    std::fflush(stdout);
  };
  for (const Scenario& s : scenarios) {
    std::vector<double> alone;
    if (s.name == "keys100") {
      alone = InputAlone(targetExe, folder, s.passes);
      const Build yardstick{"input alone", L""};
      row(yardstick, "100 key presses sent back to back", alone, "");
      std::snprintf(fig, sizeof fig, "FIGURE|timeline|100 key presses sent straight, at the target: median|%.1f|ms|\n",
                    Median(alone));
      figures.push_back(fig);
    }
    for (const Build& b : builds) {
      const Played p = Play(b, s.store, targetExe, folder, swap, s.downs, s.passes, s.expectMs);
      if (!p.ok) {
        ++failures;
        continue;
      }
      const std::string who = builds.size() > 1 ? b.label + ": " : "";
      if (s.name.rfind("gap", 0) == 0) {
        const int d = std::atoi(s.name.c_str() + 3);
        const std::vector<double> downs = DownTimes(p.keys, kKeyA);
        std::vector<double> over;
        for (size_t i = 1; i < downs.size(); ++i) over.push_back(downs[i] - downs[i - 1] - d);
        row(b, "gap less D, D = " + std::to_string(d) + " ms", over, "med<=1, max<=2");
        // Where the late ones are: a stall that repeats at the same place of a pass has a cause.
        for (size_t i = 0; i < over.size(); ++i)
          if (over[i] > 2 || over[i] < -2) std::printf("    gap %zu of %zu: %+.2f ms\n", i + 1, over.size(), over[i]);
        std::snprintf(fig, sizeof fig,
                      "FIGURE|timeline|%sgap at the target less D, D = %d ms: median / worst of %zu|%.2f / %.2f|ms|"
                      "<= 1 / <= 2\n",
                      who.c_str(), d, over.size(), Median(over), WorstAbs(over));
        figures.push_back(fig);
      } else if (s.name == "keys100") {
        const std::vector<double> spans = PassSpans(p.keys);
        row(b, "pass of 100 key rows", spans, "");
        std::vector<double> beyond;
        for (const double x : spans) beyond.push_back(x - Median(alone));
        row(b, "  the same less the input alone", beyond, "<= 20");
        std::snprintf(fig, sizeof fig, "FIGURE|timeline|%spass of 100 key rows at the target: median / worst of %zu|"
                      "%.1f / %.1f|ms|\n", who.c_str(), spans.size(), Median(spans), Max(spans));
        figures.push_back(fig);
        std::snprintf(fig, sizeof fig, "FIGURE|timeline|%spass of 100 key rows beyond its input: median / worst|"
                      "%.1f / %.1f|ms|<= 20\n", who.c_str(), Median(beyond), Max(beyond));
        figures.push_back(fig);
      } else {
        const std::vector<double> over = Spans(p.keys, 10000.0);
        row(b, "1,000 x 10 ms less 10 s", over, "within 10");
        const double cpuPct = p.wallMs > 0 ? 100.0 * p.cpuMs / p.wallMs : 0;
        std::printf("| %-10s | %-31s | %3d | %8.1f |          |          |                |\n", b.label.c_str(),
                    "CPU of xingsuo.exe, % of a core", 1, cpuPct);
        std::snprintf(fig, sizeof fig,
                      "FIGURE|timeline|%s1,000 delay rows of 10 ms, at the target less 10 s: median / worst of %zu|"
                      "%.1f / %.1f|ms|within 10\n",
                      who.c_str(), over.size(), Median(over), WorstAbs(over));
        figures.push_back(fig);
        std::snprintf(fig, sizeof fig, "FIGURE|timeline|%sCPU of xingsuo.exe during them|%.1f|%% core|\n", who.c_str(),
                      cpuPct);
        figures.push_back(fig);
      }
    }
  }
  std::printf("\n");
  for (const std::string& f : figures) std::fputs(f.c_str(), stdout);
  return failures == 0 ? 0 : 1;
}
