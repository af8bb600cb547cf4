// What a syntax error's message needs of the text the parser read: its length so far, the line
// and column of a byte, whether a byte starts a UTF-8 character. A text held in memory answers
// from itself; a file read a piece at a time answers by reading again what it needs.
#pragma once

#include <cstddef>
#include <string_view>

namespace xs::macrofile {

struct LineColumn {
  size_t line = 1, column = 1;  // from 1; the column counts characters, not bytes

  // Moves on over the next bytes of the text.
  void Take(std::string_view piece);
};

// True when the byte at offset begins no well-formed UTF-8 character.
bool StartsNoUtf8Character(std::string_view text, size_t offset);

class TextLooks {
 public:
  virtual ~TextLooks() = default;
  virtual size_t Size() const = 0;  // the bytes the parser was given (all of them, at its end)
  virtual LineColumn LineColumnAt(size_t offset) const = 0;
  virtual bool StartsNoUtf8CharacterAt(size_t offset) const = 0;
};

class TextInMemory final : public TextLooks {
 public:
  explicit TextInMemory(std::string_view text) : text_(text) {}
  size_t Size() const override { return text_.size(); }
  LineColumn LineColumnAt(size_t offset) const override;
  bool StartsNoUtf8CharacterAt(size_t offset) const override { return StartsNoUtf8Character(text_, offset); }

 private:
  std::string_view text_;
};

}  // namespace xs::macrofile
