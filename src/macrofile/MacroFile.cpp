// Macro files on disk: the size limit checked before anything is read, and writes that never
// leave a half-written file.
#include "macrofile/MacroFile.h"

#include <cerrno>
#include <exception>
#include <fstream>
#include <new>
#include <system_error>

#include "macrofile/AtomicWrite.h"
#include "macrofile/Messages.h"
#include "macrofile/Texts.h"

namespace xs {
namespace {

using macrofile::FillText;

MacroReadResult ReadFile(const std::string& utf8Path, const MacroLimits& limits) {
  const std::filesystem::path path = macrofile::PathOfUtf8(utf8Path);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    const bool missing = ec == std::errc::no_such_file_or_directory;
    return {std::nullopt, missing ? FillText(texts::kMacroFileNotFound, {utf8Path})
                                  : FillText(texts::kMacroFileUnreadable, {utf8Path, ec.message()})};
  }
  const auto tooLarge = [&](uint64_t bytes) {
    return MacroReadResult{std::nullopt, FillText(texts::kMacroFileTooLarge, {macrofile::SizeText(bytes),
                                                                              macrofile::SizeText(limits.maxBytes)})};
  };
  if (size > limits.maxBytes) return tooLarge(size);

  const auto unreadable = [&] {
    const std::string reason = macrofile::LastFileError().message();
    return MacroReadResult{std::nullopt, FillText(texts::kMacroFileUnreadable, {utf8Path, reason})};
  };
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable();
  // Read to the end, not to the size seen above: the file may have grown since, but never past
  // the limit.
  std::string text;
  text.reserve(static_cast<size_t>(size));
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > limits.maxBytes) return tooLarge(text.size());
  }
  if (in.bad()) return unreadable();
  return ParseMacroJson(text, limits);
}

}  // namespace

// A path that names no file the system can spell (on Windows, one that is not UTF-8) throws from
// std::filesystem; like running out of memory, it becomes a message, never an exception.
MacroReadResult ReadMacroFile(const std::string& utf8Path, const MacroLimits& limits) {
  try {
    return ReadFile(utf8Path, limits);
  } catch (const std::bad_alloc&) {
    return {std::nullopt, texts::kMacroFileOutOfMemory};
  } catch (const std::exception& e) {
    return {std::nullopt, FillText(texts::kMacroFileUnreadable, {utf8Path, e.what()})};
  }
}

bool WriteMacroFile(const std::string& utf8Path, const MacroDocument& macro, std::string* error) {
  const std::string text = WriteMacroJson(macro, error);
  if (text.empty()) return false;  // the macro cannot be written; error says why
  try {
    return macrofile::WriteFileAtomically(utf8Path, text, error);
  } catch (const std::exception& e) {
    if (error) *error = FillText(texts::kMacroExportWriteFailed, {utf8Path, e.what()});
    return false;
  }
}

}  // namespace xs
