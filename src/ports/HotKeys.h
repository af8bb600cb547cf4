#pragma once
// Port: global hot keys of the main window.
namespace xs {

// A hot key as the user chooses it: a virtual-key code and the modifiers held with it.
struct HotKey {
  static constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
  int key = 0;        // virtual-key code; 0: none chosen
  int modifiers = 0;  // kShift | kCtrl | kAlt
  friend bool operator==(const HotKey&, const HotKey&) = default;
};

class HotKeys {
 public:
  virtual ~HotKeys() = default;
  // Registers a system-wide hot key without modifiers; returns its id (nonzero), or 0 when the
  // key is taken. A registration lasts until Unregister or the end of the process.
  virtual int Register(int virtualKey) = 0;
  // The same with modifiers held. A port that grabs bare keys only answers 0 for a chord.
  virtual int RegisterChord(const HotKey& hotKey) { return hotKey.modifiers == 0 ? Register(hotKey.key) : 0; }
  // Ends a registration (nothing for 0 or an id already ended); ids are never given again.
  virtual void Unregister(int id) = 0;
};

}  // namespace xs
