#include "macrofile/AtomicWrite.h"

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#ifdef _WIN32
#include <io.h>  // the C runtime's _wopen and _commit (FlushFileBuffers), no system header
#else
#include <unistd.h>
#endif

#include "macrofile/Messages.h"
#include "macrofile/Texts.h"

namespace xs::macrofile {
namespace {

bool WriteNew(const std::filesystem::path& path, std::string_view content, std::error_code& ec) {
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    ec = LastFileError();
    return false;
  }
  errno = 0;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.flush();
  if (!out) {
    ec = LastFileError();
    return false;
  }
  out.close();
  if (!out) {
    ec = LastFileError();
    return false;
  }
  return true;
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
  // libstdc++ renames with MoveFileExW(MOVEFILE_REPLACE_EXISTING) on Windows, so an existing
  // target is replaced there as on POSIX.
  std::filesystem::rename(from, to, ec);
}

bool Sync(const std::filesystem::path& path, std::error_code& ec) {
  errno = 0;
#ifdef _WIN32
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_BINARY);
  const bool synced = fd >= 0 && _commit(fd) == 0;
#else
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && fsync(fd) == 0;
#endif
  if (!synced) ec = LastFileError();
#ifdef _WIN32
  if (fd >= 0) _close(fd);
#else
  if (fd >= 0) close(fd);
#endif
  return synced;
}

constexpr FileWriteCalls kRealCalls{WriteNew, Rename, Sync};

}  // namespace

std::error_code LastFileError() {
  // A stream says only that it failed; errno, when set, says why.
  return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

std::filesystem::path PathOfUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

const FileWriteCalls& RealFileWriteCalls() { return kRealCalls; }

bool WriteFileAtomically(const std::string& utf8Path, std::string_view content, std::string* error,
                         const FileWriteCalls& calls) {
  const std::filesystem::path target = PathOfUtf8(utf8Path);
  const std::filesystem::path temp = PathOfUtf8(utf8Path + kTempSuffix);
  std::error_code ec, ignored;
  // One left by an export that crashed is ours to replace.
  std::filesystem::remove(temp, ignored);
  if (!calls.writeNew(temp, content, ec) || !calls.sync(temp, ec)) {
    std::filesystem::remove(temp, ignored);
    if (error) *error = FillText(texts::kMacroExportWriteFailed, {utf8Path, ec.message()});
    return false;
  }
  calls.rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ignored);
    if (error) *error = FillText(texts::kMacroExportReplaceFailed, {utf8Path, ec.message()});
    return false;
  }
  return true;
}

}  // namespace xs::macrofile
