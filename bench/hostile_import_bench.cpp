// Macro files made to take memory: for each shape, a file just under the 64 MiB an import reads
// at most, read by ReadMacroFile (what the player's --dry-run and the window's import call) in a
// process of its own. Prints how far the read raised the peak resident size, as MiB and as a
// multiple of the file's size, and how long the read took to give its answer.
#include <cstdio>
#include <fstream>
#include <string>

#include "FakeSystem.h"
#include "HostBench.h"
#include "macrofile/MacroFile.h"

namespace {

using namespace xs::bench;

constexpr size_t kTarget = (size_t{64} << 20) - 4096;  // under the reader's 64 MiB limit

const std::string kHead = R"({"format": "xingsuo-macro", "version": 1, "name": "a", )";

// Repeats `piece` (joined by commas) until the text would pass kTarget, then closes it.
std::string Fill(const std::string& open, const std::string& piece, const std::string& close) {
  std::string s = open;
  s.reserve(kTarget + 64);
  bool first = true;
  while (s.size() + piece.size() + 1 + close.size() < kTarget) {
    if (!first) s += ',';
    s += piece;
    first = false;
  }
  s += close;
  return s;
}

struct Shape {
  const char* name;
  std::string text;
};

int Measure(const Shape& shape, const std::string& path) {
  const long before = StatusKb("VmHWM");
  const Clock::time_point start = Clock::now();
  const auto r = xs::ReadMacroFile(path);
  const double ms = MsSince(start);
  const long after = StatusKb("VmHWM");
  const double mib = (after - before) / 1024.0;
  const double fileMib = static_cast<double>(shape.text.size()) / (1 << 20);
  std::printf("| %-44s | %7.1f | %9.1f | %5.2f | %8.0f | %-8s |\n", shape.name, fileMib, mib, mib / fileMib, ms,
              r.macro ? "read" : "refused");
  std::printf("FIGURE|import|peak memory, %s (64 MiB file)|%.1f|MiB|at most 4 x the file\n", shape.name, mib);
  std::printf("FIGURE|import|time to answer, %s (64 MiB file)|%.0f|ms|\n", shape.name, ms);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main() {
  const Shape shapes[] = {
      {"zeros under an unknown settings key", Fill(kHead + R"("settings": {"junk": [)", "0", "]}, \"rows\": []}")},
      {"zeros under an unknown top-level key", Fill(kHead + R"("rows": [], "junk": [)", "0", "]}")},
      {"zeros under an unknown key of a row", Fill(kHead + R"("rows": [{"kind": "delay", "ms": 1, "junk": [)", "0", "]}]}")},
      {"a million tiny rows", Fill(kHead + R"("rows": [)", R"({"kind": "delay", "ms": 1})", "]}")},
      {"a million rows, the most a file may hold", Fill(kHead + R"("rows": [)",
                                                       R"({"kind": "move", "x": 1234, "y": 5678}                             )", "]}")},
      {"\"kind\" keys under an unknown key", Fill(kHead + R"("rows": [], "junk": [)", R"({"kind":0})", "]}")},
      {"one huge string under an unknown key", kHead + R"("rows": [], "junk": ")" + std::string(kTarget - 200, 'x') + "\"}"},
      {"one huge text row", kHead + R"("rows": [{"kind": "text", "text": ")" + std::string(kTarget - 200, 'x') + "\"}]}"},
  };
  xs::testing::TempDir dir;
  std::printf("Hostile macro files: peak resident size an import adds, and the time to its answer\n\n");
  std::printf("| %-44s | %7s | %9s | %5s | %8s | %-8s |\n", "shape", "file MiB", "peak MiB", "x file", "ms", "answer");
  for (const Shape& shape : shapes) {
    const std::string path = dir.Path("hostile.json");
    std::ofstream(path, std::ios::binary) << shape.text;
    RunInChild([&] { return Measure(shape, path); });
  }
  return 0;
}
