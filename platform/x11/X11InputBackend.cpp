// XTEST requests, each batch followed by XSync: when a send returns, the server has its events,
// so a wait that follows is measured from input that really went out.
#include "X11InputBackend.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "X11Keys.h"

namespace xs::x11 {
namespace {

void SleepMs(int ms) {
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_nsec += static_cast<long>(ms) * 1'000'000L;
  until.tv_sec += until.tv_nsec / 1'000'000'000L;
  until.tv_nsec %= 1'000'000'000L;
  // A signal (Ctrl+C) wakes the sleep early; the rest is slept out, the signal is read later.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// X numbers the middle button 2 and the right one 3.
unsigned XButtonOf(MouseButtonCode b) {
  switch (b) {
    case MouseButtonCode::Right: return 3;
    case MouseButtonCode::Middle: return 2;
    case MouseButtonCode::Left: break;
  }
  return 1;
}

int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

// ---- KeymapCache ----

void KeymapCache::Load(Display* display) {
  XDisplayKeycodes(display, &min_, &max_);
  const int count = max_ - min_ + 1;
  syms_.clear();
  spares_.clear();
  perCode_ = 0;
  if (count <= 0) return;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(min_), count, &perCode_);
  if (map == nullptr) {
    perCode_ = 0;
    return;
  }
  syms_.assign(map, map + static_cast<size_t>(count) * static_cast<size_t>(perCode_));
  XFree(map);

  std::vector<bool> modifier(256, false);
  if (XModifierKeymap* mods = XGetModifierMapping(display)) {
    for (int i = 0; i < 8 * mods->max_keypermod; ++i) modifier[mods->modifiermap[i]] = true;
    XFreeModifiermap(mods);
  }
  for (int code = min_; code <= max_; ++code) {
    const auto first = syms_.begin() + static_cast<ptrdiff_t>(code - min_) * perCode_;
    if (!modifier[static_cast<size_t>(code)] && std::all_of(first, first + perCode_, [](KeySym s) { return s == NoSymbol; }))
      spares_.push_back(static_cast<KeyCode>(code));
  }
}

KeyCode KeymapCache::Find(KeySym sym, int maxLevel, int* level, const std::vector<KeyCode>& skip) const {
  if (sym == NoSymbol) return 0;
  const int levels = maxLevel >= perCode_ ? perCode_ : maxLevel + 1;
  for (int l = 0; l < levels; ++l) {
    for (int code = min_; code <= max_; ++code) {
      if (syms_[static_cast<size_t>((code - min_) * perCode_ + l)] == sym &&
          std::find(skip.begin(), skip.end(), static_cast<KeyCode>(code)) == skip.end()) {
        if (level) *level = l;
        return static_cast<KeyCode>(code);
      }
    }
  }
  return 0;
}

// ---- X11InputBackend ----

X11InputBackend::X11InputBackend(X11Connection& connection)
    : connection_(connection), display_(connection.Dpy()) {}

X11InputBackend::~X11InputBackend() { ReleaseAll(); }

const KeymapCache& X11InputBackend::Keymap() {
  // Read again after any change of the mapping (the event loop counts MappingNotify), ours
  // included: a keysym bound to a spare of ours is then found like any other.
  if (keymapGeneration_ != connection_.KeymapGeneration()) {
    keymap_.Load(display_);
    keymapGeneration_ = connection_.KeymapGeneration();
  }
  return keymap_;
}

KeyCode X11InputBackend::CodeFor(KeySym sym, int maxLevel, int* level) {
  if (spares_.empty()) spares_ = Keymap().Spares();
  for (const auto& [code, b] : bound_) {
    if (b.sym == sym) {
      *level = 0;
      return code;
    }
  }
  return Keymap().Find(sym, maxLevel, level, spares_);
}

KeyCode X11InputBackend::SpareFor(KeySym sym) {
  if (spares_.empty()) spares_ = Keymap().Spares();
  KeyCode code = 0;
  for (const KeyCode c : spares_) {
    if (!bound_.count(c)) {
      code = c;
      break;
    }
  }
  if (code == 0) {
    // Every spare is bound: take the one used least recently, never one this batch uses or one
    // still held down.
    for (const auto& [c, b] : bound_) {
      if (b.batch == batch_ || heldKeys_.count(c)) continue;
      if (code == 0 || b.lastUseNs < bound_[code].lastUseNs) code = c;
    }
    if (code == 0) return 0;
    XSync(display_, False);
    const int64_t due = bound_[code].lastUseNs + int64_t{kRebindAfterMs} * 1'000'000;
    const int64_t now = NowNs();
    if (due > now) SleepMs(static_cast<int>((due - now + 999'999) / 1'000'000));
  }
  // The same keysym on both levels: Shift held by the user changes nothing.
  KeySym syms[2] = {sym, sym};
  XChangeKeyboardMapping(display_, code, 2, syms, 1);
  bound_[code] = Binding{sym, NowNs(), batch_};
  return code;
}

void X11InputBackend::NoteUse(KeyCode code) {
  if (const auto it = bound_.find(code); it != bound_.end()) {
    it->second.lastUseNs = NowNs();
    it->second.batch = batch_;
  }
}

void X11InputBackend::UnbindAll() {
  if (bound_.empty()) return;
  XSync(display_, False);
  int64_t lastUse = 0;
  for (const auto& [code, b] : bound_) lastUse = std::max(lastUse, b.lastUseNs);
  const int64_t due = lastUse + int64_t{kUnbindAfterMs} * 1'000'000;
  const int64_t now = NowNs();
  if (due > now) SleepMs(static_cast<int>((due - now + 999'999) / 1'000'000));
  for (const auto& [code, b] : bound_) {
    if (heldKeys_.count(code)) continue;
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display_, code, 2, none, 1);
  }
  std::erase_if(bound_, [this](const auto& entry) { return !heldKeys_.count(entry.first); });
  XSync(display_, False);
}

bool X11InputBackend::FakeKey(KeyCode code, bool down) {
  if (!XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime)) return false;
  NoteUse(code);
  if (down) heldKeys_.insert(code); else heldKeys_.erase(code);
  return true;
}

bool X11InputBackend::FakeButton(unsigned button, bool down) {
  if (!XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime)) return false;
  if (button <= 3) {
    if (down) heldButtons_.insert(button); else heldButtons_.erase(button);
  }
  return true;
}

bool X11InputBackend::SetCursorPos(int32_t x, int32_t y) {
  // Screen -1: the screen the pointer is on.
  const bool ok = XTestFakeMotionEvent(display_, -1, x, y, CurrentTime) != 0;
  XSync(display_, False);
  return ok;
}

ScreenPoint X11InputBackend::CursorPos() {
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(display_, connection_.Root(), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
  return ScreenPoint{rootX, rootY};
}

size_t X11InputBackend::SendMouse(std::span<const MouseEvent> events) {
  size_t sent = 0;
  for (const MouseEvent& e : events) {
    if (!FakeButton(XButtonOf(e.button), e.down)) break;
    ++sent;
  }
  XSync(display_, False);
  return sent;
}

size_t X11InputBackend::SendWheel(int32_t delta) {
  // One notch per 120, as press and release of button 4 (away from the user) or 5.
  const int64_t notches = delta / 120;
  const unsigned button = notches > 0 ? 4 : 5;
  bool ok = true;
  for (int64_t i = 0; ok && i < (notches > 0 ? notches : -notches); ++i)
    ok = FakeButton(button, true) && FakeButton(button, false);
  XSync(display_, False);
  return ok ? 1 : 0;
}

size_t X11InputBackend::SendKeys(std::span<const KeyEvent> events) {
  ++batch_;
  // Every key is resolved before any is sent: a batch with a key that cannot be typed sends
  // nothing, so it cannot leave a modifier of the chord down.
  std::vector<KeyCode> codes(events.size(), 0);
  for (size_t i = 0; i < events.size(); ++i) {
    const uint8_t vk = events[i].virtualKey;
    if (vk == 0) continue;  // key code 0 names no key: nothing to press, as on Windows
    const KeySym sym = KeySymOfVirtualKey(vk);
    if (sym == NoSymbol) return 0;
    int level = 0;
    KeyCode code = CodeFor(sym, INT_MAX, &level);
    if (code == 0) code = SpareFor(sym);
    if (code == 0) return 0;
    codes[i] = code;
    NoteUse(code);  // this batch's: not to be taken for another key of it
  }
  size_t sent = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    if (codes[i] != 0 && !FakeKey(codes[i], events[i].down)) break;
    ++sent;
  }
  XSync(display_, False);
  return sent;
}

size_t X11InputBackend::SendText(std::u32string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ++batch_;
    const KeyCode shift = Keymap().Find(XK_Shift_L, 0);
    struct Stroke {
      KeyCode code;
      bool shift;
    };
    std::vector<Stroke> strokes;
    // A batch ends at the end of the text, at a character that cannot be typed, or when it needs
    // one spare keycode more than there are (one per distinct character the keymap lacks).
    for (size_t i = done; i < text.size(); ++i) {
      const KeySym sym = KeySymOfCodePoint(text[i]);
      if (sym == NoSymbol) break;
      int level = 0;
      KeyCode code = CodeFor(sym, shift ? 1 : 0, &level);
      if (code == 0) {
        code = SpareFor(sym);
        if (code == 0) break;
      }
      NoteUse(code);
      strokes.push_back({code, level == 1});
    }
    if (strokes.empty()) break;

    size_t typed = 0;
    for (const Stroke& s : strokes) {
      bool ok = true;
      if (s.shift) ok = FakeKey(shift, true);
      ok = ok && FakeKey(s.code, true) && FakeKey(s.code, false);
      if (s.shift) ok = FakeKey(shift, false) && ok;
      if (!ok) break;
      ++typed;
    }
    XSync(display_, False);
    done += typed;
    if (typed < strokes.size()) break;
  }
  return done;
}

void X11InputBackend::ReleaseAll() {
  for (const KeyCode code : std::vector<KeyCode>(heldKeys_.begin(), heldKeys_.end())) FakeKey(code, false);
  for (const unsigned b : std::vector<unsigned>(heldButtons_.begin(), heldButtons_.end())) FakeButton(b, false);
  XSync(display_, False);
  UnbindAll();
}

}  // namespace xs::x11
