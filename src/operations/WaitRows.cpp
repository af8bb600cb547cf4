/*
 * Converts a window, colour or picture wait between a WaitSpec and the seven text fields of a
 * stored row, checks its values against their ranges, and renders it as one readable line.
 * FormatWait writes each field with the small text helpers in the unnamed namespace. ParseWait
 * reads the same fields back. It takes the kind first, then the time limit and the
 * state-and-outcome field, then the kind's own fields, and it hands its result to WaitFault last.
 * So a parsed spec is always one that WaitFault accepts. DescribeWait reuses the same pieces for
 * the readable line.
 */
#include "operations/WaitRows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "operations/Labels.h"
#include "operations/Texts.h"
#include "util/TextToInt.h"
#include "util/Utf8.h"

namespace xs {
namespace {

// The sign is more than one byte in UTF-8, so ParseSize steps over kTimes.size() bytes rather than
// one.
constexpr std::string_view kTimes = "×";      // between width and height: "48×48"
constexpr std::string_view kPlusMinus = "±";  // before the tolerance: "±10"
// Both marks are read only in an image wait's 参数一: the region mark is glued to a size with no
// blank ("区域800×600"), while the move mark stands as a word of its own.
constexpr std::string_view kRegionMark = "区域";
constexpr std::string_view kMoveMark = "移动";
constexpr std::string_view kAppears = "出现";
constexpr std::string_view kActive = "激活";
constexpr std::string_view kGone = "消失";
constexpr std::string_view kStop = "停止";
constexpr std::string_view kSkip = "跳过";
constexpr std::string_view kJump = "跳转";

// Splits on ASCII blanks only and drops empty runs, so "a  b " gives {"a", "b"} and an empty or
// all-blank text gives no words.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < s.size()) {
    // find gives npos after the last blank; clamping to size takes the final word, and at = end +
    // 1 then passes size and ends the loop.
    const size_t end = std::min(s.find(' ', at), s.size());
    if (end > at) words.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Texts joined by appending (GCC 12 warns wrongly of overlapping copies for a text built by
// "a" + std::string(b)).
template <class... Parts>
std::string Cat(const Parts&... parts) {
  std::string s;
  (s.append(std::string_view(parts)), ...);
  return s;
}

// substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "48×48" (an ASCII x also reads) as two numbers.
std::optional<std::pair<int32_t, int32_t>> ParseSize(std::string_view s) {
  // The multiplication sign is tried first and an ASCII x or X only when it is absent. For
  // example, "8x4" gives at = 1 and mark = 1, which reads 8 and 4.
  size_t at = s.find(kTimes);
  size_t mark = kTimes.size();
  if (at == std::string_view::npos) {
    at = s.find_first_of("xX");
    mark = 1;
  }
  if (at == std::string_view::npos) return std::nullopt;
  const auto w = ParseInt32(s.substr(0, at));
  const auto h = ParseInt32(s.substr(at + mark));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

std::string SizeText(int32_t w, int32_t h) { return Cat(IntToText(w), kTimes, IntToText(h)); }

// Only the leading ± is required; "±-1" still reads as -1, and WaitFault is what refuses it.
std::optional<int32_t> ParseTolerance(std::string_view s) {
  if (!StartsWith(s, kPlusMinus)) return std::nullopt;
  return ParseInt32(s.substr(kPlusMinus.size()));
}

// Accepts an ASCII or a full-width percent sign with at least one character before it: "60％" gives
// 60, while "95" and "%" give nullopt.
std::optional<int32_t> ParsePercent(std::string_view s) {
  for (const std::string_view sign : {std::string_view("%"), std::string_view("％")})
    if (s.size() > sign.size() && s.substr(s.size() - sign.size()) == sign)
      return ParseInt32(s.substr(0, s.size() - sign.size()));
  return std::nullopt;
}

// Returns -1 for anything that is not a hex digit of either case, which ParseColorHex turns into
// nullopt.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view StateText(WaitState s) {
  switch (s) {
    case WaitState::Appears: return kAppears;
    case WaitState::Active: return kActive;
    case WaitState::Gone: return kGone;
  }
  // Reached only for a value outside the enum's three members.
  return kAppears;
}

// "停止", "跳过", "跳转 L".
std::string OutcomeText(const WaitSpec& wait) {
  switch (wait.onTimeout) {
    case WaitTimeout::Stop: return std::string(kStop);
    case WaitTimeout::Skip: return std::string(kSkip);
    // The label follows one blank, the form ParseStateAndOutcome reads back.
    case WaitTimeout::Jump: return Cat(kJump, " ", wait.jumpTo);
  }
  return std::string(kStop);
}

// "出现 停止", "消失 跳转 L" and the like, blanks between the words as typed: the label is the
// rest of the text after 跳转 (labels have no blank at either end, but may hold blanks inside).
bool ParseStateAndOutcome(std::string_view s, WaitSpec& wait) {
  const auto skipBlanks = [](std::string_view t) {
    const size_t at = t.find_first_not_of(' ');
    return at == std::string_view::npos ? std::string_view() : t.substr(at);
  };
  const auto trimEnd = [](std::string_view t) {
    const size_t end = t.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : t.substr(0, end + 1);
  };
  // Both ends are trimmed first, so "  消失   停止 " becomes "消失   停止". The first blank then ends the
  // state, and the outcome starts at the next non-blank.
  s = trimEnd(skipBlanks(s));
  const size_t blank = s.find(' ');
  // A single word such as "出现" has no outcome and is refused.
  if (blank == std::string_view::npos) return false;
  const std::string_view state = s.substr(0, blank), outcome = skipBlanks(s.substr(blank));
  // Any of the three states is taken for any kind here; WaitFault is what refuses 激活 for colours
  // and pictures.
  if (state == kAppears) wait.state = WaitState::Appears;
  else if (state == kActive) wait.state = WaitState::Active;
  else if (state == kGone) wait.state = WaitState::Gone;
  else return false;
  if (outcome == kStop) {
    wait.onTimeout = WaitTimeout::Stop;
  } else if (outcome == kSkip) {
    wait.onTimeout = WaitTimeout::Skip;
  } else if (StartsWith(outcome, kJump) && outcome.substr(kJump.size(), 1) == " ") {
    wait.onTimeout = WaitTimeout::Jump;
    wait.jumpTo = std::string(skipBlanks(outcome.substr(kJump.size())));
  } else {
    return false;
  }
  return true;
}

// "48×48 区域800×600 移动": each part after the picture's size at most once.
bool ParseImageParts(std::string_view s, WaitSpec& wait) {
  // Word 0 must be the picture's size; the later words may come in any order, but each one may
  // appear only once.
  const auto words = Words(s);
  if (words.empty()) return false;
  const auto size = ParseSize(words[0]);
  if (!size) return false;
  wait.imageWidth = size->first;
  wait.imageHeight = size->second;
  // Cleared because WaitSpec defaults moveTo to true; only a 移动 word sets it.
  wait.moveTo = false;
  bool sawRegion = false;
  for (size_t i = 1; i < words.size(); ++i) {
    // A second 移动 or a second region falls through to the final else and fails the parse.
    if (words[i] == kMoveMark && !wait.moveTo) {
      wait.moveTo = true;
    } else if (StartsWith(words[i], kRegionMark) && !sawRegion) {
      const auto area = ParseSize(words[i].substr(kRegionMark.size()));
      if (!area) return false;
      sawRegion = true;
      // The corner is left at 0, 0 here; ParseWait fills it from 坐标X and 坐标Y once it knows a
      // region exists.
      wait.region = PixelRect{0, 0, area->first, area->second};
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string ColorHex(Rgb color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s = "#";
  // Shifts 20, 16, …, 0 take six nibbles from high to low; for example, 0x0A0BFC gives "#0A0BFC".
  // Bits above the lowest 24 are not written.
  for (int shift = 20; shift >= 0; shift -= 4) s += kHex[(color >> shift) & 0xF];
  return s;
}

std::optional<Rgb> ParseColorHex(std::string_view text) {
  // Exactly "#" plus six bytes; a five-digit "#FF000" or a text without "#" is refused.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  Rgb color = 0;
  for (size_t i = 1; i < 7; ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) return std::nullopt;
    // Each digit shifts in four bits: "#ff00aa" builds 0xF, then 0xFF, and so on, up to 0xFF00AA.
    color = (color << 4) | static_cast<Rgb>(d);
  }
  return color;
}

std::optional<WaitKind> WaitKindOf(std::string_view kind) {
  if (kind == texts::kKindWaitWindow) return WaitKind::Window;
  if (kind == texts::kKindWaitColor) return WaitKind::Color;
  if (kind == texts::kKindWaitImage) return WaitKind::Image;
  return std::nullopt;
}

std::string_view WaitKindText(WaitKind kind) {
  switch (kind) {
    case WaitKind::Window: return texts::kKindWaitWindow;
    case WaitKind::Color: return texts::kKindWaitColor;
    case WaitKind::Image: return texts::kKindWaitImage;
  }
  return texts::kKindWaitColor;
}

WaitRowFields FormatWait(const WaitSpec& wait) {
  WaitRowFields f;
  f.kind = WaitKindText(wait.kind);
  // 参数三 and 延迟 take the same form for all three kinds; only 坐标X, 坐标Y, 参数一 and 参数二 depend on the
  // kind.
  f.param3 = Cat(StateText(wait.state), " ", OutcomeText(wait));
  f.delay = IntToText(wait.timeoutMs);
  switch (wait.kind) {
    case WaitKind::Window:
      f.param1 = wait.process;
      f.param2 = wait.title;
      break;
    case WaitKind::Color:
      f.x = IntToText(wait.x);
      f.y = IntToText(wait.y);
      f.param1 = ColorHex(wait.color);
      f.param2 = Cat(kPlusMinus, IntToText(wait.tolerance));
      break;
    case WaitKind::Image:
      f.param1 = SizeText(wait.imageWidth, wait.imageHeight);
      // Without a region, x and y stay empty, just as they do for a window wait.
      if (wait.region) {
        f.x = IntToText(wait.region->x);
        f.y = IntToText(wait.region->y);
        f.param1 += Cat(" ", kRegionMark, SizeText(wait.region->width, wait.region->height));
      }
      if (wait.moveTo) f.param1 += Cat(" ", kMoveMark);
      // Two words separated by one blank, which ParseWait splits back with Words and requires to
      // be exactly two.
      f.param2 = Cat(kPlusMinus, IntToText(wait.tolerance), " ", IntToText(wait.minMatch), "%");
      break;
  }
  return f;
}

std::optional<WaitSpec> ParseWait(std::string_view kind, std::string_view x, std::string_view y,
                                  std::string_view param1, std::string_view param2, std::string_view param3,
                                  std::string_view delay) {
  const auto waitKind = WaitKindOf(kind);
  if (!waitKind) return std::nullopt;
  WaitSpec wait;
  wait.kind = *waitKind;
  const auto timeout = ParseInt32(delay);
  // The time limit and state-and-outcome are read before the kind's own fields, and either failing
  // ends the parse.
  if (!timeout || !ParseStateAndOutcome(param3, wait)) return std::nullopt;
  wait.timeoutMs = *timeout;
  // A number field the store keeps reads back as "0" when it was left empty.
  const auto number = [](std::string_view s) { return s.empty() ? std::optional<int32_t>(0) : ParseInt32(s); };
  switch (wait.kind) {
    case WaitKind::Window:
      // Window waits never read 坐标X or 坐标Y, so any text there is ignored and x, y stay 0.
      wait.process = std::string(param1);
      wait.title = std::string(param2);
      break;
    case WaitKind::Color: {
      const auto px = number(x), py = number(y);
      const auto tolerance = ParseTolerance(param2);
      const auto color = ParseColorHex(param1);
      if (!px || !py || !tolerance || !color) return std::nullopt;
      wait.x = *px;
      wait.y = *py;
      wait.color = *color;
      wait.tolerance = *tolerance;
      break;
    }
    case WaitKind::Image: {
      // The parts are read first so that the code knows whether a region exists before it reads
      // the corner.
      if (!ParseImageParts(param1, wait)) return std::nullopt;
      const auto words = Words(param2);
      if (words.size() != 2) return std::nullopt;
      const auto tolerance = ParseTolerance(words[0]);
      const auto share = ParsePercent(words[1]);
      if (!tolerance || !share) return std::nullopt;
      wait.tolerance = *tolerance;
      wait.minMatch = *share;
      // With no region, the corner fields are not read at all and x, y keep their default 0.
      if (wait.region) {
        const auto px = number(x), py = number(y);
        if (!px || !py) return std::nullopt;
        // Sets both the region's corner and wait.x/y, keeping the two equal as WaitSpec requires.
        wait.region->x = wait.x = *px;
        wait.region->y = wait.y = *py;
      }
      break;
    }
  }
  // Out-of-range values that still read pass the parsing above: "±256" reads as 256 and is refused
  // here as Tolerance.
  if (WaitFault(wait)) return std::nullopt;
  return wait;
}

std::optional<WaitField> WaitFault(const WaitSpec& wait) {
  // The checks run in a fixed order and return at the first fault, so a wait with several bad
  // values reports only the earliest one.
  if (wait.timeoutMs < 1 || wait.timeoutMs > kMaxWaitMs) return WaitField::TimeoutMs;
  if (wait.state == WaitState::Active && wait.kind != WaitKind::Window) return WaitField::State;
  // A Jump needs a label that LabelFaultOf accepts; Stop and Skip must carry an empty jumpTo.
  if (wait.onTimeout == WaitTimeout::Jump ? LabelFaultOf(wait.jumpTo).has_value() : !wait.jumpTo.empty())
    return WaitField::JumpTo;
  switch (wait.kind) {
    case WaitKind::Window: {
      // Length counts characters, so 50 Chinese characters (150 bytes in UTF-8) still pass.
      const size_t n = Utf8Length(wait.process);
      if (n == 0 || n > kMaxWaitProcessChars) return WaitField::Process;
      if (Utf8Length(wait.title) > kMaxWaitTitleChars) return WaitField::Title;
      break;
    }
    case WaitKind::Color:
      if (wait.tolerance < 0 || wait.tolerance > 255) return WaitField::Tolerance;
      break;
    case WaitKind::Image:
      if (wait.tolerance < 0 || wait.tolerance > 255) return WaitField::Tolerance;
      if (wait.minMatch < 50 || wait.minMatch > 100) return WaitField::MinMatch;
      if (wait.imageWidth < 1 || wait.imageWidth > kMaxWaitImageSide || wait.imageHeight < 1 ||
          wait.imageHeight > kMaxWaitImageSide)
        return WaitField::Image;
      // The sums are done in 64 bits so they cannot overflow. For example, x = 2147483000 with
      // width 800 comes to 2147483800, which is past INT32_MAX and therefore a Region fault.
      if (const auto& r = wait.region) {
        // No smaller than the picture, and its far edges still 32-bit numbers.
        if (r->width < wait.imageWidth || r->height < wait.imageHeight ||
            int64_t{r->x} + r->width > INT32_MAX || int64_t{r->y} + r->height > INT32_MAX)
          return WaitField::Region;
      }
      break;
  }
  return std::nullopt;
}

// Builds the line in a fixed order: kind, the kind's own details, state, the move note for
// pictures, time limit in ms, then outcome.
std::string DescribeWait(const WaitSpec& wait) {
  std::string s(WaitKindText(wait.kind));
  switch (wait.kind) {
    case WaitKind::Window:
      s += Cat(" ", wait.process);
      if (!wait.title.empty()) s += Cat(" 标题含“", wait.title, "”");
      break;
    case WaitKind::Color:
      s += Cat(" (", IntToText(wait.x), ",", IntToText(wait.y), ") ", ColorHex(wait.color), " ", kPlusMinus,
               IntToText(wait.tolerance));
      break;
    case WaitKind::Image:
      s += Cat(" ", SizeText(wait.imageWidth, wait.imageHeight));
      if (wait.region) {
        s += Cat(" 区域(", IntToText(wait.region->x), ",", IntToText(wait.region->y), ") ",
                 SizeText(wait.region->width, wait.region->height));
      } else {
        // A picture with no region searches the whole screen, and the line says so.
        s += " 全屏";
      }
      s += Cat(" ", kPlusMinus, IntToText(wait.tolerance), " ", IntToText(wait.minMatch), "%");
      break;
  }
  s += Cat(" ", StateText(wait.state));
  if (wait.kind == WaitKind::Image && wait.moveTo) s += " 移到中心";
  s += Cat(" ", IntToText(wait.timeoutMs), "ms ");
  // A jump is worded with its label in quotes here, rather than with OutcomeText's "跳转 L" form.
  s += wait.onTimeout == WaitTimeout::Jump ? Cat("跳转到标签“", wait.jumpTo, "”") : OutcomeText(wait);
  return s;
}

}  // namespace xs
