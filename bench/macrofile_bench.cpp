// How long "导出" and "导入" take for macros of 10,000 / 100,000 / 1,000,000 rows (the last is the
// most a file may hold): the text alone (WriteMacroJson, ParseMacroJson) and through a real file
// (WriteMacroFile with its rename, ReadMacroFile), median of several runs, and how far the peak
// resident size grows while a file is imported. Each size runs in its own child process, so the
// peak belongs to that size alone. Prints figures; never passes or fails on time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FakeSystem.h"
#include "HostBench.h"
#include "macrofile/MacroFile.h"

namespace {

using xs::bench::Clock;
using xs::bench::MsSince;
using xs::bench::StatusKb;

// The four kinds in turn, as the store gives back rows its editors made.
xs::MacroDocument MakeMacro(int rows) {
  xs::MacroDocument macro;
  macro.name = "基准";
  macro.rows.reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    switch (i % 4) {
      case 0:
        macro.rows.push_back({0, "鼠标移动", std::to_string(100 + i % 1820), std::to_string(50 + i % 1000), "", "", "", "0"});
        break;
      case 1: macro.rows.push_back({0, "鼠标点击", "0", "0", "左键", "单击", "", "0"}); break;
      case 2: macro.rows.push_back({0, "延迟", "0", "0", "", "", "", "500"}); break;
      default: macro.rows.push_back({0, "键盘操作", "0", "0", "17", "86", "", "0"}); break;
    }
  }
  return macro;
}

struct Stats {
  double median, min, max;
};

template <class F>
Stats Time(int runs, F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if (!f()) {
      std::fprintf(stderr, "a run failed\n");
      std::exit(1);
    }
    ms.push_back(MsSince(start));
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

std::string RowsText(int rows) {
  std::string s = std::to_string(rows);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
  return s;
}

int RunOne(int rows, int runs) {
  xs::testing::TempDir dir;
  const std::string path = dir.Path("bench.json");
  const xs::MacroDocument macro = MakeMacro(rows);
  std::string text;
  const Stats toText = Time(runs, [&] {
    text = xs::WriteMacroJson(macro);
    return !text.empty();
  });
  const Stats fromText = Time(runs, [&] {
    const auto r = xs::ParseMacroJson(text);
    return r.macro && static_cast<int>(r.macro->rows.size()) == rows;
  });
  std::string error;
  const Stats toFile = Time(runs, [&] { return xs::WriteMacroFile(path, macro, &error); });
  // The peak during imports, over what the process held before them (the macro and its text).
  const long hwmBefore = StatusKb("VmHWM");
  const Stats fromFile = Time(runs, [&] {
    const auto r = xs::ReadMacroFile(path);
    return r.macro && static_cast<int>(r.macro->rows.size()) == rows;
  });
  const long hwmAfter = StatusKb("VmHWM");

  std::printf("| %9s | %4d | %8.1f | %5.1f–%-6.1f | %8.1f | %5.1f–%-6.1f | %8.1f | %8.1f | %7.2f | %9ld |\n",
              RowsText(rows).c_str(), runs, toText.median, toText.min, toText.max, fromText.median, fromText.min,
              fromText.max, toFile.median, fromFile.median, static_cast<double>(text.size()) / (1 << 20),
              hwmAfter - hwmBefore);
  const std::string n = RowsText(rows);
  std::printf("FIGURE|macrofile|export %s rows to a file (host)|%.1f|ms|well under 1000\n", n.c_str(), toFile.median);
  std::printf("FIGURE|macrofile|import %s rows from a file (host)|%.1f|ms|well under 1000\n", n.c_str(), fromFile.median);
  std::printf("FIGURE|macrofile|peak memory growth, import of %s rows (host)|%.1f|MiB|\n", n.c_str(),
              (hwmAfter - hwmBefore) / 1024.0);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main() {
  std::printf("Macro files: export (WriteMacroJson / WriteMacroFile) and import (ParseMacroJson / ReadMacroFile)\n");
  std::printf("of the four kinds in turn; median of the runs, with the range for the text-only ones\n\n");
  std::printf("| rows      | runs | to text  | range ms     | from text| range ms     | to file  | from file| file MiB| peak +KiB |\n");
  std::printf("|-----------|------|----------|--------------|----------|--------------|----------|----------|---------|-----------|\n");
  std::fflush(stdout);
  int failures = 0;
  for (const auto [rows, runs] : {std::pair{10000, 9}, std::pair{100000, 7}, std::pair{1000000, 3}}) {
    if (!xs::bench::RunInChild([rows, runs] { return RunOne(rows, runs); })) ++failures;
  }
  std::printf("\nms medians; to/from file include opening, the temporary file and its rename;\n"
              "peak +KiB: growth of the peak resident size during the imports from the file.\n");
  return failures == 0 ? 0 : 1;
}
