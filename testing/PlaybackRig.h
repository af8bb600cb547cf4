#pragma once
// Playback without the rest of the App: the list (on a real store file when asked, so rows can be
// deleted or cleared during a pass), the virtual clock, a recording input that can run a hook after
// each call, and the synth, the pass and the run controller wired as the App wires them.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AppFixture.h"
#include "FakeEventLoop.h"
#include "FakeSystem.h"
#include "FakeViews.h"
#include "ListBuilder.h"
#include "RecordingInput.h"
#include "app/Texts.h"
#include "log/StatusLog.h"
#include "operations/OperationList.h"
#include "placement/PositionBook.h"
#include "placement/WindowLocator.h"
#include "playback/Playback.h"
#include "playback/RunState.h"
#include "playback/WindowPlacer.h"
#include "store/Store.h"

namespace xs::testing {

// A RecordingInput that calls afterCall once each call is recorded: a test can post a hot key
// "right after the 7th key batch" in a macro that never waits.
class HookedInput : public RecordingInput {
 public:
  using RecordingInput::RecordingInput;
  bool SetCursorPos(int32_t x, int32_t y) override { return After(RecordingInput::SetCursorPos(x, y)); }
  size_t SendMouse(std::span<const MouseEvent> events) override { return After(RecordingInput::SendMouse(events)); }
  size_t SendKeys(std::span<const KeyEvent> events) override { return After(RecordingInput::SendKeys(events)); }
  size_t SendWheel(int32_t delta) override { return After(RecordingInput::SendWheel(delta)); }
  size_t SendText(std::u32string_view text) override { return After(RecordingInput::SendText(text)); }
  std::function<void()> afterCall;

 private:
  template <typename T>
  T After(T result) {
    if (afterCall) afterCall();
    return result;
  }
};

// FakeViews that calls afterLog with each appended log line: a test can post a hot key right after
// a pass's count line, between two passes of a counted run.
class HookedViews : public FakeViews {
 public:
  void LogAppend(std::string_view text) override {
    FakeViews::LogAppend(text);
    if (afterLog) afterLog(text);
  }
  std::function<void(std::string_view)> afterLog;
};

struct PlaybackRig {
  enum class WithStore { No, Yes };

  explicit PlaybackRig(WithStore withStore = WithStore::Yes) {
    views.title = texts::kTitle;
    FillRunModes(views);
    loop.SetTickHandler([this] { runs.OnTimerTick(); });
    runs.RegisterHotKeys(hotKeys);
    pass.SetWindowPlacer(&placer);
    if (withStore == WithStore::Yes) {
      dir.emplace();
      const std::string path = dir->Path("NBDA.rdb");
      storeReady = Store::CreateIfMissing(path) == CreateResult::Created && store.Connect(path);
    }
  }

  ListBuilder Rows() { return ListBuilder(list, store.IsConnected() ? &store : nullptr); }

  void Infinite(int32_t intervalMs) {
    views.SetSelection(Control::RunMode, 0);
    state.loopInterval = intervalMs;
  }
  void Counted(const std::string& count) {
    views.SetSelection(Control::RunMode, 1);
    views.SetText(Control::RunCount, count);
  }
  void F3() { runs.OnHotKey(state.startHotKeyId); }
  void F4() { runs.OnHotKey(state.stopHotKeyId); }

  std::optional<TempDir> dir;
  bool storeReady = false;
  HookedViews views;
  FakeHotKeys hotKeys;
  FakeEventLoop loop;
  HookedInput input{&loop};
  Store store;
  StatusLog log{views};
  RunState state;
  OperationList list{store, views, log};
  Playback playback{list, log, state, input, loop, views, texts::kTitle};
  RepeatTimer& timer = playback.timer;
  InputSynth& synth = playback.synth;
  PlaybackPass& pass = playback.pass;
  RunController& runs = playback.runs;
  // The windows that "窗口复位" rows look for.
  FakeWindowSystem windows;
  WindowLocator locator{windows, views};
  PositionBook positions{store, views, locator, windows};
  WindowPlacer placer{locator, positions, loop};
};

}  // namespace xs::testing
