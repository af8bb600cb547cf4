#pragma once
// InputBackend over the XTEST extension: absolute pointer moves, buttons 1-3, the wheel as
// buttons 4 and 5, keys through the keysyms of the key codes, text through the keymap and, for
// characters it lacks, spare keycodes bound for the time of a batch.
#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "X11Connection.h"
#include "ports/InputBackend.h"

namespace xs::x11 {

// The server's keyboard mapping as the core protocol gives it, read again after it changed.
class KeymapCache {
 public:
  void Load(Display* display);
  // The lowest keycode with `sym` at a level up to maxLevel (0: unshifted, 1: with Shift); a
  // keycode with it unshifted is preferred. 0 when none.
  KeyCode Find(KeySym sym, int maxLevel, int* level = nullptr) const;
  // Keycodes with no keysym at all and no modifier: free to bind for a moment.
  const std::vector<KeyCode>& Spares() const { return spares_; }

 private:
  int min_ = 0, max_ = -1, perCode_ = 0;
  std::vector<KeySym> syms_;
  std::vector<KeyCode> spares_;
};

class X11InputBackend final : public xs::InputBackend {
 public:
  explicit X11InputBackend(X11Connection& connection);
  // Releases every key and button it pressed and has not released, and unbinds its spare keys:
  // nothing stays held when the player ends.
  ~X11InputBackend() override;
  X11InputBackend(const X11InputBackend&) = delete;
  X11InputBackend& operator=(const X11InputBackend&) = delete;

  bool SetCursorPos(int32_t x, int32_t y) override;
  ScreenPoint CursorPos() override;
  size_t SendMouse(std::span<const MouseEvent> events) override;
  size_t SendKeys(std::span<const KeyEvent> events) override;
  size_t SendWheel(int32_t delta) override;
  size_t SendText(std::u32string_view text) override;
  // X has no system-wide setting: the toolkits' own default (GTK and Qt both use 400 ms).
  int DoubleClickTimeMs() override { return 400; }

  void ReleaseAll();

  // How long a spare keycode stays bound after the last event that used it reached the server:
  // a program that has not read the event yet when the binding goes would see another key.
  static constexpr int kUnbindAfterMs = 20;

 private:
  const KeymapCache& Keymap();
  KeyCode BindSpare(KeySym sym);   // 0 when no spare is free
  void UnbindSparesNotHeld();      // waits kUnbindAfterMs first
  bool FakeKey(KeyCode code, bool down);
  bool FakeButton(unsigned button, bool down);

  X11Connection& connection_;
  Display* display_;
  KeymapCache keymap_;
  uint64_t keymapGeneration_ = UINT64_MAX;
  std::map<KeyCode, KeySym> bound_;  // spare keycodes bound now
  std::set<KeyCode> heldKeys_;
  std::set<unsigned> heldButtons_;
};

}  // namespace xs::x11
