// Macro files on disk. These tests also run under wine in the Windows build, where UTF-8 paths and
// renaming over an existing file go through other system calls.
#include "macrofile/MacroFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "macrofile/AtomicWrite.h"

namespace xs {
namespace {

namespace fs = std::filesystem;
using macrofile::PathOfUtf8;

// A folder of its own under the system's temporary folder, removed afterwards.
class MacroFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("xs-macrofile-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A UTF-8 path in the folder.
  std::string Path(const std::string& name) const {
    const std::u8string dir = dir_.u8string();
    return std::string(dir.begin(), dir.end()) + "/" + name;
  }
  static void Put(const std::string& path, const std::string& content) {
    std::ofstream out(PathOfUtf8(path), std::ios::binary);
    out << content;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(PathOfUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static bool Exists(const std::string& path) { return fs::exists(PathOfUtf8(path)); }
  // Names in the folder, to see that nothing was left beside the target.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::u8string n = entry.path().filename().u8string();
      names.emplace_back(n.begin(), n.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static MacroDocument Sample() {
    MacroDocument macro;
    macro.name = "导出的宏";
    macro.settings.loop = false;
    macro.settings.count = 3;
    macro.rows = {
        {0, "鼠标移动", "10", "20", "", "", "", "0"},
        {0, "鼠标点击", "0", "0", "左键", "单击", "", "0"},
        {0, "延迟", "0", "0", "", "", "", "250"},
        {0, "键盘操作", "0", "0", "17", "86", "", "0"},
    };
    return macro;
  }

  fs::path dir_;
};

void ExpectSameRows(const std::vector<StoredOperation>& got, const std::vector<StoredOperation>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].x, want[i].x);
    EXPECT_EQ(got[i].y, want[i].y);
    EXPECT_EQ(got[i].param1, want[i].param1);
    EXPECT_EQ(got[i].param2, want[i].param2);
    EXPECT_EQ(got[i].param3, want[i].param3);
    EXPECT_EQ(got[i].delay, want[i].delay);
  }
}

TEST_F(MacroFileOnDisk, ExportThenImportThroughAChineseFileName) {
  const std::string path = Path("我的宏.json");
  std::string error;
  ASSERT_TRUE(WriteMacroFile(path, Sample(), &error)) << error;
  EXPECT_EQ(Get(path), WriteMacroJson(Sample()));
  EXPECT_EQ(Names(), std::vector<std::string>{"我的宏.json"});

  const MacroReadResult back = ReadMacroFile(path);
  ASSERT_TRUE(back.macro) << back.error;
  EXPECT_EQ(back.macro->name, "导出的宏");
  EXPECT_EQ(back.macro->settings, Sample().settings);
  ExpectSameRows(back.macro->rows, Sample().rows);
}

TEST_F(MacroFileOnDisk, ExportReplacesAnExistingFileAndAStaleTemporaryOne) {
  const std::string path = Path("macro.json");
  Put(path, std::string(100000, 'x'));  // longer than the new content: nothing of it may remain
  Put(path + macrofile::kTempSuffix, "left by an export that crashed");
  std::string error;
  ASSERT_TRUE(WriteMacroFile(path, Sample(), &error)) << error;
  EXPECT_EQ(Get(path), WriteMacroJson(Sample()));
  EXPECT_EQ(Names(), std::vector<std::string>{"macro.json"});
}

TEST_F(MacroFileOnDisk, ImportTakesAFileWithAByteOrderMark) {
  const std::string path = Path("bom.json");
  Put(path, "\xEF\xBB\xBF" + WriteMacroJson(Sample()));
  const MacroReadResult r = ReadMacroFile(path);
  ASSERT_TRUE(r.macro) << r.error;
  ExpectSameRows(r.macro->rows, Sample().rows);
}

TEST_F(MacroFileOnDisk, ImportSaysWhichFileItCouldNotRead) {
  const std::string missing = Path("没有.json");
  EXPECT_EQ(ReadMacroFile(missing).error, "找不到文件“" + missing + "”");
  fs::create_directories(PathOfUtf8(Path("folder.json")));
  const MacroReadResult folder = ReadMacroFile(Path("folder.json"));
  EXPECT_FALSE(folder.macro);
  EXPECT_EQ(folder.error.rfind("无法读取文件“" + Path("folder.json") + "”：", 0), 0u) << folder.error;
}

// The size is checked before anything is read: a file over the limit is refused without being
// read, whatever it holds.
TEST_F(MacroFileOnDisk, ImportRefusesAFileOverTheSizeLimitBeforeReadingIt) {
  const std::string path = Path("big.json");
  const std::string text = WriteMacroJson(Sample());
  Put(path, text);
  EXPECT_TRUE(ReadMacroFile(path, MacroLimits{text.size(), 10}).macro);
  EXPECT_EQ(ReadMacroFile(path, MacroLimits{text.size() - 1, 10}).error,
            "文件太大（" + std::to_string(text.size()) + "字节），宏文件最大为" + std::to_string(text.size() - 1) + "字节");

  // The real limit, on a file that takes no room: its size is set, not written.
  const std::string huge = Path("huge.json");
  Put(huge, "");
  fs::resize_file(PathOfUtf8(huge), (uint64_t{64} << 20) + 1);
  EXPECT_EQ(ReadMacroFile(huge).error, "文件太大（64.1 MiB），宏文件最大为64 MiB");
}

// ---- Export never leaves a half-written file ----

// Writes half the content and then fails, as a full disk would.
bool WriteHalfThenFail(const fs::path& path, std::string_view content, std::error_code& ec) {
  std::ofstream out(path, std::ios::binary);
  out << content.substr(0, content.size() / 2);
  ec = std::make_error_code(std::errc::no_space_on_device);
  return false;
}

void RenameFails(const fs::path&, const fs::path&, std::error_code& ec) {
  ec = std::make_error_code(std::errc::permission_denied);
}

bool SyncFails(const fs::path&, std::error_code& ec) {
  ec = std::make_error_code(std::errc::io_error);
  return false;
}

// The order of the calls of one write, each by its name; the real calls do the work.
std::vector<std::string> writeOrder;
bool NoteWrite(const fs::path& p, std::string_view content, std::error_code& ec) {
  writeOrder.push_back("write");
  return macrofile::RealFileWriteCalls().writeNew(p, content, ec);
}
bool NoteSync(const fs::path& p, std::error_code& ec) {
  writeOrder.push_back("sync");
  return macrofile::RealFileWriteCalls().sync(p, ec);
}
void NoteRename(const fs::path& from, const fs::path& to, std::error_code& ec) {
  writeOrder.push_back("rename");
  macrofile::RealFileWriteCalls().rename(from, to, ec);
}

TEST_F(MacroFileOnDisk, TheNewFileReachesTheDiskBeforeItIsRenamedIntoPlace) {
  const std::string path = Path("synced.json");
  writeOrder.clear();
  EXPECT_TRUE(macrofile::WriteFileAtomically(path, "new", nullptr, {NoteWrite, NoteRename, NoteSync}));
  EXPECT_EQ(writeOrder, (std::vector<std::string>{"write", "sync", "rename"}));
  EXPECT_EQ(Get(path), "new");
}

TEST_F(MacroFileOnDisk, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = Path("keep.json");
  Put(path, "old content");
  const std::string text = WriteMacroJson(Sample());
  const macrofile::FileWriteCalls& real = macrofile::RealFileWriteCalls();
  struct Case {
    const char* name;
    macrofile::FileWriteCalls calls;
    std::string messageStart;
  } const cases[] = {
      {"disk full", {WriteHalfThenFail, real.rename, real.sync}, "无法写入文件“" + path + "”："},
      {"rename refused", {real.writeNew, RenameFails, real.sync}, "无法保存文件“" + path + "”："},
      {"flush to the disk refused", {real.writeNew, real.rename, SyncFails}, "无法写入文件“" + path + "”："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(macrofile::WriteFileAtomically(path, text, &error, c.calls));
    EXPECT_EQ(error.rfind(c.messageStart, 0), 0u) << error;
    EXPECT_EQ(Get(path), "old content");
    EXPECT_EQ(Names(), std::vector<std::string>{"keep.json"});
  }
}

TEST_F(MacroFileOnDisk, RealFailuresLeaveNothingBehind) {
  std::string error;
  // A folder that does not exist: not even the temporary file can be made.
  const std::string nowhere = Path("没有的文件夹/a.json");
  EXPECT_FALSE(WriteMacroFile(nowhere, Sample(), &error));
  EXPECT_EQ(error.rfind("无法写入文件“" + nowhere + "”：", 0), 0u) << error;
  EXPECT_TRUE(Names().empty());

  // A folder in the target's place: the rename fails, the folder and its content stay.
  const std::string folder = Path("taken.json");
  fs::create_directories(PathOfUtf8(folder));
  Put(folder + "/inside.txt", "mine");
  EXPECT_FALSE(WriteMacroFile(folder, Sample(), &error));
  EXPECT_EQ(error.rfind("无法保存文件“" + folder + "”：", 0), 0u) << error;
  EXPECT_EQ(Get(folder + "/inside.txt"), "mine");
  EXPECT_EQ(Names(), std::vector<std::string>{"taken.json"});
}

TEST_F(MacroFileOnDisk, AMacroTheFormatCannotCarryWritesNoFile) {
  const std::string path = Path("refused.json");
  Put(path, "old content");
  MacroDocument macro = Sample();
  macro.rows[1].param1 = "上键";
  std::string error;
  EXPECT_FALSE(WriteMacroFile(path, macro, &error));
  EXPECT_EQ(error, "无法导出：第2条操作的参数一“上键”不是左键、右键或中键");
  EXPECT_EQ(Get(path), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"refused.json"});
}

}  // namespace
}  // namespace xs
