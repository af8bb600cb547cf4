// How long "导出" and "导入" take for macros of 10,000 / 100,000 / 1,000,000 rows (the last is the
// most a file may hold): the text alone (WriteMacroJson, ParseMacroJson) and through a real file
// (WriteMacroFile with its rename, ReadMacroFile), median of several runs, and how far one import
// raises the peak resident size of a process that did nothing else. Each measure runs in a child
// process of its own. Prints figures; never passes or fails on time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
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
  // Built forwards (GCC 12 warns of an overlap that cannot happen in an insert into the middle).
  const std::string digits = std::to_string(rows);
  std::string s;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  return s;
}

// Times export and import of `rows` rows; leaves the exported file at path.
int RunOne(int rows, int runs, const std::string& path) {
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
  const Stats fromFile = Time(runs, [&] {
    const auto r = xs::ReadMacroFile(path);
    return r.macro && static_cast<int>(r.macro->rows.size()) == rows;
  });

  const std::string n = RowsText(rows);
  std::printf("| %9s | %4d | %8.1f | %5.1f–%-6.1f | %8.1f | %5.1f–%-6.1f | %8.1f | %8.1f | %7.2f |\n", n.c_str(), runs,
              toText.median, toText.min, toText.max, fromText.median, fromText.min, fromText.max, toFile.median,
              fromFile.median, static_cast<double>(text.size()) / (1 << 20));
  const char* goal = rows == 100000 ? "well under 1000" : "";  // the goal is set at 100,000 rows
  std::printf("FIGURE|macrofile|export %s rows to a file (host)|%.1f|ms|%s\n", n.c_str(), toFile.median, goal);
  std::printf("FIGURE|macrofile|import %s rows from a file (host)|%.1f|ms|%s\n", n.c_str(), fromFile.median, goal);
  std::fflush(stdout);
  return 0;
}

// One import in a process that has done nothing else: how far it raises the peak resident size
// (the file's text and the rows read, as they stand together at the end).
int PeakOfImport(int rows, const std::string& path) {
  const long before = StatusKb("VmHWM");
  const auto r = xs::ReadMacroFile(path);
  const long after = StatusKb("VmHWM");
  if (!r.macro || static_cast<int>(r.macro->rows.size()) != rows) return 1;
  const std::string n = RowsText(rows);
  std::printf("| %9s | %13.1f | %19.0f |\n", n.c_str(), (after - before) / 1024.0,
              (after - before) * 1024.0 / rows);
  std::printf("FIGURE|macrofile|peak memory of an import of %s rows (host)|%.1f|MiB|\n", n.c_str(),
              (after - before) / 1024.0);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main() {
  std::printf("Macro files: export (WriteMacroJson / WriteMacroFile) and import (ParseMacroJson / ReadMacroFile)\n");
  std::printf("of the four kinds in turn; median of the runs, with the range for the text-only ones\n\n");
  std::printf("| rows      | runs | to text  | range ms     | from text| range ms     | to file  | from file| file MiB|\n");
  std::printf("|-----------|------|----------|--------------|----------|--------------|----------|----------|---------|\n");
  std::fflush(stdout);
  constexpr std::pair<int, int> kSizes[] = {{10000, 9}, {100000, 7}, {1000000, 3}};
  std::vector<std::unique_ptr<xs::testing::TempDir>> dirs;
  int failures = 0;
  for (const auto& [rows, runs] : kSizes) {
    dirs.push_back(std::make_unique<xs::testing::TempDir>());
    const std::string path = dirs.back()->Path("bench.json");
    if (!xs::bench::RunInChild([rows, runs, &path] { return RunOne(rows, runs, path); })) ++failures;
  }
  std::printf("\nms medians; to/from file include opening, the temporary file and its rename.\n\n");
  std::printf("| rows      | peak +MiB     | peak +bytes per row |\n");
  std::printf("|-----------|---------------|---------------------|\n");
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    const int rows = kSizes[i].first;
    const std::string path = dirs[i]->Path("bench.json");
    if (!xs::bench::RunInChild([rows, &path] { return PeakOfImport(rows, path); })) ++failures;
  }
  std::printf("\npeak: growth of the peak resident size (VmHWM) of a fresh process over one ReadMacroFile.\n");
  return failures == 0 ? 0 : 1;
}
