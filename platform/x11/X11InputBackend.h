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
  // The lowest keycode with `sym` at a level up to maxLevel (0: unshifted, 1: with Shift), other
  // than those in `skip`; a keycode with it unshifted is preferred. 0 when none.
  KeyCode Find(KeySym sym, int maxLevel, int* level = nullptr, const std::vector<KeyCode>& skip = {}) const;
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
  // nothing stays held or bound when the player ends.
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

  // A spare keycode is bound to another keysym (or unbound) only this long after the last event
  // that used it reached the server: a program that has not read that event yet would see
  // another key. Bindings therefore stay until a keycode is needed for another character or the
  // backend goes, so the common text row changes the keymap once and never takes one back early.
  static constexpr int kRebindAfterMs = 50;
  // The bindings left at the end are taken back only this long after their last use: the player
  // is about to exit and waiting costs nobody, while a target busy for a moment (a loaded machine)
  // would otherwise read the run's last keys against the restored keymap.
  static constexpr int kUnbindAfterMs = 250;

 private:
  struct Binding {
    KeySym sym;
    int64_t lastUseNs;  // when the last event that used it was sent
    uint64_t batch;     // the batch that last used it
  };
  const KeymapCache& Keymap();
  // A keycode of the keymap that types sym (level as in KeymapCache::Find), or a spare of ours
  // bound to it (level 0). Our spares are looked up in our own bindings, never in the cache,
  // which may not show a binding made since it was read.
  KeyCode CodeFor(KeySym sym, int maxLevel, int* level);
  // A keycode that types sym now: one already bound to it, a free spare, or the spare used least
  // recently outside this batch (after its kRebindAfterMs). 0 when every spare serves this batch.
  KeyCode SpareFor(KeySym sym);
  void NoteUse(KeyCode code);
  void UnbindAll();
  bool FakeKey(KeyCode code, bool down);
  bool FakeButton(unsigned button, bool down);

  X11Connection& connection_;
  Display* display_;
  KeymapCache keymap_;
  uint64_t keymapGeneration_ = UINT64_MAX;
  std::vector<KeyCode> spares_;          // taken once, before any binding of ours
  std::map<KeyCode, Binding> bound_;     // spare keycodes bound now
  uint64_t batch_ = 0;
  std::set<KeyCode> heldKeys_;
  std::set<unsigned> heldButtons_;
};

}  // namespace xs::x11
