#include "macrofile/RowKinds.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "macrofile/Texts.h"
#include "operations/Texts.h"
#include "util/TextToInt.h"
#include "util/Utf8.h"

namespace xs::macrofile {
namespace {

constexpr IntRange kAnyInt32{kInt32Min, kInt32Max, texts::kMacroFileMustBeInt32};
constexpr IntRange kNonNegative{0, kInt32Max, texts::kMacroFileMustBeNonNegative};
constexpr size_t kMaxKeyCodes = 3;

constexpr Choice<const char*> kButtons[] = {
    {"left", texts::kButtonLeft},
    {"right", texts::kButtonRight},
    {"middle", texts::kButtonMiddle},
};
constexpr Choice<const char*> kActions[] = {
    {"click", texts::kActionClick},
    {"double", texts::kActionDoubleClick},
    {"down", texts::kActionDown},
    {"up", texts::kActionUp},
};

// ---- move: 坐标X, 坐标Y ----

void ReadMove(FieldReader& in, StoredOperation& row) {
  int32_t x = 0, y = 0;
  if (in.Int("x", kAnyInt32, x) && in.Int("y", kAnyInt32, y)) {
    row.x = IntToText(x);
    row.y = IntToText(y);
  }
}

bool WriteMove(const StoredOperation& row, RowWriter& out) {
  return out.Int("x", row.x, texts::kMacroFileColumnX) && out.Int("y", row.y, texts::kMacroFileColumnY);
}

// ---- click: 参数一 the button, 参数二 the action ----

void ReadClick(FieldReader& in, StoredOperation& row) {
  const char* button = nullptr;
  const char* action = nullptr;
  if (in.OneOf<const char*>("button", kButtons, button) && in.OneOf<const char*>("action", kActions, action)) {
    row.param1 = button;
    row.param2 = action;
  }
}

bool WriteClick(const StoredOperation& row, RowWriter& out) {
  return out.OneOf("button", row.param1, kButtons, texts::kMacroFileColumnParam1) &&
         out.OneOf("action", row.param2, kActions, texts::kMacroFileColumnParam2);
}

// ---- delay: 延迟 in ms ----

void ReadDelay(FieldReader& in, StoredOperation& row) {
  int32_t ms = 0;
  if (in.Int("ms", kNonNegative, ms)) row.delay = IntToText(ms);
}

bool WriteDelay(const StoredOperation& row, RowWriter& out) {
  const auto ms = ParseInt32(row.delay);
  if (!ms) return out.NotNumber(texts::kMacroFileColumnDelay, row.delay);
  // The delay editor takes a negative number, and a pass waits no time for it, as for 0.
  return out.Int("ms", *ms < 0 ? 0 : *ms);
}

// ---- keys: 参数一 … 参数三, the codes pressed together ----
// The file lists the codes actually pressed. The store's "" and "0" for the second and third code
// both mean "no key" (a pass skips them), so they are left out and come back as "". A first code
// 0 presses nothing either and is left out too.

void ReadKeys(FieldReader& in, StoredOperation& row) {
  const Json* codes = in.Field("codes");
  if (!codes) return;
  if (!codes->is_array() || codes->empty() || codes->size() > kMaxKeyCodes) {
    in.Refuse("codes", texts::kMacroFileMustBeCodes);
    return;
  }
  std::string* params[kMaxKeyCodes] = {&row.param1, &row.param2, &row.param3};
  for (size_t i = 0; i < codes->size(); ++i) {
    const Json& code = (*codes)[i];
    const auto v = WholeNumberOf(code);
    if (!v || *v == 0 || *v < kInt32Min || *v > kInt32Max) {
      const std::string place = IntToText(static_cast<int64_t>(i) + 1);
      in.Fail(FillText(texts::kMacroFileCodeMustBe, {in.Where(), place, texts::kMacroFileMustBeKeyCode, ShownValue(code)}));
      return;
    }
    *params[i] = IntToText(*v);
  }
}

bool WriteKeys(const StoredOperation& row, RowWriter& out) {
  const std::array<std::pair<const std::string*, const char*>, kMaxKeyCodes> fields{{
      {&row.param1, texts::kMacroFileColumnParam1},
      {&row.param2, texts::kMacroFileColumnParam2},
      {&row.param3, texts::kMacroFileColumnParam3},
  }};
  std::array<int32_t, kMaxKeyCodes> codes{};
  size_t count = 0;
  for (const auto& [text, column] : fields) {
    if (text->empty()) continue;
    const auto code = ParseInt32(*text);
    if (!code) return out.NotNumber(column, *text);
    if (*code != 0) codes[count++] = *code;
  }
  if (count == 0) return out.Fail(FillText(texts::kMacroExportNoKey, {IntToText(static_cast<int64_t>(out.RowNumber()))}));
  return out.IntList("codes", std::span<const int32_t>(codes.data(), count));
}

// ---- keyDown, keyUp: 参数一, the one key pressed or released on its own ----
// The same codes as a chord's: any whole number but 0, which presses nothing.

void ReadKeyHold(FieldReader& in, StoredOperation& row) {
  int32_t code = 0;
  if (!in.Int("code", IntRange{kInt32Min, kInt32Max, texts::kMacroFileMustBeKeyCode}, code)) return;
  if (code == 0) {
    in.Refuse("code", texts::kMacroFileMustBeKeyCode);
    return;
  }
  row.param1 = IntToText(code);
}

bool WriteKeyHold(const StoredOperation& row, RowWriter& out) {
  const auto code = ParseInt32(row.param1);
  if (!code) return out.NotNumber(texts::kMacroFileColumnParam1, row.param1);
  if (*code == 0) return out.Fail(FillText(texts::kMacroExportNoKey, {IntToText(static_cast<int64_t>(out.RowNumber()))}));
  return out.Int("code", *code);
}

// ---- place: 参数一 the process, 坐标X the top edge, 坐标Y the left edge ----
// As page "综合设置区域" takes them: the X box is the top edge, the Y box the left one.

constexpr size_t kMaxProcessChars = 50;  // the store's column

bool IsProcessName(const std::string& name) {
  return !name.empty() && IsValidUtf8(name) && Utf8Length(name) <= kMaxProcessChars;
}

void ReadPlace(FieldReader& in, StoredOperation& row) {
  std::string process;
  int32_t top = 0, left = 0;
  if (!in.Text("process", process)) return;
  if (!IsProcessName(process)) {
    in.Refuse("process", texts::kMacroFileMustBeProcess);
    return;
  }
  if (in.Int("top", kAnyInt32, top) && in.Int("left", kAnyInt32, left)) {
    row.param1 = process;
    row.x = IntToText(top);
    row.y = IntToText(left);
  }
}

bool WritePlace(const StoredOperation& row, RowWriter& out) {
  if (!IsProcessName(row.param1)) {
    return out.Fail(FillText(texts::kMacroExportNoProcess, {IntToText(static_cast<int64_t>(out.RowNumber())), row.param1}));
  }
  return out.Text("process", row.param1, texts::kMacroFileColumnParam1) && out.Int("top", row.x, texts::kMacroFileColumnX) &&
         out.Int("left", row.y, texts::kMacroFileColumnY);
}

// ---- wheel: 参数一 the notches, positive away from the user ----

constexpr IntRange kNotches{-100, 100, texts::kMacroFileMustBeNotches};

void ReadWheel(FieldReader& in, StoredOperation& row) {
  int32_t notches = 0;
  if (!in.Int("notches", kNotches, notches)) return;
  // The mouse editor refuses 0 too: a row that turns nothing.
  if (notches == 0) {
    in.Refuse("notches", texts::kMacroFileMustBeNotches);
    return;
  }
  row.param1 = IntToText(notches);
}

bool WriteWheel(const StoredOperation& row, RowWriter& out) {
  return out.Int("notches", row.param1, texts::kMacroFileColumnParam1);
}

// ---- text: 参数一 the text typed, line breaks as Enter ----

void ReadText(FieldReader& in, StoredOperation& row) {
  std::string text;
  if (!in.Text("text", text)) return;
  const size_t length = Utf8Length(text);
  if (length == 0 || length > kMaxTextRowChars) {
    in.Refuse("text", texts::kMacroFileMustBeRowText);
    return;
  }
  row.param1 = std::move(text);
}

bool WriteText(const StoredOperation& row, RowWriter& out) {
  // The store holds at most 1000 characters; an empty text (another tool's row) no import takes.
  if (row.param1.empty()) {
    return out.Fail(FillText(texts::kMacroExportNoText, {IntToText(static_cast<int64_t>(out.RowNumber()))}));
  }
  return out.Text("text", row.param1, texts::kMacroFileColumnParam1);
}

constexpr RowKind kRowKinds[] = {
    {"move", texts::kKindMove, ReadMove, WriteMove},
    {"click", texts::kKindClick, ReadClick, WriteClick},
    {"delay", texts::kKindDelay, ReadDelay, WriteDelay},
    {"keys", texts::kKindKeys, ReadKeys, WriteKeys},
    {"wheel", texts::kKindWheel, ReadWheel, WriteWheel},
    {"place", texts::kKindPlace, ReadPlace, WritePlace},
    {"text", texts::kKindText, ReadText, WriteText},
    {"keyDown", texts::kKindKeyDown, ReadKeyHold, WriteKeyHold},
    {"keyUp", texts::kKindKeyUp, ReadKeyHold, WriteKeyHold},
};

// Every key the kinds above read.
constexpr std::string_view kRowKeys[] = {"kind",  "x",       "y",       "button", "action", "ms",  "codes",
                                         "notches", "process", "top", "left",   "text",   "code"};

std::string KindNames() {
  std::string out;
  for (const RowKind& kind : kRowKinds) {
    if (!out.empty()) out += texts::kMacroFileOneOfSeparator;
    out += kind.name;
  }
  return out;
}

}  // namespace

std::span<const RowKind> RowKinds() { return kRowKinds; }

bool ReadRow(const Json& value, size_t rowNumber, StoredOperation& row, std::string& error) {
  if (!value.is_object()) {
    error = FillText(texts::kMacroFileRowMustBeObject, {RowWhere(rowNumber), ShownValue(value)});
    return false;
  }
  FieldReader in(value, rowNumber, error);
  std::string name;
  if (!in.Text("kind", name)) return false;
  for (const RowKind& kind : kRowKinds) {
    if (kind.name != name) continue;
    // The store's form of a row the editors made: unused numbers 0, unused texts empty (Null).
    row = StoredOperation{0, kind.storeKind, "0", "0", "", "", "", "0"};
    kind.read(in, row);
    return in.NoOtherKeys();
  }
  return in.Fail(FillText(texts::kMacroFileRowUnknownKind, {in.Where(), ShownValue(*value.find("kind")), KindNames()}));
}

bool WriteRow(const StoredOperation& row, size_t rowNumber, std::string& out, std::string& error) {
  for (const RowKind& kind : kRowKinds) {
    if (row.kind != kind.storeKind) continue;
    out += "{\"kind\": \"";
    out += kind.name;
    out += '"';
    RowWriter writer(out, rowNumber, error);
    if (!kind.write(row, writer)) return false;
    out += '}';
    return true;
  }
  error = FillText(texts::kMacroExportUnknownKind, {IntToText(static_cast<int64_t>(rowNumber)), row.kind});
  return false;
}

bool IsRowKey(std::string_view key) {
  return std::find(std::begin(kRowKeys), std::end(kRowKeys), key) != std::end(kRowKeys);
}

std::string RowFieldsText(const StoredOperation& row) {
  std::string object, error;
  if (!WriteRow(row, 1, object, error)) return {};
  const Json parsed = Json::parse(object, nullptr, false);
  std::string fields;
  for (const auto& [key, value] : parsed.items()) {
    if (key == "kind") continue;
    if (!fields.empty()) fields += ' ';
    fields += key + '=' + value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return fields;
}

// ---- RowWriter ----

RowWriter::RowWriter(std::string& out, size_t rowNumber, std::string& error)
    : out_(out), rowNumber_(rowNumber), error_(error) {}

void RowWriter::Key(std::string_view key) {
  out_ += ", \"";
  out_ += key;
  out_ += "\": ";
}

bool RowWriter::Int(std::string_view key, int32_t value) {
  Key(key);
  out_ += IntToText(value);
  return true;
}

bool RowWriter::Int(std::string_view key, const std::string& storeText, const char* column) {
  const auto v = ParseInt32(storeText);
  if (!v) return NotNumber(column, storeText);
  return Int(key, *v);
}

bool RowWriter::OneOf(std::string_view key, const std::string& storeText, std::span<const Choice<const char*>> choices,
                      const char* column) {
  std::vector<std::string_view> storeNames;
  for (const auto& c : choices) {
    if (storeText == c.value) {
      Key(key);
      out_ += '"';
      out_ += c.name;
      out_ += '"';
      return true;
    }
    storeNames.push_back(c.value);
  }
  return Fail(FillText(texts::kMacroExportNotChoice, {IntToText(static_cast<int64_t>(rowNumber_)), column, storeText,
                                                 OneOfText(storeNames, Quoted::No)}));
}

bool RowWriter::IntList(std::string_view key, std::span<const int32_t> values) {
  Key(key);
  out_ += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out_ += ", ";
    out_ += IntToText(values[i]);
  }
  out_ += ']';
  return true;
}

bool RowWriter::Text(std::string_view key, const std::string& value, const char* column) {
  if (!IsValidUtf8(value))
    return Fail(FillText(texts::kMacroExportNotUtf8, {IntToText(static_cast<int64_t>(rowNumber_)), column}));
  Key(key);
  out_ += Json(value).dump(-1, ' ', false, Json::error_handler_t::strict);
  return true;
}

bool RowWriter::NotNumber(const char* column, const std::string& storeText) {
  return Fail(FillText(texts::kMacroExportNotNumber, {IntToText(static_cast<int64_t>(rowNumber_)), column, storeText}));
}

bool RowWriter::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

}  // namespace xs::macrofile
