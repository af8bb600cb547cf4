// The core's folders depend one way. This table is the architecture in one screen: a folder may
// include its own headers and those of the folders listed beside it, nothing else. Product code
// only; tests and their rigs may reach anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace xs {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kAllowedEdges = {
    {"util", {}},
    {"ports", {}},
    {"log", {"ports"}},
    {"store", {"util"}},
    // The mouse editor's image waits take their picture from the screen and keep it as PNG.
    {"operations", {"store", "log", "ports", "util", "placement", "vision"}},
    {"placement", {"store", "log", "ports", "util"}},
    // Waits for a colour or a picture look at the screen through the matcher.
    {"playback", {"operations", "log", "ports", "util", "placement", "vision"}},
    {"settings", {"store", "playback", "log", "ports", "util"}},
    // Seeing the screen: colours and pictures matched in pixels, PNG in and out.
    {"vision", {"ports", "util"}},
    // Timed starts as decisions on the local clock.
    {"schedule", {"store", "ports", "util"}},
    // Macro files check that a wait's picture is a PNG of a size a wait takes (vision decodes it).
    {"macrofile", {"store", "operations", "util", "schedule", "vision"}},
    {"recording", {"ports", "util", "store", "operations", "placement", "playback", "log"}},
    {"macros", {"store", "operations", "playback", "settings", "macrofile", "log", "ports", "util", "schedule"}},
    // The console player: its own composition of the playback graph, beside app/. A call plays the
    // file NAME.json, named as the book's "导出" names it.
    {"player", {"util", "ports", "log", "store", "operations", "placement", "playback", "macrofile", "macros"}},
    // The console recorder: the window's recorder over the ports, its rows listed and written to a file.
    {"rec", {"util", "ports", "store", "operations", "placement", "playback", "macrofile", "recording", "player"}},
    // The composition root: only platform code and tests include it.
    {"app",
     {"util", "ports", "log", "store", "operations", "placement", "playback", "settings", "macrofile", "macros",
      "recording", "schedule"}},
};

bool IsTestCode(const std::string& name) {
  for (const char* mark : {"_test.", "Test", "Rig", "Fuzz", "Fake"})
    if (name.find(mark) != std::string::npos) return true;
  return false;
}

// The folder of a line `#include "folder/…"`, or empty. (No std::regex: GCC 12 warns of its
// internals under the sanitizers.)
std::string IncludedFolder(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {};
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || line[at] != '"') return {};
  const size_t slash = line.find('/', at + 1), quote = line.find('"', at + 1);
  if (slash == std::string::npos || quote == std::string::npos || slash > quote || slash == at + 1) return {};
  return line.substr(at + 1, slash - at - 1);
}

TEST(CoreLayers, EveryIncludeBetweenFoldersIsAnAllowedEdge) {
  const fs::path root = XS_CORE_SOURCE_DIR;
  int checked = 0;
  for (const auto& folder : fs::directory_iterator(root)) {
    if (!folder.is_directory()) continue;
    const std::string from = folder.path().filename().string();
    const auto allowed = kAllowedEdges.find(from);
    ASSERT_NE(allowed, kAllowedEdges.end()) << "src/" << from << " is a new folder: give it a row in the table";
    for (const auto& file : fs::recursive_directory_iterator(folder.path())) {
      const std::string name = file.path().filename().string();
      if (!file.is_regular_file() || IsTestCode(name)) continue;
      std::ifstream in(file.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const std::string to = IncludedFolder(line);
        if (to.empty()) continue;
        ++checked;
        if (to == from) continue;
        EXPECT_TRUE(kAllowedEdges.count(to) && allowed->second.count(to))
            << "src/" << from << "/" << fs::relative(file.path(), folder.path()).string() << ":" << n
            << " includes \"" << to << "/…\": not an allowed edge (" << from << " -> " << to << ")";
      }
    }
  }
  EXPECT_GT(checked, 50) << "the scan found almost no includes: is " << root << " the core?";
}

// One way means no folder reaches itself again through the table's edges.
TEST(CoreLayers, TheTableOfEdgesHasNoCycle) {
  std::map<std::string, int> state;  // 1: on the current path, 2: done
  std::function<bool(const std::string&, std::string&)> cycleFrom = [&](const std::string& from, std::string& path) {
    state[from] = 1;
    const auto edges = kAllowedEdges.find(from);
    if (edges != kAllowedEdges.end()) {
      for (const std::string& to : edges->second) {
        if (state[to] == 2) continue;
        path += " -> " + to;
        if (state[to] == 1 || cycleFrom(to, path)) return true;
        path.resize(path.size() - to.size() - 4);
      }
    }
    state[from] = 2;
    return false;
  };
  for (const auto& [folder, edges] : kAllowedEdges) {
    std::string path = folder;
    if (state[folder] == 0) {
      EXPECT_FALSE(cycleFrom(folder, path)) << "a cycle: " << path;
    }
  }
}

}  // namespace
}  // namespace xs
