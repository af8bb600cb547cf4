// What a recording costs the user's input: while the low-level hooks are in, every key press and
// click of every program waits until our hook has returned. Two figures, under wine:
//  - the delay from SendInput of a key press to its WM_KEYDOWN in a window, without hooks and
//    with a recording on (the recorder leaves injected input out, so this is the hook's own cost);
//  - the time recorded rows take to be kept (StoredRowSink: inserts into the store file with
//    full syncs, then the list): one row alone, and a click's four rows in one transaction, as a
//    recording hands them over at a tick. The GUI thread is busy that long;
//  - the hook calls themselves, while the GUI thread keeps storing rows: a thread of the bench
//    sends 10,000 pointer moves with SendInput during a recording, and the hooks' own thread
//    notes, for each call, the time from the event's stamp to the hook's return (the system's
//    milliseconds) and the time inside the hook procedure; the worst of each. The hooks only stamp
//    and queue, so the store's writes never show in them.
// Prints figures; never fails on time.
//   hook_bench.exe [presses per round, default 50] [rounds, default 5] [events, default 10000]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "Timing.h"
#include "Program.h"
#include "Utf16.h"
#include "Win32InputBackend.h"
#include "Win32InputHooks.h"
#include "app/Texts.h"
#include "recording/RecordingSession.h"
#include "recording/StoredRowSink.h"

namespace {

using xs::bench::Median;
using xs::bench::NowUs;

// The window the presses go to: it notes when each WM_KEYDOWN is dispatched.
double g_keyDownAt = 0;
LRESULT CALLBACK TargetProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_KEYDOWN) g_keyDownAt = NowUs();
  return DefWindowProcW(w, m, wp, lp);
}

bool PumpUntil(const double& flag, double limitMs) {
  const double end = NowUs() + limitMs * 1000;
  while (flag == 0 && NowUs() < end) {
    xs::win::PumpPending();
    if (flag == 0) MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  return flag != 0;
}

// One press and release of F8, timed from SendInput to the dispatch of its WM_KEYDOWN.
double PressDelayUs(xs::win::Win32InputBackend& input) {
  g_keyDownAt = 0;
  const xs::KeyEvent press[] = {{VK_F8, true}, {VK_F8, false}};
  const double sent = NowUs();
  input.SendKeys(press);
  if (!PumpUntil(g_keyDownAt, 2000)) return -1;
  const double delay = g_keyDownAt - sent;
  Sleep(5);
  xs::win::PumpPending();  // the release
  return delay;
}

// The sender of the third part: `count` absolute pointer moves, back and forth over a few pixels,
// one SendInput each; the worst time one SendInput took (under wine it returns once the
// low-level hooks have returned).
struct Sender {
  int count = 0;
  std::atomic<bool> done{false};
  double worstSendUs = 0;
  int sent = 0;
};

DWORD WINAPI SendMoves(void* param) {
  auto& s = *static_cast<Sender*>(param);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  for (int i = 0; i < s.count; ++i) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((200 + (i % 8)) * 65535LL / std::max(1, w - 1));
    in.mi.dy = static_cast<LONG>(200 * 65535LL / std::max(1, h - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    const double t0 = NowUs();
    s.sent += static_cast<int>(SendInput(1, &in, sizeof in));
    s.worstSendUs = std::max(s.worstSendUs, NowUs() - t0);
  }
  s.done = true;
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int presses = argc > 1 ? std::max(1, _wtoi(argv[1])) : 50;
  const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
  const int hookEvents = argc > 3 ? std::max(1, _wtoi(argv[3])) : 10000;
  namespace fs = std::filesystem;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const fs::path folder = fs::path(temp) / (L"xs-hook-bench-" + std::to_wstring(GetCurrentProcessId()));
  fs::create_directories(folder);

  double overhead = 0, rowMedian = 0, rowWorst = 0, batchMedian = 0, batchWorst = 0;
  Sender sender;
  int batchesDuringHooks = 0;
  xs::win::HookCallTimes hookTimes;
  std::vector<double> off, on;
  {
    xs::win::Program program(xs::win::Narrow((folder / L"NBDA.rdb").wstring()));
    if (program.Start() != xs::win::Program::StartResult::Ready) {
      std::printf("the program did not start\n");
      return 1;
    }
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HookBenchTarget";
    RegisterClassExW(&wc);
    const HWND target = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"target", WS_POPUP | WS_VISIBLE, 100,
                                        100, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(target);
    SetFocus(target);
    for (int i = 0; i < 20; ++i) {
      xs::win::PumpPending();
      Sleep(10);
    }

    xs::App& app = program.Core();
    xs::win::Win32InputBackend input;
    xs::win::Win32InputHooks hooks;
    xs::win::Win32WindowSystem windows;
    xs::StoredRowSink sink(app.GetStore(), app.List());
    xs::RecordingSession session(hooks, windows, app.Locator(), program.Views(), app.Log(), app.State(),
                                 xs::texts::kTitle);
    // Rounds alternate the two states, so a change in the machine's load touches both alike.
    for (int r = 0; r < rounds; ++r) {
      for (const bool recording : {false, true}) {
        if (recording && !session.Start(sink, "F2", {{113, 0}, {114, 0}, {115, 0}})) {
          std::printf("the hooks were refused\n");
          return 1;
        }
        for (int i = 0; i < presses; ++i) {
          const double d = PressDelayUs(input);
          if (d >= 0) (recording ? on : off).push_back(d);
        }
        if (recording) session.Stop();
      }
    }
    overhead = Median(on) - Median(off);

    // Keeping rows: a delay and a click's rows, one at a time and as one batch (what a recording
    // does at each tick).
    std::vector<double> perRow, perBatch;
    const xs::StoredOperation rows[] = {
        {0, "延迟", "0", "0", "", "", "", "120"},
        {0, "窗口复位", "150", "250", "notepad.exe", "", "", "0"},
        {0, "鼠标移动", "300", "200", "", "", "", "0"},
        {0, "鼠标点击", "0", "0", "左键", "单击", "", "0"},
    };
    for (int i = 0; i < 10 * rounds; ++i) {
      for (const auto& row : rows) {
        const double t0 = NowUs();
        sink.AddRow(row);
        perRow.push_back((NowUs() - t0) / 1000);
      }
      const double t0 = NowUs();
      sink.AddRows(rows);
      perBatch.push_back((NowUs() - t0) / 1000);
    }
    rowMedian = Median(perRow);
    rowWorst = xs::bench::Max(perRow);
    batchMedian = Median(perBatch);
    batchWorst = xs::bench::Max(perBatch);

    // The hook calls while the GUI thread stores rows, as a recording's ticks do, back to back.
    if (!session.Start(sink, "F2", {{113, 0}, {114, 0}, {115, 0}})) {
      std::printf("the hooks were refused\n");
      return 1;
    }
    sender.count = hookEvents;
    const HANDLE thread = CreateThread(nullptr, 0, SendMoves, &sender, 0, nullptr);
    if (thread == nullptr) {
      std::printf("the sender thread did not start\n");
      return 1;
    }
    while (!sender.done) {
      sink.AddRows(rows);
      ++batchesDuringHooks;
      xs::win::PumpPending();
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    hookTimes = xs::win::Win32InputHooks::CallTimes();
    session.Stop();
    DestroyWindow(target);
    program.Main().Destroy();
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);

  std::printf("key press, SendInput to WM_KEYDOWN (%zu / %zu presses)\n", off.size(), on.size());
  std::printf("  without hooks      median %.0f us, worst %.0f us\n", Median(off), xs::bench::Max(off));
  std::printf("  while recording    median %.0f us, worst %.0f us\n", Median(on), xs::bench::Max(on));
  std::printf("one recorded row kept alone (store insert + list): median %.2f ms, worst %.2f ms\n", rowMedian,
              rowWorst);
  std::printf("four rows kept together (one transaction):      median %.2f ms, worst %.2f ms\n", batchMedian,
              batchWorst);
  std::printf("hook calls while rows were stored (%d moves sent, %llu hook calls, %d batches of four rows stored)\n",
              sender.sent, static_cast<unsigned long long>(hookTimes.calls), batchesDuringHooks);
  std::printf("  worst, event's stamp to the hook's return: %u ms\n", hookTimes.worstStampToReturnMs);
  std::printf("  calls over 1 ms from stamp to return:    %llu\n", static_cast<unsigned long long>(hookTimes.overOneMs));
  std::printf("  worst time inside the hook procedure:     %.1f us\n", hookTimes.worstInsideUs);
  std::printf("  worst SendInput (returns after the hooks): %.2f ms\n", sender.worstSendUs / 1000);
  std::printf("FIGURE|hooks|worst of %llu hook calls while rows are stored: event stamp to hook return|%u|ms|\n",
              static_cast<unsigned long long>(hookTimes.calls), hookTimes.worstStampToReturnMs);
  std::printf("FIGURE|hooks|hook calls over 1 ms from stamp to return, same calls|%llu of %llu||\n",
              static_cast<unsigned long long>(hookTimes.overOneMs), static_cast<unsigned long long>(hookTimes.calls));
  std::printf("FIGURE|hooks|same calls, event stamp to the end of our own part (before the chain's next hook): "
              "worst / calls over 1 ms|%u / %llu|ms / calls|\n",
              hookTimes.worstStampToQueuedMs, static_cast<unsigned long long>(hookTimes.queuedOverOneMs));
  std::printf("FIGURE|hooks|worst time inside the hook procedure, same calls|%.1f|us|\n", hookTimes.worstInsideUs);
  std::printf("FIGURE|hooks|worst time of our own stamping and queueing in it (before CallNextHookEx)|%.1f|us|\n",
              hookTimes.worstOwnPartUs);
  std::printf("FIGURE|hooks|worst SendInput of a move while recording (waits for the hooks)|%.2f|ms|\n",
              sender.worstSendUs / 1000);
  std::printf("FIGURE|hooks|key press to WM_KEYDOWN, without hooks: median / worst|%.2f / %.2f|ms|\n",
              Median(off) / 1000, xs::bench::Max(off) / 1000);
  std::printf("FIGURE|hooks|key press to WM_KEYDOWN, while recording: median / worst|%.2f / %.2f|ms|\n",
              Median(on) / 1000, xs::bench::Max(on) / 1000);
  std::printf("FIGURE|hooks|what the hooks add to a key press (median)|%.2f|ms|\n", overhead / 1000);
  std::printf("FIGURE|hooks|one recorded row kept alone (full syncs): median / worst|%.2f / %.2f|ms|\n",
              rowMedian, rowWorst);
  std::printf("FIGURE|hooks|a click's four rows kept in one transaction: median / worst|%.2f / %.2f|ms|\n",
              batchMedian, batchWorst);
  return 0;
}
