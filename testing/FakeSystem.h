#pragma once
// Fakes of the small ports: hot keys, clock, window system; and a temporary folder for store files.
#include <functional>
#include <filesystem>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "ports/Clock.h"
#include "ports/HotKeys.h"
#include "ports/WindowSystem.h"

namespace xs::testing {

class FakeHotKeys : public HotKeys {
 public:
  int Register(int virtualKey) override { return RegisterChord({virtualKey, 0}); }
  int RegisterChord(const HotKey& key) override {
    registered.push_back(key.key);
    if (taken.count(key.key) || takenChords.count({key.key, key.modifiers})) return 0;
    const int id = nextId++;
    live[id] = key;
    return id;
  }
  void Unregister(int id) override {
    unregistered.push_back(id);
    live.erase(id);
  }
  std::set<int> taken;  // keys taken by another program, with any modifiers
  std::set<std::pair<int, int>> takenChords;  // (key, modifiers)
  std::vector<int> registered;
  std::vector<int> unregistered;
  std::map<int, HotKey> live;  // by id
  int nextId = 1;
};

class FakeClock : public Clock {
 public:
  LocalTime Now() override { return source ? source() : now; }
  LocalTime now{2017, 2, 28, 9, 5, 7};
  // When set, the time is this one's (a clock that follows the virtual event loop).
  std::function<LocalTime()> source;
};

struct FakeWindow {
  WindowHandle handle = 0;
  uint32_t pid = 0;
  bool visible = true;
  bool exists = true;
  ScreenRect rect;
};

class FakeWindowSystem : public WindowSystem {
 public:
  std::optional<std::vector<ProcessEntry>> Processes() override {
    ++snapshots;
    return processes;
  }
  std::vector<WindowHandle> TopLevelWindows() override;
  bool IsWindow(WindowHandle w) override { return Find(w) != nullptr; }
  bool IsVisible(WindowHandle w) override { auto* f = Find(w); return f && f->visible; }
  uint32_t ProcessIdOf(WindowHandle w) override { auto* f = Find(w); return f ? f->pid : 0; }
  std::string WindowTitle(WindowHandle w) override {
    const auto it = titles.find(w);
    return Find(w) && it != titles.end() ? it->second : std::string();
  }
  std::optional<ScreenRect> GetRect(WindowHandle w) override;
  bool Move(WindowHandle w, int32_t x, int32_t y, int32_t width, int32_t height) override;
  // The topmost visible window whose rectangle holds the point (right and bottom edges outside).
  WindowHandle TopLevelWindowAt(int32_t x, int32_t y) override;
  WindowHandle ForegroundWindow() override { return foreground; }
  uint32_t OwnProcessId() override { return ownPid; }

  FakeWindow* Find(WindowHandle w);

  std::optional<std::vector<ProcessEntry>> processes = std::vector<ProcessEntry>{};
  std::vector<FakeWindow> windows;  // Z order, topmost first
  int sweeps = 0;
  int snapshots = 0;  // Processes calls
  std::vector<std::string> moves;  // "h x,y wxh"
  std::map<WindowHandle, std::string> titles;  // beside the windows: none is the empty title
  WindowHandle foreground = kNullWindow;
  uint32_t ownPid = 1;
  // Moves the window only once this many later GetRect calls have passed, as a window of another
  // program reports its new place only when that program has handled the move; -1: never.
  int moveSettlesAfterReads = 0;
  bool refuseMoves = false;

 private:
  struct PendingMove {
    WindowHandle w;
    ScreenRect to;
    int readsLeft;
  };
  std::vector<PendingMove> pendingMoves_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace xs::testing
