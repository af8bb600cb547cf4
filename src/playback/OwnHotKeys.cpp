/*
 * Keeps each hot key under the first id the system gave it, so SetAside can unregister the keys a
 * send will press and Restore can register them again under new system ids while the core keeps
 * using the first. IdOf maps a current or earlier system id back to that first id.
 */
#include "playback/OwnHotKeys.h"

#include <algorithm>

namespace xs {

int OwnHotKeys::RegisterChord(const HotKey& hotKey) {
  const int id = system_.RegisterChord(hotKey);
  if (id == 0) return 0;
  // The first system id serves as both the map key and the current systemId.
  entries_[id] = Entry{hotKey, id, 0};
  return id;
}

void OwnHotKeys::Unregister(int id) {
  const auto e = entries_.find(id);
  if (e == entries_.end()) return;
  if (e->second.systemId != 0) system_.Unregister(e->second.systemId);
  std::erase(setAside_, id);
  entries_.erase(e);
}

int OwnHotKeys::IdOf(int systemId) const {
  if (systemId == 0) return 0;
  if (entries_.count(systemId)) return systemId;  // the first id the system gave is the core's
  for (const auto& [id, entry] : entries_)
    if (entry.systemId == systemId || entry.earlierSystemId == systemId) return id;
  return 0;
}

void OwnHotKeys::SetAside(std::span<const KeyEvent> events) {
  for (auto& [id, entry] : entries_) {
    const bool pressed = std::any_of(events.begin(), events.end(), [&](const KeyEvent& e) {
      return e.down && e.virtualKey == entry.key.key;
    });
    // Keys already set aside or lost have systemId 0 and are skipped, so none is listed twice.
    if (!pressed || entry.systemId == 0) continue;
    system_.Unregister(entry.systemId);
    entry.earlierSystemId = entry.systemId;
    entry.systemId = 0;
    setAside_.push_back(id);
  }
}

void OwnHotKeys::Restore() {
  for (const int id : setAside_) {
    Entry& entry = entries_.at(id);
    entry.systemId = system_.RegisterChord(entry.key);
    // A failed re-registration leaves systemId at 0; Unregister then makes no system call for it.
    if (entry.systemId == 0 && onLost_) onLost_(entry.key);
  }
  setAside_.clear();
}

}  // namespace xs
