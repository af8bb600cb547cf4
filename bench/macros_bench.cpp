// Macros at size: switching the current macro (its rows read into page 0's list, its settings
// shown) between a macro of 10 rows and one of 1,000 / 10,000 / 100,000; moving and copying a row
// in the big one; and a macro of 100,000 rows exported and imported: the store's share (building
// the document, storing it as a new macro) and, where this build has the file format, the file's
// (writing and reading the JSON). Prints figures; never passes or fails on time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "FakeSystem.h"
#include "FakeViews.h"
#include "log/StatusLog.h"
#include "macrofile/MacroFile.h"
#include "macros/MacroBook.h"
#include "operations/OperationList.h"
#include "playback/RunState.h"
#include "settings/RunSettings.h"
#include "store/Store.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The four kinds in turn, as the editors store them.
std::vector<xs::StoredOperation> Rows(int count) {
  std::vector<xs::StoredOperation> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    switch (i % 4) {
      case 0: rows.push_back({0, "鼠标移动", std::to_string(100 + i % 1820), std::to_string(50 + i % 1000), "", "", "", "0"}); break;
      case 1: rows.push_back({0, "鼠标点击", "0", "0", "左键", "单击", "", "0"}); break;
      case 2: rows.push_back({0, "延迟", "0", "0", "", "", "", "500"}); break;
      default: rows.push_back({0, "键盘操作", "0", "0", "17", "86", "", "0"}); break;
    }
  }
  return rows;
}

// The macro subsystem as the App wires it, on fakes of the views.
struct Book {
  explicit Book(const std::string& path) {
    ok = xs::Store::CreateIfMissing(path) == xs::CreateResult::Created && store.Connect(path);
    store.SetTimeSource([] { return std::string("2017-02-28 09:05:07"); });
  }
  bool ok = false;
  xs::Store store;
  xs::testing::FakeViews views;
  xs::StatusLog log{views};
  xs::RunState state;
  xs::OperationList list{store, views, log};
  xs::RunSettings settings{store, views, log, state};
  xs::MacroBook book{store, views, log, state, list, settings};
};

constexpr int kRepeats = 7;

int Switching(int rows) {
  xs::testing::TempDir dir;
  Book b(dir.Path("NBDA.rdb"));
  if (!b.ok) return 1;
  for (const auto& r : Rows(10)) b.store.InsertDelay(r.delay.empty() ? "1" : r.delay);
  const auto big = b.store.CreateMacro("big", {}, Rows(rows));
  if (!big) return 1;
  b.book.LoadAtStartup();
  // What the list view asks for right after a switch: the cells of the rows it shows.
  const auto drawScreen = [&b] {
    size_t chars = 0;
    for (int r = 0; r < std::min(20, b.list.RowCount()); ++r)
      for (int c = 0; c < xs::kColumnCount; ++c) chars += b.list.ShownCellText(r, c).size();
    return chars;
  };
  std::vector<double> toBig, toSmall, everyRow;
  for (int i = 0; i < kRepeats; ++i) {
    auto start = Clock::now();
    if (!b.book.SwitchTo(*big) || b.list.RowCount() != rows || drawScreen() == 0) return 1;
    toBig.push_back(MsSince(start));
    // Then every row's texts, as a pass's checks read them before its first input.
    start = Clock::now();
    size_t labels = 0;
    for (int r = 0; r < b.list.RowCount(); ++r) labels += b.list.CellText(r, xs::kColLabel).size();
    everyRow.push_back(MsSince(start));
    if (labels != 0) return 1;  // the bench's rows have no labels
    start = Clock::now();
    if (!b.book.SwitchTo(xs::kFirstMacroId)) return 1;
    toSmall.push_back(MsSince(start));
  }
  if (!b.book.SwitchTo(*big)) return 1;
  // A row moved from the top to the bottom, then one row up, then a copy of the first row and the
  // delete of a row in the middle: each writes the one record it changes (rows made before places
  // were kept are all placed by the first move).
  auto start = Clock::now();
  b.list.MoveRow(0, rows);
  const double firstMoveMs = MsSince(start);
  std::vector<double> upMs, copyMs;
  for (int i = 0; i < kRepeats; ++i) {
    b.views.listSelection = rows / 2;
    start = Clock::now();
    b.list.MoveSelectedUp();
    upMs.push_back(MsSince(start));
  }
  for (int i = 0; i < 3; ++i) {
    b.views.listSelection = 0;
    start = Clock::now();
    b.list.CopySelected();
    copyMs.push_back(MsSince(start));
  }
  std::vector<double> deleteMs;
  for (int i = 0; i < 3; ++i) {
    b.views.listSelection = rows / 3;
    start = Clock::now();
    b.list.DeleteSelected();
    deleteMs.push_back(MsSince(start));
  }
  if (b.store.ReadOperations(*big).size() != static_cast<size_t>(rows)) return 1;
  std::printf("| %7d | %12.2f | %12.2f | %12.2f | %12.2f | %12.2f | %12.2f | %12.2f |\n", rows, Median(toBig),
              Median(everyRow), Median(toSmall), firstMoveMs, Median(upMs), Median(copyMs), Median(deleteMs));
  std::fflush(stdout);
  return 0;
}

int ImportExport(int rows) {
  xs::testing::TempDir dir;
  Book b(dir.Path("NBDA.rdb"));
  if (!b.ok) return 1;
  const auto big = b.store.CreateMacro("big", {}, Rows(rows));
  if (!big) return 1;
  b.book.LoadAtStartup();

  std::vector<double> documentMs, storeMs, writeMs, readMs;
  std::string fileError;
  for (int i = 0; i < kRepeats; ++i) {
    auto start = Clock::now();
    const auto document = b.book.DocumentOf(*big);
    documentMs.push_back(MsSince(start));
    if (!document || document->rows.size() != static_cast<size_t>(rows)) return 1;

    const std::string path = dir.Path("big.json");
    start = Clock::now();
    const bool written = xs::WriteMacroFile(path, *document, &fileError);
    if (written) writeMs.push_back(MsSince(start));
    start = Clock::now();
    const xs::MacroReadResult read = written ? xs::ReadMacroFile(path) : xs::MacroReadResult{};
    if (written && read.macro) readMs.push_back(MsSince(start));
    if (written && !read.macro) fileError = read.error;

    start = Clock::now();
    const auto imported = b.book.AddDocument(read.macro ? *read.macro : *document);
    storeMs.push_back(MsSince(start));
    if (!imported) return 1;
  }
  std::printf("| %7d | %13.1f | %13.1f |", rows, Median(documentMs), Median(storeMs));
  if (writeMs.empty() || readMs.empty()) {
    std::printf(" %13s | %13s |\n\n(the file part was not measured: %s)\n", "n/a", "n/a", fileError.c_str());
  } else {
    std::printf(" %13.1f | %13.1f |\n", Median(writeMs), Median(readMs));
  }
  std::fflush(stdout);
  return 0;
}

// Opening a store of N rows as start-up does (Store::Connect), and the one check in it whose cost
// grows with the file (PRAGMA quick_check, timed alone on a plain connection).
int Connecting(int rows) {
  xs::testing::TempDir dir;
  const std::string path = dir.Path("NBDA.rdb");
  {
    Book b(path);
    if (!b.ok || !b.store.CreateMacro("big", {}, Rows(rows))) return 1;
  }
  std::vector<double> connectMs, checkMs;
  for (int i = 0; i < kRepeats; ++i) {
    auto start = Clock::now();
    xs::Store store;
    if (!store.Connect(path)) return 1;
    connectMs.push_back(MsSince(start));
    store.Disconnect();
    sqlite3* db = nullptr;
    start = Clock::now();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return 1;
    }
    checkMs.push_back(MsSince(start));
    sqlite3_close(db);
  }
  std::printf("| %7d | %12.2f | %12.2f |\n", rows, Median(connectMs), Median(checkMs));
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main() {
  int failures = 0;
  std::printf("Switching the current macro between one of 10 rows and one of N (median of %d), and\n"
              "editing rows in the big one\n\n", kRepeats);
  std::printf("| rows N  | switch to N  | then every   | switch to 10 | 1st move     | move up      | copy a row   | delete a row |\n");
  std::printf("|         | ms           | row read ms  | ms           | ms           | ms           | ms           | ms           |\n");
  std::printf("|---------|--------------|--------------|--------------|--------------|--------------|--------------|--------------|\n");
  for (int rows : {1000, 10000, 100000}) failures += Switching(rows) != 0;

  std::printf("\nOpening a store of N rows as start-up does (median of %d)\n\n", kRepeats);
  std::printf("| rows N  | connect ms   | of it, check |\n");
  std::printf("|---------|--------------|--------------|\n");
  for (int rows : {0, 10000, 100000}) failures += Connecting(rows) != 0;

  std::printf("\nExport and import of one macro (median of %d)\n\n", kRepeats);
  std::printf("| rows    | document ms   | store as new  | write file    | read file     |\n");
  std::printf("|         | (export read) | ms (import)   | ms (export)   | ms (import)   |\n");
  std::printf("|---------|---------------|---------------|---------------|---------------|\n");
  failures += ImportExport(100000) != 0;
  if (failures) std::printf("\n%d part(s) failed\n", failures);
  return failures == 0 ? 0 : 1;
}
