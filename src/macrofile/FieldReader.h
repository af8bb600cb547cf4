#pragma once
// Checked reading of one JSON object of a macro file (the file, its settings, one row): each field
// is taken only when its type and range are what the editors and settings accept, and the first
// fault becomes the message that says what and where.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "macrofile/Messages.h"

namespace xs::macrofile {

// Objects keep their keys in the file's order: a shown value reads as the file has it, and the few
// keys of a row are found faster in a short list than in a tree.
using Json = nlohmann::ordered_json;

// A value as the message shows it: JSON, cut short so a long one cannot flood a message box.
std::string ShownValue(const Json& value);

// The value of a whole number (never of a fraction, not even 100.0); an unsigned one beyond int64
// comes back as the largest int64, out of every range a field has.
std::optional<int64_t> WholeNumberOf(const Json& value);

struct IntRange {
  int64_t min, max;
  const char* mustBe;  // what the message says the field must be
};
inline constexpr int64_t kInt32Min = -2147483648LL;
inline constexpr int64_t kInt32Max = 2147483647LL;

// A file's name for a value and the value it stands for.
template <class T>
struct Choice {
  std::string_view name;
  T value;
};

enum class Need { Required, Optional };  // an optional field that is missing leaves `out` as it was

class FieldReader {
 public:
  // `where` names the object in messages (宏文件 …), or a row its number from 1 (第3条操作); the
  // text is made only for a message. `error` receives the first fault.
  FieldReader(const Json& object, const char* where, std::string& error);
  FieldReader(const Json& object, size_t rowNumber, std::string& error);

  bool Ok() const { return error_.empty(); }
  bool Int(std::string_view key, const IntRange& range, int32_t& out, Need need = Need::Required);
  bool Number(std::string_view key, double min, double max, const char* mustBe, double& out, Need need);
  bool Bool(std::string_view key, bool& out, Need need);
  bool Unsigned64(std::string_view key, std::optional<uint64_t>& out);  // always optional
  bool Text(std::string_view key, std::string& out, Need need = Need::Required);
  template <class T>
  bool OneOf(std::string_view key, std::span<const Choice<T>> choices, T& out, Need need = Need::Required) {
    const Json* v = Field(key, need);
    if (!v) return Ok();
    if (v->is_string()) {
      for (const auto& c : choices) {
        if (c.name == v->get_ref<const std::string&>()) {
          out = c.value;
          return true;
        }
      }
    }
    std::vector<std::string_view> names;
    for (const auto& c : choices) names.push_back(c.name);
    return Refuse(key, OneOfText(names));
  }
  // The raw value of a field (one with a shape of its own: a list); nullptr when it is missing (a
  // fault when required) or after a fault.
  const Json* Field(std::string_view key, Need need = Need::Required);
  // Says the field's value is not what it must be.
  bool Refuse(std::string_view key, std::string_view mustBe);
  // Keeps a fault of the caller's own wording (unless one came first); false.
  bool Fail(std::string message);
  std::string Where() const;
  // Every key no call above asked for is refused: a misspelt setting must not pass as its default.
  bool NoOtherKeys();

 private:
  const Json& object_;
  const char* where_ = nullptr;
  size_t rowNumber_ = 0;
  std::string& error_;
  // No object has more fields than this (the settings have 9), so none allocates.
  std::array<std::string_view, 16> asked_;
  size_t askedCount_ = 0;
};

}  // namespace xs::macrofile
