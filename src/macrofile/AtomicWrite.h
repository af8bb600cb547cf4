#pragma once
// A whole file written so that it is either the old one or the new one: the content goes to a
// temporary file beside the target, which is then renamed over it.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace xs::macrofile {

// A path from UTF-8 (std::filesystem would read a narrow string in the system's code page on
// Windows).
std::filesystem::path PathOfUtf8(const std::string& utf8);

// Why the last stream operation on a file failed: errno when set, else a plain I/O error.
std::error_code LastFileError();

// The file-system calls of such a write, so that a test can make one of them fail.
struct FileWriteCalls {
  // Creates or empties the file and writes content to it; false with ec set on failure.
  bool (*writeNew)(const std::filesystem::path& path, std::string_view content, std::error_code& ec);
  // Replaces `to` (a file) with `from`, as std::filesystem::rename does (on Windows too).
  void (*rename)(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);
  // Makes the file's content reach the disk before it is renamed into place, so a power cut leaves
  // the old file or the new one, never a renamed empty one; false with ec set on failure.
  bool (*sync)(const std::filesystem::path& path, std::error_code& ec);
};
const FileWriteCalls& RealFileWriteCalls();

// The temporary file's name: the target's with this ending.
inline constexpr char kTempSuffix[] = ".writing";

// False with a message for the user (the file named, the system's reason) when the file could not
// be written; the target is then as it was and no temporary file is left.
bool WriteFileAtomically(const std::string& utf8Path, std::string_view content, std::string* error,
                         const FileWriteCalls& calls = RealFileWriteCalls());

}  // namespace xs::macrofile
