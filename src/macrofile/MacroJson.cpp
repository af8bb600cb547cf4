// A macro as the file's text and back. Reading streams: each row is checked and turned into the
// store's form as soon as its object ends, so a file of a million rows never stands in memory as
// a tree of a million objects.
#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "macrofile/FieldReader.h"
#include "macrofile/MacroFile.h"
#include "macrofile/PackedRows.h"
#include "macrofile/RowKinds.h"
#include "macrofile/TextLooks.h"
#include "macrofile/Texts.h"
#include "operations/FlowRows.h"
#include "schedule/Schedule.h"
#include "util/KeyNames.h"
#include "util/Speed.h"
#include "util/TextToInt.h"
#include "util/Utf8.h"

namespace xs {
namespace {

using macrofile::FieldReader;
using macrofile::FillText;
using macrofile::Json;
using macrofile::Need;
using macrofile::ShownText;
using macrofile::ShownValue;

constexpr char kFormat[] = "xingsuo-macro";
constexpr int64_t kVersion = 1;
// Far deeper than any macro file (a key code sits at depth 4) and shallow enough that a file of
// nothing but brackets cannot make the reader hold millions of levels.
constexpr size_t kMaxDepth = 64;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

constexpr macrofile::IntRange kPositive{1, macrofile::kInt32Max, texts::kMacroFileMustBePositive};
constexpr macrofile::IntRange kNonNegative{0, macrofile::kInt32Max, texts::kMacroFileMustBeNonNegative};
constexpr macrofile::Choice<bool> kModes[] = {{"loop", true}, {"count", false}};

// ---- settings: a missing one keeps its default ----

constexpr std::pair<std::string_view, ScheduleKind> kScheduleKinds[] = {
    {"once", ScheduleKind::Once}, {"daily", ScheduleKind::Daily}, {"everyMinutes", ScheduleKind::EveryMinutes}};

// {"once": "2026-12-24 08:00:00"}, {"daily": "08:00:00"} or {"everyMinutes": 15}. A file never
// starts anything by itself: the schedule always arrives switched off.
void ReadSchedule(FieldReader& in, const Json& value, MacroSchedule& out) {
  if (!value.is_object() || value.size() != 1) {
    in.Refuse("schedule", texts::kMacroFileMustBeSchedule);
    return;
  }
  // The one member by name and value (the items() iterator is a temporary: no reference into it).
  const auto member = value.begin();
  const std::string key = member.key();
  const Json& when = member.value();
  MacroSchedule schedule;
  for (const auto& [name, kind] : kScheduleKinds)
    if (key == name) schedule.kind = kind;
  if (schedule.kind == ScheduleKind::EveryMinutes && when.is_number_integer()) {
    schedule.when = when.dump();
  } else if (schedule.kind != ScheduleKind::EveryMinutes && when.is_string()) {
    schedule.when = when.get<std::string>();
  }
  if (schedule.kind == ScheduleKind::None || schedule.when.empty() || !ScheduleRefusal(schedule).empty()) {
    in.Refuse("schedule", texts::kMacroFileMustBeSchedule);
    return;
  }
  out = schedule;
}

Json ScheduleJson(const MacroSchedule& s) {
  Json object = Json::object();
  for (const auto& [name, kind] : kScheduleKinds) {
    if (kind != s.kind) continue;
    if (kind == ScheduleKind::EveryMinutes) {
      object[std::string(name)] = TextToInt(s.when);
    } else {
      object[std::string(name)] = s.when;
    }
  }
  return object;
}

void ReadSettings(FieldReader& in, MacroSettings& s) {
  in.Int("loopIntervalMs", kPositive, s.loopIntervalMs, Need::Optional);
  in.OneOf<bool>("mode", kModes, s.loop, Need::Optional);
  in.Int("count", kPositive, s.count, Need::Optional);
  in.Int("pauseAfterMoveClickMs", kNonNegative, s.pauseAfterMoveClickMs, Need::Optional);
  in.Number("speed", kSpeedMin, kSpeedMax, texts::kMacroFileMustBeSpeed, s.speed, Need::Optional);
  in.Int("jitterMs", kNonNegative, s.jitterMs, Need::Optional);
  in.Int("jitterPx", kNonNegative, s.jitterPx, Need::Optional);
  in.Bool("stopOnMouseMove", s.stopOnMouseMove, Need::Optional);
  in.Unsigned64("seed", s.seed);
  std::string key;
  if (in.Text("hotKey", key, Need::Optional) && !key.empty()) {
    const auto chord = ChordOfText(key);
    if (!chord) {
      in.Refuse("hotKey", texts::kMacroFileMustBeHotKey);
    } else {
      s.playKey = chord->vk;
      s.playKeyModifiers = chord->modifiers;
    }
  }
  if (const Json* schedule = in.Field("schedule", Need::Optional)) ReadSchedule(in, *schedule, s.schedule);
  in.NoOtherKeys();
}

// Every key ReadSettings asks for: the values of others are not kept while a file is read.
bool IsSettingsKey(std::string_view key) {
  static constexpr std::string_view kKeys[] = {"loopIntervalMs", "mode",     "count",           "pauseAfterMoveClickMs",
                                               "speed",          "jitterMs", "jitterPx",        "stopOnMouseMove",
                                               "seed",           "hotKey",   "schedule"};
  return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

// The settings in the order they are written; the seed only when there is one.
std::vector<std::pair<const char*, Json>> SettingsFields(const MacroSettings& s) {
  std::vector<std::pair<const char*, Json>> fields = {
      {"loopIntervalMs", s.loopIntervalMs},
      {"mode", s.loop ? "loop" : "count"},
      {"count", s.count},
      {"pauseAfterMoveClickMs", s.pauseAfterMoveClickMs},
      {"speed", s.speed},
      {"jitterMs", s.jitterMs},
      {"jitterPx", s.jitterPx},
      {"stopOnMouseMove", s.stopOnMouseMove},
  };
  if (s.seed) fields.emplace_back("seed", *s.seed);
  if (s.playKey != 0) fields.emplace_back("hotKey", ChordText(s.playKey, s.playKeyModifiers));
  if (s.schedule.kind != ScheduleKind::None) fields.emplace_back("schedule", ScheduleJson(s.schedule));
  return fields;
}

// Empty when the name is one the store can take.
std::string NameFault(const std::string& name) {
  if (!IsValidUtf8(name)) return texts::kMacroNameNotUtf8;
  if (name.empty()) return texts::kMacroNameEmpty;
  const size_t length = Utf8Length(name);
  if (length > kMacroNameMaxChars) {
    return FillText(texts::kMacroNameTooLong, {IntToText(static_cast<int64_t>(kMacroNameMaxChars)),
                                               IntToText(static_cast<int64_t>(length))});
  }
  // A line break or a NUL would break the list's cell, a window title or a C string.
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
  return control ? texts::kMacroNameControl : std::string();
}

// The parser's events build the little that is kept (the top level and the settings) and one row
// at a time. The first fault found while streaming is kept and the file is read on to its end, so
// that a later syntax error, a foreign format or a newer version is told before that fault.
class MacroSax final : public nlohmann::json_sax<Json> {
 public:
  // No room is reserved on a guess (a count of "kind" texts before the syntax is checked let a
  // hostile file reserve hundreds of MiB): the rows grow as they are read.
  MacroSax(const macrofile::TextLooks& text, const MacroLimits& limits) : text_(text), limits_(limits) {}

  bool null() override { return Value(nullptr); }
  bool boolean(bool v) override { return Value(v); }
  bool number_integer(number_integer_t v) override { return Value(v); }
  bool number_unsigned(number_unsigned_t v) override { return Value(v); }
  bool number_float(number_float_t v, const string_t&) override { return Value(v); }
  bool string(string_t& v) override;
  bool binary(binary_t&) override { return false; }  // only binary formats have these
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override;
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override;

  MacroReadResult Finish();

 private:
  Json* Place(Json&& v);
  bool Value(Json&& v);
  bool Open(Json&& v);
  bool Close();
  void RowEnded();
  void NoteFault(std::string message) {
    if (streamFault_.empty()) streamFault_ = std::move(message);
  }
  std::string WhereNow() const;
  MacroReadResult Fail(std::string message) { return {std::nullopt, std::move(message)}; }

  const macrofile::TextLooks& text_;
  const MacroLimits& limits_;
  Json root_;
  std::vector<Json*> stack_;  // the open objects and arrays; nullptr for one not kept (an unknown key's)
  Json* slot_ = nullptr;    // where the open object's next value goes
  std::string topKey_;      // the last key of the top level
  Json* rows_ = nullptr;    // the top level's open "rows" array, which stays empty: rows go to row_
  Json* settings_ = nullptr;  // the open "settings" object
  Json row_;                // the row being read
  size_t rowFrame_ = 0;     // the stack depth of the open row + 1; 0 when none is open
  size_t rowCount_ = 0;
  macrofile::PackedRows rowsRead_;
  std::string syntaxFault_, streamFault_;
  bool notObject_ = false, tooDeep_ = false;
  bool rowPng_ = false;  // the row's open key is "png"
};

Json* MacroSax::Place(Json&& v) {
  if (stack_.empty()) {
    root_ = std::move(v);
    return &root_;
  }
  Json* parent = stack_.back();
  if (!parent) return nullptr;
  if (parent == rows_) {
    // Rows are objects of a few keys: the last row's room is reused, so a row costs no allocation
    // of its own.
    if (v.is_object() && row_.is_object()) {
      row_.get_ref<Json::object_t&>().clear();
    } else {
      row_ = std::move(v);
      if (row_.is_object()) row_.get_ref<Json::object_t&>().reserve(4);
    }
    return &row_;
  }
  if (parent->is_object()) {
    Json* slot = std::exchange(slot_, nullptr);
    if (slot) *slot = std::move(v);
    return slot;
  }
  parent->push_back(std::move(v));
  return &parent->back();
}

bool MacroSax::string(string_t& v) {
  // No text of a row may be longer than kMaxTextRowChars characters: a longer one is refused the
  // same way when only its first ones are kept (more than the limit, and more than a message shows),
  // and a file of one huge text does not hold it twice more while it is checked.
  // A picture's Base64 is kept whole up to its own limit.
  const size_t kKeptBytes = rowPng_ ? macrofile::kMaxPngBase64Chars + 4 : 4 * kMaxTextRowChars + 4;
  if (!stack_.empty() && stack_.back() == &row_ && v.size() > kKeptBytes) {
    size_t end = kKeptBytes;
    while (end > 0 && (static_cast<unsigned char>(v[end]) & 0xC0) == 0x80) --end;
    return Value(Json(v.substr(0, end)));
  }
  return Value(std::move(v));
}

bool MacroSax::Value(Json&& v) {
  if (Place(std::move(v)) == &row_) RowEnded();
  return true;
}

bool MacroSax::Open(Json&& v) {
  if (stack_.size() >= kMaxDepth) {
    tooDeep_ = true;
    return false;
  }
  if (stack_.empty() && !v.is_object()) {
    notObject_ = true;
    return false;
  }
  const bool topLevelValue = stack_.size() == 1;
  const bool isArray = v.is_array();
  Json* placed = Place(std::move(v));
  stack_.push_back(placed);
  if (placed == &row_) rowFrame_ = stack_.size();
  if (topLevelValue && placed) {
    if (topKey_ == "rows" && isArray) rows_ = placed;
    if (topKey_ == "settings" && !isArray) settings_ = placed;
  }
  return true;
}

bool MacroSax::Close() {
  const bool rowEnds = stack_.size() == rowFrame_;
  // Once closed, their places may move as the top level grows: no pointer to them is kept.
  if (stack_.back() == rows_) rows_ = nullptr;
  if (stack_.back() == settings_) settings_ = nullptr;
  stack_.pop_back();
  if (rowEnds) {
    rowFrame_ = 0;
    RowEnded();
  }
  return true;
}

bool MacroSax::key(string_t& k) {
  Json* object = stack_.back();
  if (!object) return true;  // inside a value that is not kept
  if (object == &row_) rowPng_ = k == "png";
  // The object so far holds every key it was given.
  if (object->contains(k)) NoteFault(FillText(texts::kMacroFileFieldTwice, {WhereNow(), ShownText(k)}));
  if (stack_.size() == 1) {
    topKey_ = k;
    static constexpr std::string_view kTopKeys[] = {"format", "version", "name", "settings", "rows"};
    if (std::find(std::begin(kTopKeys), std::end(kTopKeys), k) == std::end(kTopKeys)) {
      NoteFault(FillText(texts::kMacroFileFieldUnknown, {texts::kMacroFileWhereFile, ShownText(k)}));
      slot_ = nullptr;  // its value is not kept
      return true;
    }
  }
  if ((object == settings_ && !IsSettingsKey(k)) || (object == &row_ && !macrofile::IsRowKey(k))) {
    // Kept as a name only, for the unknown-key message in its usual place; its value, which may
    // be a file's worth of anything, is read through and dropped.
    (*object)[k] = nullptr;
    slot_ = nullptr;
    return true;
  }
  slot_ = &(*object)[k];
  return true;
}

std::string MacroSax::WhereNow() const {
  if (rowFrame_ != 0) return macrofile::RowWhere(rowCount_ + 1);
  if (stack_.back() == settings_) return texts::kMacroFileWhereSettings;
  return texts::kMacroFileWhereFile;
}

void MacroSax::RowEnded() {
  ++rowCount_;
  if (!streamFault_.empty()) return;  // the message is decided; the rest is only read through
  if (rowCount_ > limits_.maxRows) {
    NoteFault(FillText(texts::kMacroFileTooManyRows, {IntToText(static_cast<int64_t>(limits_.maxRows))}));
    rowsRead_.Clear();
    return;
  }
  StoredOperation row;
  std::string fault;
  if (macrofile::ReadRow(row_, rowCount_, row, fault)) {
    rowsRead_.Add(row);
  } else {
    NoteFault(std::move(fault));
  }
}

bool MacroSax::parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
  // position counts the bytes read, the failing one included; one past the end is the end itself.
  const macrofile::LineColumn at = text_.LineColumnAt(position == 0 ? 0 : position - 1);
  const std::string line = IntToText(static_cast<int64_t>(at.line));
  const std::string column = IntToText(static_cast<int64_t>(at.column));
  const char* pattern = texts::kMacroFileSyntax;
  if (position > text_.Size()) {
    pattern = texts::kMacroFileTruncated;
  } else if (e.id == 406) {  // a number beyond what a double holds
    pattern = texts::kMacroFileNumberOverflow;
  } else if (std::strstr(e.what(), "UTF-8") || text_.StartsNoUtf8CharacterAt(position - 1)) {
    // Inside a text the parser names the fault itself; elsewhere (a UTF-16 file's mark, a GBK
    // character outside quotes) the byte tells.
    pattern = texts::kMacroFileNotUtf8;
  }
  syntaxFault_ = FillText(pattern, {line, column});
  return false;
}

// Labels as the editor keeps them: each once in the macro (without regard to case), and every
// jump's or wait's "to" naming one. A call to a macro the book lacks is left for the run's checks.
std::string LabelsFault(const std::vector<StoredOperation>& rows) {
  // By the folded label: a file of many labelled rows is checked in one sweep.
  const auto folded = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  std::map<std::string, size_t> labels;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].label.empty()) continue;
    const auto [at, added] = labels.emplace(folded(rows[i].label), i);
    if (!added) {
      return FillText(texts::kMacroFileLabelTwice, {IntToText(static_cast<int64_t>(i + 1)), ShownValue(Json(rows[i].label)),
                                                    IntToText(static_cast<int64_t>(at->second + 1))});
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const StoredOperation& row = rows[i];
    std::optional<std::string> to;
    if (const auto jump = ParseJump(row.kind, row.param1, row.param2)) to = jump->to;
    if (const auto wait = ParseWait(row.kind, row.x, row.y, row.param1, row.param2, row.param3, row.delay);
        wait && wait->onTimeout == WaitTimeout::Jump)
      to = wait->jumpTo;
    if (to && !labels.count(folded(*to)))
      return FillText(texts::kMacroFileLabelMissing, {IntToText(static_cast<int64_t>(i + 1)), ShownValue(Json(*to))});
  }
  return {};
}

MacroReadResult MacroSax::Finish() {
  if (!syntaxFault_.empty()) return Fail(syntaxFault_);
  if (tooDeep_) return Fail(texts::kMacroFileTooDeep);
  if (notObject_ || !root_.is_object()) return Fail(texts::kMacroFileNotObject);

  // Is it a macro file at all, and one this program can read?
  const auto format = root_.find("format");
  if (format == root_.end()) return Fail(texts::kMacroFileNoFormat);
  if (!format->is_string() || format->get_ref<const std::string&>() != kFormat) {
    return Fail(FillText(texts::kMacroFileOtherFormat, {ShownValue(*format)}));
  }
  const auto version = root_.find("version");
  if (version == root_.end()) return Fail(texts::kMacroFileNoVersion);
  const auto v = macrofile::WholeNumberOf(*version);
  if (!v || *v < 1) return Fail(FillText(texts::kMacroFileBadVersion, {ShownValue(*version)}));
  if (*v > kVersion) {
    return Fail(FillText(texts::kMacroFileNewerVersion, {ShownValue(*version), IntToText(kVersion)}));
  }

  MacroDocument doc;
  std::string fault;
  FieldReader top(root_, texts::kMacroFileWhereFile, fault);
  if (!top.Text("name", doc.name)) return Fail(fault);
  if (std::string nameFault = NameFault(doc.name); !nameFault.empty()) return Fail(nameFault);
  if (const Json* settings = top.Field("settings", Need::Optional)) {
    if (!settings->is_object()) {
      top.Refuse("settings", texts::kMacroFileMustBeObject);
      return Fail(fault);
    }
    FieldReader in(*settings, texts::kMacroFileWhereSettings, fault);
    ReadSettings(in, doc.settings);
    if (!fault.empty()) return Fail(fault);
  }
  if (!streamFault_.empty()) return Fail(streamFault_);
  const Json* rowList = top.Field("rows");
  if (!rowList) return Fail(fault);
  if (!rowList->is_array()) {
    top.Refuse("rows", texts::kMacroFileMustBeRows);
    return Fail(fault);
  }
  doc.rows = rowsRead_.Unpack();
  if (std::string labelFault = LabelsFault(doc.rows); !labelFault.empty()) return Fail(labelFault);
  return {std::move(doc), {}};
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The file's text, or empty with the reason.
std::string MacroText(const MacroDocument& macro, const MacroLimits& limits, std::string& fault) {
  if (fault = NameFault(macro.name); !fault.empty()) return {};
  // What an import would refuse is not written either.
  if (macro.rows.size() > limits.maxRows) {
    fault = FillText(texts::kMacroExportTooManyRows, {IntToText(static_cast<int64_t>(macro.rows.size())),
                                                      IntToText(static_cast<int64_t>(limits.maxRows))});
    return {};
  }
  const auto settings = SettingsFields(macro.settings);
  {
    // What is written must read back: the settings go through the reader's own checks.
    Json object = Json::object();
    for (const auto& [key, value] : settings) object[key] = value;
    MacroSettings back;
    FieldReader in(object, texts::kMacroExportWhereSettings, fault);
    ReadSettings(in, back);
    if (!fault.empty()) return {};
  }
  const auto dump = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
  std::string out;
  out.reserve(256 + macro.rows.size() * 48);
  out += "{\n  \"format\": \"";
  out += kFormat;
  out += "\",\n  \"version\": " + IntToText(kVersion);
  out += ",\n  \"name\": " + dump(macro.name);
  out += ",\n  \"settings\": {";
  for (size_t i = 0; i < settings.size(); ++i) {
    out += i == 0 ? "\n    \"" : ",\n    \"";
    out += settings[i].first;
    out += "\": " + dump(settings[i].second);
  }
  out += "\n  },\n  \"rows\": [";
  for (size_t i = 0; i < macro.rows.size(); ++i) {
    out += i == 0 ? "\n    " : ",\n    ";
    if (!macrofile::WriteRow(macro.rows[i], i + 1, out, fault)) return {};
  }
  out += macro.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
  if (out.size() > limits.maxBytes) {
    fault = FillText(texts::kMacroExportTooLarge, {macrofile::SizeText(out.size()), macrofile::SizeText(limits.maxBytes)});
    return {};
  }
  return out;
}

template <class Feed>
MacroReadResult Parse(const Feed& feed, const macrofile::TextLooks& looks, const MacroLimits& limits) {
  try {
    MacroSax sax(looks, limits);
    feed(sax);
    return sax.Finish();
  } catch (const std::bad_alloc&) {
    return {std::nullopt, texts::kMacroFileOutOfMemory};
  }
}

}  // namespace

MacroReadResult ParseMacroJson(std::string_view text, const MacroLimits& limits) {
  if (text.size() > limits.maxBytes) {
    return {std::nullopt, FillText(texts::kMacroFileTooLarge, {macrofile::SizeText(text.size()),
                                                               macrofile::SizeText(limits.maxBytes)})};
  }
  // Editors on Windows like to start UTF-8 with a byte-order mark; JSON has no place for it.
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  if (IsBlank(text)) return {std::nullopt, texts::kMacroFileEmpty};
  const macrofile::TextInMemory looks(text);
  return Parse([&](MacroSax& sax) { Json::sax_parse(text.begin(), text.end(), &sax); }, looks, limits);
}

MacroReadResult ParseMacroStream(std::istream& text, const macrofile::TextLooks& looks, const MacroLimits& limits) {
  return Parse([&](MacroSax& sax) { Json::sax_parse(text, &sax); }, looks, limits);
}

std::string WriteMacroJson(const MacroDocument& macro, std::string* error, const MacroLimits& limits) {
  std::string fault;
  std::string text;
  try {
    text = MacroText(macro, limits, fault);
  } catch (const std::bad_alloc&) {
    fault = texts::kMacroFileOutOfMemory;
    text.clear();
  }
  if (text.empty() && error) *error = FillText(texts::kMacroExportRefused, {fault});
  return text;
}

}  // namespace xs
