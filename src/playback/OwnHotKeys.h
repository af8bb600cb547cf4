#pragma once
// The program's own global hot keys, between the core and the system's. A global hot key fires on
// synthetic input too and takes the key, so a macro row that sends F4 into another program would
// stop the run instead of reaching that program. Around each send the hot keys that the send's
// presses match are set aside and taken again right after: a row's keys go to the target and never
// act on this tool.
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "ports/HotKeys.h"
#include "ports/InputBackend.h"

namespace xs {

class OwnHotKeys final : public HotKeys {
 public:
  explicit OwnHotKeys(HotKeys& system) : system_(system) {}

  // The ids given are the first ones the system gave and stay the same however often a key is set
  // aside: the core keeps them (RunState) across sends.
  int Register(int virtualKey) override { return RegisterChord({virtualKey, 0}); }
  int RegisterChord(const HotKey& hotKey) override;
  void Unregister(int id) override;

  // The id the core knows for an id the system reported with a hot key; 0 for none of ours. The id
  // a registration had before its last set-aside still counts: a press reported just before it is
  // not lost.
  int IdOf(int systemId) const;

  // Sets aside every hot key whose key one of the presses in `events` is (with any modifiers: a
  // row may hold them with a "键盘按下" or the user may); Restore registers them again.
  void SetAside(std::span<const KeyEvent> events);
  void Restore();
  // Called with a key that could not be registered again (another program took it in between):
  // it stays ours in name, but no press reaches the program until it is chosen again.
  void SetOnLost(std::function<void(const HotKey&)> onLost) { onLost_ = std::move(onLost); }

 private:
  struct Entry {
    HotKey key;
    int systemId = 0;  // 0 while set aside or lost
    int earlierSystemId = 0;
  };
  HotKeys& system_;
  std::map<int, Entry> entries_;  // by the id the core knows
  std::vector<int> setAside_;     // ids the core knows
  std::function<void(const HotKey&)> onLost_;
};

// Sets aside the hot keys that `events` match for as long as it lives (nothing without `keys`).
class OwnHotKeysAside {
 public:
  OwnHotKeysAside(OwnHotKeys* keys, std::span<const KeyEvent> events) : keys_(keys) {
    if (keys_) keys_->SetAside(events);
  }
  ~OwnHotKeysAside() {
    if (keys_) keys_->Restore();
  }
  OwnHotKeysAside(const OwnHotKeysAside&) = delete;
  OwnHotKeysAside& operator=(const OwnHotKeysAside&) = delete;

 private:
  OwnHotKeys* keys_;
};

}  // namespace xs
