#pragma once
// Turns the user's mouse and keyboard, as the input hooks report them, into the rows of a macro:
// clicks, double clicks, drags, wheel turns and key chords, with the delays between them taken
// from the events' own times, and a "窗口复位" row before the first click into each program.
// Each row goes out as soon as it is final, so what was recorded is kept even if the program dies.
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "placement/WindowLocator.h"
#include "ports/HotKeys.h"
#include "ports/InputHooks.h"
#include "ports/WindowSystem.h"
#include "store/Records.h"

namespace xs {

// Where the recorded rows go, one at a time, in order. Each row holds the fields as the store
// keeps them (numbers in decimal, absent texts empty).
class RowSink {
 public:
  virtual ~RowSink() = default;
  // False when the row could not be kept; the recording goes on with the next one.
  virtual bool AddRow(const StoredOperation& row) = 0;
  // Several rows at once, in order; how many were kept. A sink that can keep them together for
  // less than one at a time (one write to the disk) does so.
  virtual int AddRows(std::span<const StoredOperation> rows) {
    int kept = 0;
    for (const auto& r : rows) kept += AddRow(r) ? 1 : 0;
    return kept;
  }
};

struct RecorderConfig {
  InputMetrics metrics;
  // Keys never recorded, down or up: the hot keys (F2, F3, F4 unless the user chose others). Only
  // the exact combination is left out, as the system only fires that: with Ctrl+F9 a hot key, a
  // plain F9 and Shift+Ctrl+F9 are recorded.
  std::vector<HotKey> ignoredKeys;
};

// Runs on the GUI thread, from the events the hook thread queued (never inside a hook's call): the
// work per event is a few comparisons, and a window lookup only for a button press or a wheel turn.
//
// Modifiers (Ctrl, Shift, Alt, Win) held over a click or a drag become rows of their own:
// "键盘按下" before the click, "键盘放开" when the key goes up, so the replay clicks with the
// modifier held. Modifiers used for a key chord stay in the chord's row.
class Recorder {
 public:
  Recorder(RecorderConfig config, WindowSystem& windows, WindowLocator& locator, RowSink& sink);

  // The events in the order the system delivers them.
  void OnEvent(const HookEvent& e);
  // The recording ends at nowMs (the events' clock): a click waiting for a possible second one
  // and a wheel turn waiting for more notches become rows; a button still down from a "按下" is
  // released ("放开") so the macro leaves nothing held, and so is a key held down by a
  // "键盘按下"; a press not yet known as a click or a drag, and other modifiers still down, give
  // nothing.
  void Finish(uint32_t nowMs);

  // Rows the sink kept.
  int RowsAdded() const { return rowsAdded_; }

 private:
  struct PlaceTarget {
    std::string process;
    int32_t top = 0, left = 0;
  };
  struct Press {
    MouseButtonCode button;
    ScreenPoint point;
    uint32_t timeMs;
    std::optional<PlaceTarget> place;
    bool secondClick = false;  // inside the double-click time and rectangle of click_
  };
  struct WheelTurn {
    ScreenPoint point;
    uint32_t firstMs, lastMs;
    int64_t delta;
  };
  struct ModifierGroup {
    uint32_t timeMs;
    std::vector<int32_t> codes;  // in press order, each once
    bool used = false;           // a key, a button or the wheel came while it was held
  };

  void Settle(uint32_t nowMs);
  void SettleAll();
  void OnButtonDown(const HookEvent& e);
  void OnButtonUp(const HookEvent& e);
  void OnMove(const HookEvent& e);
  void OnWheel(const HookEvent& e);
  void OnKeyDown(const HookEvent& e);
  void OnKeyUp(const HookEvent& e);

  void EmitPress(const Press& p, const char* action);
  void EmitRelease(MouseButtonCode button, const std::optional<ScreenPoint>& point, uint32_t timeMs);
  void EmitWheel(const WheelTurn& w);
  void EmitKeys(const std::vector<int32_t>& codes, uint32_t timeMs);
  // The modifiers down now and not yet held by a "键盘按下" get one each, at the time each went
  // down: a click or a drag is about to be made with them.
  void HoldModifiers();
  void EmitKeyHold(int32_t code, bool down, uint32_t timeMs);
  // The modifier vk went up: the "键盘放开" of its code, if a row holds it and no other key of
  // that code is still down.
  void LetGoOfHeldModifier(uint8_t vk, uint32_t timeMs);
  bool HeldByRow(int32_t code) const;
  // Modifier flags (HotKey::kShift...; Win as a bit of its own) of the keys physically down.
  int ModifiersNow() const;
  void BeginAction(uint32_t timeMs);
  // A key, a button or the wheel came while modifiers are held.
  void UseModifiers();
  void Add(StoredOperation row);

  bool IsOwnWindow(WindowHandle w);
  std::optional<PlaceTarget> PlaceTargetFor(WindowHandle w);
  const std::string& ProcessNameOf(uint32_t pid);
  bool IsHotKey(uint8_t vk) const;

  RecorderConfig config_;
  WindowSystem& windows_;
  WindowLocator& locator_;
  RowSink& sink_;
  int rowsAdded_ = 0;

  std::optional<uint32_t> lastActionMs_;
  std::optional<Press> press_;   // a button down, still inside its drag rectangle
  std::optional<Press> click_;   // a single click that a second one could still make a double
  std::optional<WheelTurn> wheel_;
  std::array<bool, 4> heldDown_{};     // by MouseButtonCode: a "按下" went out, its "放开" not yet
  std::array<bool, 4> ignoredPress_{};  // pressed on one of our own windows
  std::bitset<256> keyDown_;
  std::bitset<256> ignoredKey_;         // went down on one of our own windows
  std::vector<uint8_t> modifiersDown_;  // in press order
  std::array<uint32_t, 256> keyDownMs_{};  // when each key in keyDown_ went down
  std::vector<int32_t> heldCodes_;      // recorded codes a "键盘按下" holds, its "键盘放开" not yet out
  std::bitset<256> modifiersPhysical_;  // every modifier the user holds, wherever it went down
  std::bitset<256> hotKeyDown_;         // went down as (part of) a hot key: its up is left out too
  std::optional<ModifierGroup> group_;
  // When the first modifier of the next chord went down: a chord is one action from there.
  std::optional<uint32_t> chordStartMs_;
  std::vector<std::string> placedProcesses_;
  std::map<uint32_t, std::string> processNames_;
};

// The code a key is recorded as: the sided modifiers (160-165) as the plain ones (16, 17, 18),
// the codes the key editor's hints name; every other key as itself.
int32_t RecordedKeyCode(uint8_t virtualKey);
bool IsModifierKey(uint8_t virtualKey);

}  // namespace xs
