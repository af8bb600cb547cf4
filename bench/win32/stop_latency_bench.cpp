// Stop latency of a real xingsuo.exe, from outside: a run is in the middle of a 60-second delay
// row (or of a loop of a move and a jump back to it, which never waits), F4 arrives as the hot-key message the system would post, and the clock runs until the run
// has ended: the StatusLog's last line is "系统提示：取消运行成功....\r\n" (and, for a "无限循环"
// run, the title is back to "星梭2.5.2"). Three runs: "无限循环" (infinite loop) with a 1 ms loop
// interval, "自定义" (counted) with one pass, and a counted pass that loops by a jump. Prints figures; never fails on time.
//   stop_latency_bench.exe xingsuo.exe [stops per run, default 20]
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Driving.h"
#include "Layout.h"
#include "MainWindow.h"

namespace {

using namespace xs::bench;

constexpr wchar_t kIdleTitle[] = L"星梭2.5.2";
constexpr wchar_t kRunningMark[] = L"【正在运行....】";
constexpr wchar_t kStopLine[] = L"系统提示：取消运行成功....\r\n";
constexpr wchar_t kF4Taken[] = L"热键F4已被其他程序占用";
constexpr int kStopHotKeyId = 2;  // the program registers F3 then F4, with ids from 1

std::wstring TitleOf(HWND w) {
  wchar_t buf[256] = {};
  GetWindowTextW(w, buf, 256);  // another process's caption is read without a message to it
  return buf;
}

struct Run {
  const char* name;
  bool loop;  // "无限循环"; else "自定义"
  std::wstring store;
  std::vector<double> logMs{}, titleMs{}, answerMs{};
  int misses = 0;
  bool viaButton = false;
};

// Waits for cond, polling every millisecond; the time it took, or -1 after timeoutMs.
template <typename Cond>
double WaitFor(Cond&& cond, double timeoutMs) {
  const double t0 = NowMs();
  for (;;) {
    if (cond()) return NowMs() - t0;
    if (NowMs() - t0 > timeoutMs) return -1;
    Sleep(1);
  }
}

bool Measure(Run& run, const std::wstring& exe, const StoreSwap& swap, int stops, std::vector<double>& idleAnswerMs) {
  if (!swap.Use(run.store)) return false;
  Child child;
  if (!child.Start(exe)) return false;
  const HWND main = child.WaitShown(xs::win::kMainWindowClass, 60000);
  if (!main) return false;
  const HWND log = GetDlgItem(main, xs::win::kStatusLog);
  const HWND startButton = GetDlgItem(main, xs::win::kStart);
  const HWND stopButton = GetDlgItem(main, xs::win::kStop);
  // A hot key that another program holds cannot reach us; the button is then the way to stop.
  run.viaButton = ReadText(log).find(kF4Taken) != std::wstring::npos;

  for (int i = 0; i < stops; ++i) {
    // The message round trip while idle: what any message costs here, for comparison.
    DWORD_PTR ignored = 0;
    double t = NowMs();
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    idleAnswerMs.push_back(NowMs() - t);

    // Posted: a counted run plays inside the click's handler.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(xs::win::kStart, BN_CLICKED), reinterpret_cast<LPARAM>(startButton));
    if (run.loop && WaitFor([&] { return TitleOf(main).find(kRunningMark) != std::wstring::npos; }, 5000) < 0) {
      std::fprintf(stderr, "%s: the run did not start\n", run.name);
      ++run.misses;
      continue;
    }
    // Into the delay row's wait: the stop comes at a different point of it each time, and the
    // program answers a message first (it is waiting, not busy).
    Sleep(20 + (i * 7) % 40);
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    const int before = TextLength(log);

    const double t0 = NowMs();
    if (run.viaButton) {
      PostMessageW(main, WM_COMMAND, MAKEWPARAM(xs::win::kStop, BN_CLICKED), reinterpret_cast<LPARAM>(stopButton));
    } else {
      PostMessageW(main, WM_HOTKEY, kStopHotKeyId, MAKELPARAM(0, VK_F4));
    }
    double titleMs = -1;
    const double logMs = WaitFor(
        [&] {
          if (run.loop && titleMs < 0 && TitleOf(main) == kIdleTitle) titleMs = NowMs() - t0;
          return TextLength(log) >= before + static_cast<int>(wcslen(kStopLine));
        },
        10000);
    t = NowMs();
    SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    const double answered = NowMs() - t0;
    if (logMs < 0 || !EndsWith(ReadText(log), kStopLine)) {
      std::fprintf(stderr, "%s: stop %d not seen in the log\n", run.name, i + 1);
      ++run.misses;
      continue;
    }
    if (run.loop && titleMs < 0) titleMs = TitleOf(main) == kIdleTitle ? logMs : -1;
    run.logMs.push_back(logMs);
    if (titleMs >= 0) run.titleMs.push_back(titleMs);
    run.answerMs.push_back(answered);
    Sleep(30);
  }
  child.Close(main);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: stop_latency_bench.exe xingsuo.exe [stops per run]\n");
    return 2;
  }
  const int stops = argc > 2 ? std::max(1, _wtoi(argv[2])) : 20;
  const BenchFolder folder(L"stop");
  std::vector<Run> runs = {{"infinite loop, 1 ms gap", true, folder.Path(L"loop.rdb")},
                           {"counted run of 1 pass", false, folder.Path(L"counted.rdb")},
                           {"jump loop with no delay", false, folder.Path(L"jump.rdb")}};
  const auto delayRow = [](xs::Store& s) { return s.SetLoopInterval("1") && s.InsertDelay("60000").has_value(); };
  // "A: move; jump A 0": a loop that never waits, which only a stop ends.
  const auto jumpLoop = [](xs::Store& s) {
    const auto move = s.InsertMove("鼠标移动", "5", "5");
    const xs::StoredOperation jump{0, "跳转", "", "", "A", "0", "", ""};
    return move && s.SetOperationLabel(*move, "A") && s.InsertOperation(jump).has_value() && s.SetRunModeCustom("1");
  };
  if (!MakeStore(runs[0].store, 0, [&](xs::Store& s) { return delayRow(s) && s.SetRunModeInfinite(); }) ||
      !MakeStore(runs[1].store, 0, [&](xs::Store& s) { return delayRow(s) && s.SetRunModeCustom("1"); }) ||
      !MakeStore(runs[2].store, 0, jumpLoop)) {
    std::fprintf(stderr, "stop_latency_bench: cannot make the store files\n");
    return 1;
  }

  const StoreSwap swap;
  std::vector<double> idleAnswerMs;
  int failures = 0;
  for (Run& run : runs) {
    if (!Measure(run, argv[1], swap, stops, idleAnswerMs)) {
      std::fprintf(stderr, "%s: the program did not start\n", run.name);
      ++failures;
    }
    failures += run.misses;
  }

  std::printf("Stop latency: F4 posted as WM_HOTKEY during a 60 s delay row (or a jump loop), until the run has ended\n");
  std::printf("(polled every ~1 ms; a message round trip to the idle program takes %.2f ms median, %.2f worst)\n\n",
              Median(idleAnswerMs), Max(idleAnswerMs));
  std::printf("| run                      | stops | log line ms median | worst | title ms median | worst | answers again ms median |\n");
  std::printf("|--------------------------|-------|--------------------|-------|-----------------|-------|-------------------------|\n");
  for (const Run& r : runs) {
    char title[32] = "              -", titleWorst[16] = "    -";
    if (r.loop) {
      std::snprintf(title, sizeof title, "%15.1f", Median(r.titleMs));
      std::snprintf(titleWorst, sizeof titleWorst, "%5.1f", Max(r.titleMs));
    }
    std::printf("| %-24s | %5zu | %18.1f | %5.1f | %s | %s | %23.1f |%s\n", r.name, r.logMs.size(), Median(r.logMs),
                Max(r.logMs), title, titleWorst, Median(r.answerMs), r.viaButton ? " (F4 taken: the button)" : "");
  }
  for (const Run& r : runs) {
    std::printf("FIGURE|stop|F4 to stop line, %s, median|%.1f|ms|goal <= 50\n", r.name, Median(r.logMs));
    std::printf("FIGURE|stop|F4 to stop line, %s, worst of %zu|%.1f|ms|goal <= 50\n", r.name, r.logMs.size(),
                Max(r.logMs));
    if (r.loop) std::printf("FIGURE|stop|F4 to idle title, %s, median|%.1f|ms|\n", r.name, Median(r.titleMs));
  }
  return failures == 0 ? 0 : 1;
}
