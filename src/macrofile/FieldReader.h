#pragma once
// Checked reading of one JSON object of a macro file (the file, its settings, one row): each field
// is taken only when its type and range are what the editors and settings accept, and the first
// fault becomes the message that says what and where.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "macrofile/Messages.h"

namespace xs::macrofile {

using Json = nlohmann::json;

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
  // `where` names the object in messages (宏文件, 第3条操作 …); `error` receives the first fault.
  FieldReader(const Json& object, std::string where, std::string& error);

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
  const std::string& Where() const { return where_; }
  // Every key no call above asked for is refused: a misspelt setting must not pass as its default.
  bool NoOtherKeys();

 private:
  const Json& object_;
  std::string where_;
  std::string& error_;
  std::vector<std::string_view> asked_;
};

}  // namespace xs::macrofile
