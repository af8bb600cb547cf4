/*
 * Converts macro rows between the file's JSON objects and the store's text columns, using one
 * table that gives each kind its file name, its store name, a reader and a writer. ReadRow checks
 * that a row is an object, finds its kind by "kind", resets the row to the store's defaults and
 * lets that kind's reader fill it through a FieldReader. It then reads an optional label and
 * refuses keys it does not know. WriteRow finds the kind by its store name, writes `{"kind": …`
 * itself and lets the writer append `, "key": value` pieces through RowWriter, which records the
 * message when a piece fails. Waits and jumps go through FormatWait/ParseWait and
 * FormatJump/ParseJump, so both directions use the cells as the list and a pass read them.
 */
#include "macrofile/RowKinds.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "macrofile/Texts.h"
#include "operations/FlowRows.h"
#include "operations/Labels.h"
#include "operations/Texts.h"
#include "operations/WaitRows.h"
#include "util/Base64.h"
#include "util/TextToInt.h"
#include "util/Utf8.h"
#include "vision/Png.h"

namespace xs::macrofile {
namespace {

constexpr IntRange kAnyInt32{kInt32Min, kInt32Max, texts::kMacroFileMustBeInt32};
constexpr IntRange kNonNegative{0, kInt32Max, texts::kMacroFileMustBeNonNegative};
// One code for each of the three parameter columns that a chord fills.
constexpr size_t kMaxKeyCodes = 3;

// Each entry is the file's name first and the store's text second. Reading gives the store text
// for a name, and RowWriter::OneOf maps a store text back to its name.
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
  // The row changes only when both numbers have been read, so a bad "y" leaves the row's default
  // "0" in x as well.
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
  // A missing key returns with the row untouched.
  if (!codes) return;
  // The value must be an array of one to three entries.
  if (!codes->is_array() || codes->empty() || codes->size() > kMaxKeyCodes) {
    in.Refuse("codes", texts::kMacroFileMustBeCodes);
    return;
  }
  std::string* params[kMaxKeyCodes] = {&row.param1, &row.param2, &row.param3};
  for (size_t i = 0; i < codes->size(); ++i) {
    const Json& code = (*codes)[i];
    const auto v = WholeNumberOf(code);
    // The value must be a whole number inside the 32-bit range and not 0. The position in the
    // message counts from 1, so a bad second entry is reported as "2".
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
    // Zero codes are dropped and the rest move up. For example, param1 "0", param2 "17" and param3
    // "" are written as [17].
    if (*code != 0) codes[count++] = *code;
  }
  // With no real code left, the list would be empty, which ReadKeys refuses, so the row is refused
  // here instead.
  if (count == 0) return out.Fail(FillText(texts::kMacroExportNoKey, {IntToText(static_cast<int64_t>(out.RowNumber()))}));
  return out.IntList("codes", std::span<const int32_t>(codes.data(), count));
}

// ---- keyDown, keyUp: 参数一, the one key pressed or released on its own ----
// The same codes as a chord's: any whole number but 0, which presses nothing.

void ReadKeyHold(FieldReader& in, StoredOperation& row) {
  int32_t code = 0;
  if (!in.Int("code", IntRange{kInt32Min, kInt32Max, texts::kMacroFileMustBeKeyCode}, code)) return;
  // The range covers every 32-bit number, so the single value 0 has to be refused separately.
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
  // The length is counted in UTF-8 characters, not bytes, and invalid UTF-8 is refused before it
  // is counted.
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
    // The X cell gets the top edge and the Y cell the left edge, the same crossed mapping
    // WritePlace uses.
    row.x = IntToText(top);
    row.y = IntToText(left);
  }
}

bool WritePlace(const StoredOperation& row, RowWriter& out) {
  // This is the same test the reader uses, so an export never writes a process name that the
  // import would refuse.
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
  // The length is in characters, so a 1000-character text of CJK characters passes even though it
  // is about 3000 bytes.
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

// ---- waitWindow, waitColor, waitImage: the wait's cells as operations/WaitRows.h lays them out ----
// The file names each value; the store's cells are made by FormatWait and read by ParseWait, so a
// row the import makes is one the list shows and a pass plays.

constexpr Choice<WaitState> kWindowStates[] = {
    {"exists", WaitState::Appears},
    {"active", WaitState::Active},
    {"gone", WaitState::Gone},
};
// Screen waits have two states, and "disappears" maps to the same Gone as a window's "gone".
constexpr Choice<WaitState> kScreenStates[] = {
    {"appears", WaitState::Appears},
    {"disappears", WaitState::Gone},
};
constexpr Choice<WaitTimeout> kOutcomes[] = {
    {"stop", WaitTimeout::Stop},
    {"skip", WaitTimeout::Skip},
    {"jump", WaitTimeout::Jump},
};
constexpr IntRange kTimeoutMs{1, kMaxWaitMs, texts::kMacroFileMustBeTimeout};
constexpr IntRange kTolerance{0, 255, texts::kMacroFileMustBeTolerance};
constexpr IntRange kMinMatch{50, 100, texts::kMacroFileMustBeMinMatch};

// Returns the file's name of a value by its first matching entry. A value the table lacks gives
// the first entry's name.
template <class T>
std::string_view NameOf(std::span<const Choice<T>> choices, T value) {
  for (const auto& c : choices)
    if (c.value == value) return c.name;
  return choices.front().name;
}

// A label as "label" and "to" take it.
bool ReadLabel(FieldReader& in, std::string_view key, std::string& label, Need need) {
  // The lookup comes first because LabelFaultOf checks the label only when the key is present, so
  // an absent optional label passes as Text leaves it.
  const bool present = in.Field(key, Need::Optional) != nullptr;
  if (!in.Text(key, label, need)) return false;
  if (present && LabelFaultOf(label)) return in.Refuse(key, texts::kMacroFileMustBeLabel);
  return true;
}

// "to" only with "onTimeout": "jump", where it is needed.
bool ReadTimeLimit(FieldReader& in, WaitSpec& wait) {
  if (!in.Int("timeoutMs", kTimeoutMs, wait.timeoutMs) ||
      !in.OneOf<WaitTimeout>("onTimeout", kOutcomes, wait.onTimeout))
    return false;
  // A jump needs its target. Any other outcome refuses a "to" key, so the file never carries a
  // target the store would drop.
  if (wait.onTimeout == WaitTimeout::Jump) return ReadLabel(in, "to", wait.jumpTo, Need::Required);
  if (in.Field("to", Need::Optional)) return in.Refuse("to", texts::kMacroFileMustBeNoTo);
  // Gives whether the reader still holds no fault after the reads above.
  return in.Ok();
}

void ReadJump(FieldReader& in, StoredOperation& row) {
  JumpSpec jump;
  // 0 is allowed for "times", and the upper limit comes from the flow rows.
  constexpr IntRange kTimes{0, kMaxJumpTimes, texts::kMacroFileMustBeJumpTimes};
  if (!ReadLabel(in, "to", jump.to, Need::Required) || !in.Int("times", kTimes, jump.times)) return;
  const WaitRowFields f = FormatJump(jump);
  row.param1 = f.param1;
  row.param2 = f.param2;
}

bool WriteJump(const StoredOperation& row, RowWriter& out) {
  // The jump is rebuilt from the kind and both parameter cells, and the message on failure shows
  // both cells cut short.
  const auto jump = ParseJump(row.kind, row.param1, row.param2);
  if (!jump) {
    return out.Fail(FillText(texts::kMacroExportBadJump, {IntToText(static_cast<int64_t>(out.RowNumber())),
                                                          ShownText(row.param1), ShownText(row.param2)}));
  }
  return out.Text("to", jump->to, texts::kMacroFileColumnParam1) && out.Int("times", jump->times);
}

void ReadCall(FieldReader& in, StoredOperation& row) {
  std::string name;
  if (!in.Text("macro", name)) return;
  // A name as the book keeps names; the macro itself may come in a later import.
  if (name.empty() || Utf8Length(name) > 50) {
    in.Refuse("macro", texts::kMacroFileMustBeMacroName);
    return;
  }
  row.param1 = name;
}

bool WriteCall(const StoredOperation& row, RowWriter& out) {
  return out.Text("macro", row.param1, texts::kMacroFileColumnParam1);
}

// FormatWait fills the cells. Label and png are left alone, so ReadWaitImage sets the picture
// after this call and ReadRow sets the label afterwards.
void Fill(StoredOperation& row, const WaitSpec& wait) {
  WaitRowFields f = FormatWait(wait);
  // The store's form: a number cell left empty is 0.
  row.kind = std::move(f.kind);
  row.x = f.x.empty() ? "0" : std::move(f.x);
  row.y = f.y.empty() ? "0" : std::move(f.y);
  row.param1 = std::move(f.param1);
  row.param2 = std::move(f.param2);
  row.param3 = std::move(f.param3);
  row.delay = std::move(f.delay);
}

void ReadWaitWindow(FieldReader& in, StoredOperation& row) {
  WaitSpec wait;
  wait.kind = WaitKind::Window;
  if (!in.Text("process", wait.process)) return;
  if (!IsProcessName(wait.process)) {
    in.Refuse("process", texts::kMacroFileMustBeProcess);
    return;
  }
  if (!in.Text("title", wait.title)) return;
  // Only the maximum is checked, so an empty title is accepted.
  if (Utf8Length(wait.title) > kMaxWaitTitleChars) {
    in.Refuse("title", texts::kMacroFileMustBeTitle);
    return;
  }
  if (in.OneOf<WaitState>("state", kWindowStates, wait.state) && ReadTimeLimit(in, wait)) Fill(row, wait);
}

// Accepts only "#" followed by six hex digits in either case. Each digit shifts the value 4 bits
// left, so "#1A2b3C" gives 0x1A2B3C.
std::optional<Rgb> ParseColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  Rgb c = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char h = text[i];
    int d = -1;
    if (h >= '0' && h <= '9') d = h - '0';
    if (h >= 'a' && h <= 'f') d = h - 'a' + 10;
    if (h >= 'A' && h <= 'F') d = h - 'A' + 10;
    if (d < 0) return std::nullopt;
    c = (c << 4) | static_cast<Rgb>(d);
  }
  return c;
}

void ReadWaitColor(FieldReader& in, StoredOperation& row) {
  WaitSpec wait;
  wait.kind = WaitKind::Color;
  std::string color;
  if (!in.Int("x", kAnyInt32, wait.x) || !in.Int("y", kAnyInt32, wait.y) || !in.Text("color", color)) return;
  const auto rgb = ParseColor(color);
  if (!rgb) {
    in.Refuse("color", texts::kMacroFileMustBeColor);
    return;
  }
  wait.color = *rgb;
  if (in.Int("tolerance", kTolerance, wait.tolerance) && in.OneOf<WaitState>("state", kScreenStates, wait.state) &&
      ReadTimeLimit(in, wait))
    Fill(row, wait);
}

// {"x": 0, "y": 0, "w": 800, "h": 600}, those four keys and no others, an area no smaller than
// the picture whose far edges are still 32-bit numbers.
std::optional<PixelRect> RegionOf(const Json& value, int32_t imageWidth, int32_t imageHeight) {
  // Exactly four members, each found under x, y, w and h, so an extra key cannot take the place of
  // a missing one.
  if (!value.is_object() || value.size() != 4) return std::nullopt;
  int64_t v[4] = {};
  const char* keys[4] = {"x", "y", "w", "h"};
  for (int i = 0; i < 4; ++i) {
    const auto it = value.find(keys[i]);
    if (it == value.end()) return std::nullopt;
    const auto n = WholeNumberOf(*it);
    if (!n || *n < kInt32Min || *n > kInt32Max) return std::nullopt;
    v[i] = *n;
  }
  // The sums are done in 64 bits, so x + w cannot overflow. For a 100×50 picture, w 80 is refused
  // because 80 < 100, and x 2,147,483,600 with w 100 is refused because the far edge passes the
  // 32-bit limit.
  if (v[2] < imageWidth || v[3] < imageHeight || v[0] + v[2] > kInt32Max || v[1] + v[3] > kInt32Max) return std::nullopt;
  return PixelRect{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                   static_cast<int32_t>(v[3])};
}

void ReadWaitImage(FieldReader& in, StoredOperation& row) {
  WaitSpec wait;
  wait.kind = WaitKind::Image;
  std::string base64;
  if (!in.Text("png", base64)) return;
  // The length is checked before decoding, so an oversized text is never decoded.
  if (base64.size() > kMaxPngBase64Chars) {
    in.Refuse("png", texts::kMacroFileMustBePng);
    return;
  }
  auto png = DecodeBase64(base64);
  if (!png) {
    in.Refuse("png", texts::kMacroFileMustBeBase64);
    return;
  }
  // Base64 failure and PNG failure get different messages, which tells the user which layer was
  // wrong.
  const auto image = DecodePng(*png);
  if (!image) {
    in.Refuse("png", texts::kMacroFileMustBePng);
    return;
  }
  if (image->Empty() || image->width > kMaxWaitImageSide || image->height > kMaxWaitImageSide) {
    in.Fail(FillText(texts::kMacroFileImageSize, {in.Where(), IntToText(image->width), IntToText(image->height)}));
    return;
  }
  wait.imageWidth = image->width;
  wait.imageHeight = image->height;
  if (const Json* region = in.Field("region", Need::Optional)) {
    wait.region = RegionOf(*region, wait.imageWidth, wait.imageHeight);
    if (!wait.region) {
      in.Refuse("region", FillText(texts::kMacroFileMustBeRegion, {IntToText(wait.imageWidth), IntToText(wait.imageHeight)}));
      return;
    }
    // The region's corner also becomes the wait's x and y.
    wait.x = wait.region->x;
    wait.y = wait.region->y;
  }
  // Stops here when a fault is already held, before the remaining keys are read.
  if (!in.Ok()) return;
  if (in.Int("tolerance", kTolerance, wait.tolerance) && in.Int("minMatch", kMinMatch, wait.minMatch) &&
      in.OneOf<WaitState>("state", kScreenStates, wait.state) && in.Bool("moveTo", wait.moveTo, Need::Required) &&
      ReadTimeLimit(in, wait)) {
    Fill(row, wait);
    // The decoded PNG bytes are stored as they came, without being encoded again.
    row.png = std::move(*png);
  }
}

// The wait a stored row holds, as a pass would play it; for a picture, its size is the PNG's.
std::optional<WaitSpec> WaitOfRow(const StoredOperation& row, RowWriter& out) {
  auto wait = ParseWait(row.kind, row.x, row.y, row.param1, row.param2, row.param3, row.delay);
  // A picture's size is not in the cells, so it is taken from the stored PNG. WaitFault then
  // checks the wait against that real size, for example a region smaller than the picture.
  if (wait && wait->kind == WaitKind::Image) {
    const auto image = DecodePng(row.png);
    if (!image) {
      out.Fail(FillText(texts::kMacroExportNoImage, {IntToText(static_cast<int64_t>(out.RowNumber()))}));
      return std::nullopt;
    }
    wait->imageWidth = image->width;
    wait->imageHeight = image->height;
    if (WaitFault(*wait)) wait.reset();
  }
  // A cell that does not parse and a picture wait that fails WaitFault both end with a message
  // showing every cell cut short.
  if (!wait) {
    out.Fail(FillText(texts::kMacroExportBadWait,
                      {IntToText(static_cast<int64_t>(out.RowNumber())), row.kind, ShownText(row.x), ShownText(row.y),
                       ShownText(row.param1), ShownText(row.param2), ShownText(row.param3), ShownText(row.delay)}));
  }
  return wait;
}

bool WriteTimeLimit(const WaitSpec& wait, RowWriter& out) {
  if (!out.Int("timeoutMs", wait.timeoutMs) || !out.Name("onTimeout", NameOf<WaitTimeout>(kOutcomes, wait.onTimeout)))
    return false;
  // "to" is written only for Jump, which mirrors ReadTimeLimit.
  return wait.onTimeout != WaitTimeout::Jump || out.Name("to", wait.jumpTo);
}

bool WriteWaitWindow(const StoredOperation& row, RowWriter& out) {
  const auto wait = WaitOfRow(row, out);
  return wait && out.Text("process", wait->process, texts::kMacroFileColumnParam1) &&
         out.Text("title", wait->title, texts::kMacroFileColumnParam2) &&
         out.Name("state", NameOf<WaitState>(kWindowStates, wait->state)) && WriteTimeLimit(*wait, out);
}

bool WriteWaitColor(const StoredOperation& row, RowWriter& out) {
  const auto wait = WaitOfRow(row, out);
  return wait && out.Int("x", wait->x) && out.Int("y", wait->y) &&
         out.Name("color", FormatWait(*wait).param1) && out.Int("tolerance", wait->tolerance) &&
         out.Name("state", NameOf<WaitState>(kScreenStates, wait->state)) && WriteTimeLimit(*wait, out);
}

bool WriteWaitImage(const StoredOperation& row, RowWriter& out) {
  const auto wait = WaitOfRow(row, out);
  if (!wait || !out.Name("png", EncodeBase64(row.png))) return false;
  // The region is written only when set. IntObject cannot fail, so it is not part of the chain.
  if (const auto& r = wait->region) {
    const std::pair<std::string_view, int32_t> fields[] = {{"x", r->x}, {"y", r->y}, {"w", r->width}, {"h", r->height}};
    out.IntObject("region", fields);
  }
  return out.Int("tolerance", wait->tolerance) && out.Int("minMatch", wait->minMatch) &&
         out.Name("state", NameOf<WaitState>(kScreenStates, wait->state)) && out.Bool("moveTo", wait->moveTo) &&
         WriteTimeLimit(*wait, out);
}

// The order here is the order of the names in the unknown-kind message. ReadRow and WriteRow take
// the first entry that matches. keyDown and keyUp share one reader and one writer and differ only
// in the store kind.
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
    {"waitWindow", texts::kKindWaitWindow, ReadWaitWindow, WriteWaitWindow},
    {"waitColor", texts::kKindWaitColor, ReadWaitColor, WriteWaitColor},
    {"waitImage", texts::kKindWaitImage, ReadWaitImage, WriteWaitImage},
    {"jump", texts::kKindJump, ReadJump, WriteJump},
    {"call", texts::kKindCall, ReadCall, WriteCall},
};

// Every key the kinds above read.
constexpr std::string_view kRowKeys[] = {"kind",  "x",       "y",         "button",    "action", "ms",
                                         "codes", "notches", "process",   "top",       "left",   "text",
                                         "code",  "title",   "state",     "timeoutMs", "onTimeout", "color",
                                         "tolerance", "png", "region", "minMatch", "moveTo",
                                         "to",    "times",   "macro",     "label"};

// Joins the file names in table order with the separator, for the message about an unknown kind.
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
    // Any row may carry a label; whether it is unique is the whole file's matter.
    if (in.Ok()) ReadLabel(in, "label", row.label, Need::Optional);
    return in.NoOtherKeys();
  }
  // The value is an object whose "kind" text was read, so the key is present for find.
  return in.Fail(FillText(texts::kMacroFileRowUnknownKind, {in.Where(), ShownValue(*value.find("kind")), KindNames()}));
}

bool WriteRow(const StoredOperation& row, size_t rowNumber, std::string& out, std::string& error) {
  for (const RowKind& kind : kRowKinds) {
    if (row.kind != kind.storeKind) continue;
    // "kind" is always written first, which is why RowWriter::Key starts every later key with a
    // comma.
    out += "{\"kind\": \"";
    out += kind.name;
    out += '"';
    RowWriter writer(out, rowNumber, error);
    // On failure, the part already appended stays in out, and error holds the reason.
    if (!kind.write(row, writer)) return false;
    // Last in the row's object, and only when set.
    if (!row.label.empty() && !writer.Text("label", row.label, texts::kMacroFileColumnLabel)) return false;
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
  // A wait is told as a person reads it (a picture as its size, not its bytes).
  if (WaitKindOf(row.kind)) {
    const auto wait = ParseWait(row.kind, row.x, row.y, row.param1, row.param2, row.param3, row.delay);
    if (!wait) return {};
    const std::string told = DescribeWait(*wait);
    // Drops the kind's own text and the one character after it from DescribeWait's text. std::min
    // keeps the start inside the string when it is shorter than that.
    return told.substr(std::min(told.size(), WaitKindText(wait->kind).size() + 1));
  }
  std::string object, error;
  // Other kinds are written as a file row and parsed back. Parsing without exceptions gives a
  // discarded value instead of a throw.
  if (!WriteRow(row, 1, object, error)) return {};
  const Json parsed = Json::parse(object, nullptr, false);
  std::string fields;
  for (const auto& [key, value] : parsed.items()) {
    if (key == "kind") continue;
    if (!fields.empty()) fields += ' ';
    // The replace handler lets dump write replacement characters instead of throwing, for text
    // that is not valid UTF-8.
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
    // The store texts are collected while the search runs, so when nothing matches the message can
    // list every allowed text, unquoted.
    storeNames.push_back(c.value);
  }
  return Fail(FillText(texts::kMacroExportNotChoice, {IntToText(static_cast<int64_t>(rowNumber_)), column, storeText,
                                                 OneOfText(storeNames, Quoted::No)}));
}

bool RowWriter::Name(std::string_view key, std::string_view value) {
  Key(key);
  // The strict handler throws on text that is not valid UTF-8, so this method is used only for
  // text the writer made itself.
  out_ += Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::strict);
  return true;
}

bool RowWriter::Bool(std::string_view key, bool value) {
  Key(key);
  out_ += value ? "true" : "false";
  return true;
}

void RowWriter::IntObject(std::string_view key, std::span<const std::pair<std::string_view, int32_t>> fields) {
  Key(key);
  out_ += '{';
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out_ += ", ";
    out_ += '"';
    out_ += fields[i].first;
    out_ += "\": ";
    out_ += IntToText(fields[i].second);
  }
  out_ += '}';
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
  // The UTF-8 check comes first, so the strict dump below never meets text that is not valid
  // UTF-8.
  if (!IsValidUtf8(value))
    return Fail(FillText(texts::kMacroExportNotUtf8, {IntToText(static_cast<int64_t>(rowNumber_)), column}));
  Key(key);
  out_ += Json(value).dump(-1, ' ', false, Json::error_handler_t::strict);
  return true;
}

bool RowWriter::NotNumber(const char* column, const std::string& storeText) {
  return Fail(FillText(texts::kMacroExportNotNumber, {IntToText(static_cast<int64_t>(rowNumber_)), column, storeText}));
}

// Returns false, which lets every caller end with `return out.Fail(...)`.
bool RowWriter::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

}  // namespace xs::macrofile
