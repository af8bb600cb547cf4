#pragma once
// The kinds of row a macro file holds, one table entry each: the file's name for the kind, the
// store's, and how its fields are read and written. A new kind is one more entry.
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "macrofile/FieldReader.h"
#include "store/Records.h"

namespace xs::macrofile {

// Appends a row's fields to the file's text from the store's texts, or says why they cannot be
// written (a text that is no number, no button …).
class RowWriter {
 public:
  RowWriter(std::string& out, size_t rowNumber, std::string& error);
  // A 32-bit number from a store text; `column` names the field in the message.
  bool Int(std::string_view key, const std::string& storeText, const char* column);
  bool Int(std::string_view key, int32_t value);
  // The file's name of a store text, from a table of choices.
  bool OneOf(std::string_view key, const std::string& storeText, std::span<const Choice<const char*>> choices,
             const char* column);
  bool IntList(std::string_view key, std::span<const int32_t> values);
  // A JSON string of a text the writer made itself (a name from a table, a colour, Base64).
  bool Name(std::string_view key, std::string_view value);
  bool Bool(std::string_view key, bool value);
  // {"x": 0, "y": 0, …}
  void IntObject(std::string_view key, std::span<const std::pair<std::string_view, int32_t>> fields);
  // A JSON string of a store text; a text that is not valid UTF-8 is refused with the row and
  // its column named (a replacement character written instead would lose it silently).
  bool Text(std::string_view key, const std::string& value, const char* column);
  // Says why the row cannot be written; false.
  bool Fail(std::string message);
  bool NotNumber(const char* column, const std::string& storeText);
  size_t RowNumber() const { return rowNumber_; }

 private:
  void Key(std::string_view key);
  std::string& out_;
  size_t rowNumber_;
  std::string& error_;
};

// A PNG file of 512×512 pixels takes about 1 MiB even uncompressed at 4 bytes a pixel; room is
// left for chunks a painting program adds. A longer "png" text is refused before it is decoded.
inline constexpr size_t kMaxPngBytes = size_t{4} << 20;
inline constexpr size_t kMaxPngBase64Chars = (kMaxPngBytes + 2) / 3 * 4;

struct RowKind {
  std::string_view name;  // "kind" in the file
  const char* storeKind;  // 类型 in the store
  // Fills the store's fields from the row's object (its "kind" already read); the reader keeps the
  // first fault.
  void (*read)(FieldReader& in, StoredOperation& row);
  // Writes the row's fields after "kind"; false when the store's texts cannot be written.
  bool (*write)(const StoredOperation& row, RowWriter& out);
};

std::span<const RowKind> RowKinds();

// A key some kind of row reads ("kind", "x", "codes" …): the values of other keys are not kept
// while a file is read. A new kind with a new key adds it to the list beside the table.
bool IsRowKey(std::string_view key);

// One row of the file into the store's form; false with the message (row counted from 1).
bool ReadRow(const Json& value, size_t rowNumber, StoredOperation& row, std::string& error);
// One store row as the file's object, appended to out; false with the message.
bool WriteRow(const StoredOperation& row, size_t rowNumber, std::string& out, std::string& error);
// Every field of a row but its kind, as the file has them, in its order: "x=1 y=2",
// "text=\"a\\nb\"". Empty for a row the file cannot hold. Any kind in the table is told, with no
// code of its own.
std::string RowFieldsText(const StoredOperation& row);

}  // namespace xs::macrofile
