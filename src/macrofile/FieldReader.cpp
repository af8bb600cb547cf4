/*
 * Reads one JSON object field by field, with type and range checks, keeping only the first fault
 * as the caller's error text. Each typed reader goes through Field, which does nothing after a
 * fault, notes the key as asked, and reports a missing required key. Refuse and Fail write the
 * message, and a fault is never overwritten. NoOtherKeys must come after all reads, since it
 * refuses any key that was not asked for.
 */
#include "macrofile/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "macrofile/Texts.h"
#include "util/TextToInt.h"

namespace xs::macrofile {

std::string ShownValue(const Json& value) {
  // Replaces rather than throws on bytes that are not UTF-8: a message must always be made.
  return ShownText(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<int64_t> WholeNumberOf(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    // An unsigned value above INT64_MAX is clamped to it, so it fails any range check instead of
    // wrapping to a negative number.
    return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
  }
  // A fraction, even 100.0, is neither unsigned nor integer, so it gives nullopt.
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

FieldReader::FieldReader(const Json& object, const char* where, std::string& error)
    : object_(object), where_(where), error_(error) {}

FieldReader::FieldReader(const Json& object, size_t rowNumber, std::string& error)
    : object_(object), rowNumber_(rowNumber), error_(error) {}

std::string FieldReader::Where() const {
  return where_ ? std::string(where_) : RowWhere(rowNumber_);
}

const Json* FieldReader::Field(std::string_view key, Need need) {
  if (!Ok()) return nullptr;
  // Keys asked for are noted for NoOtherKeys, up to the array's 16 entries.
  if (askedCount_ < asked_.size()) asked_[askedCount_++] = key;
  const auto it = object_.find(key);
  if (it == object_.end()) {
    if (need == Need::Required) Fail(FillText(texts::kMacroFileFieldMissing, {Where(), key}));
    return nullptr;
  }
  return &*it;
}

bool FieldReader::Refuse(std::string_view key, std::string_view mustBe) {
  const auto it = object_.find(key);
  const std::string shown = it == object_.end() ? std::string() : ShownValue(*it);
  return Fail(FillText(texts::kMacroFileFieldMustBe, {Where(), key, mustBe, shown}));
}

bool FieldReader::Fail(std::string message) {
  // Only the first message is kept; later faults still return false.
  if (Ok()) error_ = std::move(message);
  return false;
}

bool FieldReader::Int(std::string_view key, const IntRange& range, int32_t& out, Need need) {
  const Json* v = Field(key, need);
  // A missing field returns Ok(): true when it is optional, false once the required-field message
  // is set.
  if (!v) return Ok();
  // Whole numbers only: 100.0 is a fraction's notation, which no box of the program accepts.
  const auto n = WholeNumberOf(*v);
  // A fraction, or 70000 against a range of 0..65535, is refused with the range's own text and the
  // file's value.
  if (!n || *n < range.min || *n > range.max) return Refuse(key, range.mustBe);
  out = static_cast<int32_t>(*n);
  return true;
}

bool FieldReader::Number(std::string_view key, double min, double max, const char* mustBe, double& out, Need need) {
  const Json* v = Field(key, need);
  if (!v) return Ok();
  if (!v->is_number()) return Refuse(key, mustBe);
  const double d = v->get<double>();
  // Infinities and values outside [min, max] are refused; an in-range integer such as 3 is read as
  // 3.0.
  if (!std::isfinite(d) || d < min || d > max) return Refuse(key, mustBe);
  out = d;
  return true;
}

bool FieldReader::Bool(std::string_view key, bool& out, Need need) {
  const Json* v = Field(key, need);
  if (!v) return Ok();
  if (!v->is_boolean()) return Refuse(key, texts::kMacroFileMustBeBool);
  out = v->get<bool>();
  return true;
}

bool FieldReader::Unsigned64(std::string_view key, std::optional<uint64_t>& out) {
  const Json* v = Field(key, Need::Optional);
  if (!v) return Ok();
  // The parser gives every non-negative whole number as unsigned; a negative one or a fraction is
  // no seed.
  if (!v->is_number_unsigned()) return Refuse(key, texts::kMacroFileMustBeSeed);
  out = v->get<uint64_t>();
  return true;
}

bool FieldReader::Text(std::string_view key, std::string& out, Need need) {
  const Json* v = Field(key, need);
  if (!v) return Ok();
  if (!v->is_string()) return Refuse(key, texts::kMacroFileMustBeText);
  out = v->get<std::string>();
  return true;
}

bool FieldReader::NoOtherKeys() {
  if (!Ok()) return false;
  for (const auto& item : object_.items()) {
    const auto asked = asked_.begin() + static_cast<std::ptrdiff_t>(askedCount_);
    // Each key of the object, in file order, is looked up among the asked keys; the first one not
    // found is the fault reported.
    if (std::find(asked_.begin(), asked, item.key()) == asked) {
      return Fail(FillText(texts::kMacroFileFieldUnknown, {Where(), ShownText(item.key())}));
    }
  }
  return true;
}

}  // namespace xs::macrofile
