// Macro files on disk: the size limit checked before anything is read, and writes that never
// leave a half-written file.
#include "macrofile/MacroFile.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fstream>
#include <istream>
#include <new>
#include <streambuf>
#include <string_view>
#include <system_error>

#include "macrofile/AtomicWrite.h"
#include "macrofile/Messages.h"
#include "macrofile/Texts.h"

namespace xs {
namespace {

using macrofile::FillText;

// A file handed to the parser a chunk at a time, at most `limit` bytes, a byte-order mark at its
// start skipped (JSON has no place for it; editors on Windows like to write one). A syntax error's
// message reads again the few bytes it names.
class FileText final : public std::streambuf, public macrofile::TextLooks {
 public:
  FileText(std::ifstream& in, std::filesystem::path path, uint64_t limit)
      : in_(in), path_(std::move(path)), limit_(limit) {}

  uint64_t Given() const { return given_; }  // the mark aside
  size_t Skipped() const { return skipped_; }
  bool TooLarge() const { return tooLarge_; }
  bool AnyNonBlank() const { return nonBlank_; }

  size_t Size() const override { return static_cast<size_t>(given_); }
  macrofile::LineColumn LineColumnAt(size_t offset) const override {
    macrofile::LineColumn at;
    offset = std::min<uint64_t>(offset, given_);
    ReadAgain(0, offset, [&](std::string_view piece) { at.Take(piece); });
    return at;
  }
  bool StartsNoUtf8CharacterAt(size_t offset) const override {
    std::string bytes;
    ReadAgain(offset, std::min<uint64_t>(4, given_ - std::min<uint64_t>(offset, given_)),
              [&](std::string_view piece) { bytes += piece; });
    return macrofile::StartsNoUtf8Character(bytes, 0);
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (tooLarge_ || !in_) return traits_type::eof();
    in_.read(chunk_, sizeof chunk_);
    size_t got = static_cast<size_t>(in_.gcount());
    size_t from = 0;
    if (first_) {
      first_ = false;
      constexpr std::string_view kMark = "\xEF\xBB\xBF";
      if (std::string_view(chunk_, got).starts_with(kMark)) from = skipped_ = kMark.size();
    }
    if (given_ + skipped_ + got - from > limit_) {
      tooLarge_ = true;
      given_ += got - from;
      return traits_type::eof();
    }
    given_ += got - from;
    if (!nonBlank_) nonBlank_ = std::string_view(chunk_ + from, got - from).find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (got == from) return traits_type::eof();
    setg(chunk_ + from, chunk_ + from, chunk_ + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  // Hands `count` bytes of the text from `offset` on (after the mark) to `take`, a chunk at a time.
  template <class Take>
  void ReadAgain(uint64_t offset, uint64_t count, const Take& take) const {
    std::ifstream again(path_, std::ios::binary);
    again.seekg(static_cast<std::streamoff>(skipped_ + offset));
    char piece[1 << 14];
    while (count > 0 && again.read(piece, static_cast<std::streamsize>(std::min<uint64_t>(count, sizeof piece))).gcount() > 0) {
      const auto n = static_cast<size_t>(again.gcount());
      take(std::string_view(piece, n));
      count -= n;
    }
  }

  std::ifstream& in_;
  std::filesystem::path path_;
  uint64_t limit_;
  uint64_t given_ = 0;
  size_t skipped_ = 0;
  bool first_ = true, tooLarge_ = false, nonBlank_ = false;
  char chunk_[1 << 16];
};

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
  // The file goes to the parser a chunk at a time: a file of 64 MiB never stands in memory whole
  // beside the rows read from it.
  FileText text(in, path, limits.maxBytes);
  std::istream stream(&text);
  MacroReadResult read = ParseMacroStream(stream, text, limits);
  // Read to the end, not to the size seen above: the file may have grown since, but never past
  // the limit.
  if (text.TooLarge()) return tooLarge(text.Given() + text.Skipped());
  if (in.bad()) return unreadable();
  if (!read.macro && !text.AnyNonBlank()) return {std::nullopt, texts::kMacroFileEmpty};
  return read;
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
