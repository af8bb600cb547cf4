// Wait rows in macro files: "waitWindow", "waitColor" and "waitImage" with exactly their fields,
// every field checked on import with the row and the field named, and export writing what import
// reads, a picture's bytes included.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "macrofile/MacroFile.h"
#include "macrofile/RowKinds.h"
#include "operations/WaitRows.h"
#include "util/Base64.h"
#include "vision/Png.h"
#include "WaitSpecs.h"

namespace xs {
namespace {

using xs::testing::ColorWait;
using xs::testing::PictureWait;
using xs::testing::WindowWait;

using Bytes = std::vector<uint8_t>;

// A picture whose pixels differ from place to place, so a decoder that mixed rows up would show.
Bytes Png(int w, int h) {
  // Each channel follows a different formula of x and y. Pixel (1,0) gets 7, 0, 31 and pixel (0,1)
  // gets 1, 13, 31, so rows that were swapped or shifted change the bytes compared later.
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.At(x, y) = MakeRgb(x * 7 + y, y * 13, (x ^ y) * 31);
  return EncodePng(image);
}

// A wait as the store keeps it (a number cell left empty reads back as 0).
StoredOperation Stored(const WaitSpec& wait, Bytes png = {}) {
  // The cells are compared as text after the round trip. An empty x or y from FormatWait therefore
  // becomes "0" here, to match what comes back. The id is 0, and the picture bytes travel in the
  // last field.
  const WaitRowFields f = FormatWait(wait);
  return StoredOperation{0, f.kind, f.x.empty() ? "0" : f.x, f.y.empty() ? "0" : f.y, f.param1, f.param2, f.param3,
                         f.delay, std::move(png)};
}

// With a three-byte UTF-8 character such as "进", 50 repeats are 50 characters but 150 bytes, which
// the tests use to show that the 50 limit counts characters.
std::string Repeat(int n, const char* s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Every test macro has the same name and default settings, so only the rows differ between cases.
MacroDocument Macro(std::vector<StoredOperation> rows) { return MacroDocument{"等待", MacroSettings{}, std::move(rows)}; }

// A failed write returns "" and fills error. The check reports that error, and the empty text then
// makes the parse that follows fail too.
std::string Written(const MacroDocument& macro) {
  std::string error;
  const std::string text = WriteMacroJson(macro, &error);
  EXPECT_NE(text, "") << error;
  return text;
}

TEST(MacroFileWaits, EveryWaitComesBackFieldForFieldWithItsPicture) {
  // 1×1 and 512×512 are the smallest and largest sizes import accepts (513 on either side is
  // refused below). 48×30 is not square, so swapped width and height would show.
  const Bytes small = Png(1, 1), mid = Png(48, 30), largest = Png(512, 512);
  // The rows push each field to an edge: a 50-character Chinese process and title, quotes to
  // escape, the 32-bit coordinate extremes, tolerance 0 and 255, minMatch 50 and 100, timeouts of
  // 1 and kMaxWaitMs, a region at negative x, and both outcomes.
  const std::vector<StoredOperation> rows = {
      Stored(WindowWait("notepad.exe", "", WaitState::Appears, 10000, WaitTimeout::Stop)),
      Stored(WindowWait(Repeat(50, "进"), Repeat(50, "题"), WaitState::Active, 1, WaitTimeout::Skip)),
      Stored(WindowWait("a \"b\".exe", "0", WaitState::Gone, kMaxWaitMs, WaitTimeout::Stop)),
      Stored(ColorWait(100, 200, 0xFF0000, 10, WaitState::Appears, 5000, WaitTimeout::Stop)),
      Stored(ColorWait(-2147483648, 2147483647, 0x0000AB, 255, WaitState::Gone, 1, WaitTimeout::Skip)),
      Stored(ColorWait(0, 0, 0, 0, WaitState::Appears, kMaxWaitMs, WaitTimeout::Stop)),
      Stored(PictureWait(1, 1, std::nullopt, 0, 100, true, WaitState::Appears, 5000, WaitTimeout::Stop), small),
      Stored(PictureWait(48, 30, PixelRect{-1920, -5, 800, 600}, 16, 95, false, WaitState::Gone, 7000, WaitTimeout::Skip), mid),
      Stored(PictureWait(48, 30, PixelRect{0, 0, 48, 30}, 255, 50, true, WaitState::Appears, 1, WaitTimeout::Stop), mid),
      Stored(PictureWait(512, 512, std::nullopt, 3, 77, false, WaitState::Appears, kMaxWaitMs, WaitTimeout::Skip), largest),
  };
  // Write, then read, so the assertions cover both directions at once. A row lost or added in
  // between fails the size check before any field is compared.
  const MacroReadResult back = ParseMacroJson(Written(Macro(rows)));
  ASSERT_TRUE(back.macro) << back.error;
  ASSERT_EQ(back.macro->rows.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // The trace is 1-based, the same numbering the import errors use for rows.
    SCOPED_TRACE(i + 1);
    const StoredOperation& g = back.macro->rows[i];
    const StoredOperation& w = rows[i];
    // Packing the seven text cells into vectors makes one failure show every field of the row side
    // by side.
    EXPECT_EQ((std::vector<std::string>{g.kind, g.x, g.y, g.param1, g.param2, g.param3, g.delay}),
              (std::vector<std::string>{w.kind, w.x, w.y, w.param1, w.param2, w.param3, w.delay}));
    // The picture must come back byte for byte, not merely decode to the same image.
    EXPECT_EQ(g.png, w.png);
  }
}

// The rows as the format document gives them: field names and order, a colour in capitals,
// "region" right after "png" and only when there is one.
TEST(MacroFileWaits, EachKindIsWrittenWithExactlyItsFieldsInOrder) {
  const Bytes png = Png(2, 2);
  // The same encoder produces the expected text, so the writer's png value must be exactly the
  // standard Base64 of the stored bytes.
  const std::string b64 = EncodeBase64(png);
  const std::string text = Written(Macro({
      Stored(WindowWait("notepad.exe", "", WaitState::Appears, 10000, WaitTimeout::Stop)),
      Stored(ColorWait(100, 200, 0xFF00aa, 10, WaitState::Gone, 5000, WaitTimeout::Skip)),
      Stored(PictureWait(2, 2, PixelRect{0, 0, 800, 600}, 10, 100, true, WaitState::Appears, 5000, WaitTimeout::Stop), png),
      Stored(PictureWait(2, 2, std::nullopt, 0, 95, false, WaitState::Gone, 1, WaitTimeout::Skip), png),
  }));
  // Each line must appear verbatim. The state words differ by kind (a window's Appears is
  // "exists", a colour's Gone is "disappears"), 0xFF00aa becomes "#FF00AA", and the picture row
  // without a region has no "region" key at all.
  const std::string lines[] = {
      R"({"kind": "waitWindow", "process": "notepad.exe", "title": "", "state": "exists", "timeoutMs": 10000, "onTimeout": "stop"})",
      R"({"kind": "waitColor", "x": 100, "y": 200, "color": "#FF00AA", "tolerance": 10, "state": "disappears", "timeoutMs": 5000, "onTimeout": "skip"})",
      R"({"kind": "waitImage", "png": ")" + b64 +
          R"(", "region": {"x": 0, "y": 0, "w": 800, "h": 600}, "tolerance": 10, "minMatch": 100, "state": "appears", "moveTo": true, "timeoutMs": 5000, "onTimeout": "stop"})",
      R"({"kind": "waitImage", "png": ")" + b64 +
          R"(", "tolerance": 0, "minMatch": 95, "state": "disappears", "moveTo": false, "timeoutMs": 1, "onTimeout": "skip"})",
  };
  // Searching the whole text for each line also pins the ": " and ", " spacing, and shows that
  // each row is written on one line.
  for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST(MacroFileWaits, ColoursAreReadInEitherCaseAndKeysInAnyOrder) {
  // The keys come in reverse of the written order and the colour is in lower case; import must
  // accept both.
  const MacroReadResult r = ParseMacroJson(
      R"({"format": "xingsuo-macro", "version": 1, "name": "m", "rows": [)"
      R"({"onTimeout": "skip", "timeoutMs": 9, "state": "appears", "tolerance": 0, "color": "#abcdef", "y": -1, "x": 3, "kind": "waitColor"}]})");
  ASSERT_TRUE(r.macro) << r.error;
  // Reading the imported cells back through ParseWait shows that import stored exactly the cells a
  // hand-made ColorWait would, with the colour as 0xABCDEF.
  EXPECT_EQ(ParseWait(r.macro->rows[0].kind, r.macro->rows[0].x, r.macro->rows[0].y, r.macro->rows[0].param1,
                      r.macro->rows[0].param2, r.macro->rows[0].param3, r.macro->rows[0].delay),
            ColorWait(3, -1, 0xABCDEF, 0, WaitState::Appears, 9, WaitTimeout::Skip));
}

// ---- Faults on import: the row and the field named ----

struct BadWait {
  // Shown through SCOPED_TRACE, so a failing case is named.
  const char* name;
  std::string row;  // the second row of the file; the first is a good delay
  // The full error text, compared whole. The bad value is shown as its JSON text cut to 40 bytes,
  // quote included, so the 51-character process shows the opening quote and 39 p.
  std::string message;
};

std::string WindowRow(const std::string& fields) { return R"({"kind": "waitWindow", )" + fields + "}"; }
std::string ColorRow(const std::string& fields) { return R"({"kind": "waitColor", )" + fields + "}"; }
// The png string is closed here, so rest must begin with a comma, as kImageRest does.
std::string ImageRow(const std::string& png, const std::string& rest) {
  return R"({"kind": "waitImage", "png": ")" + png + "\"" + rest + "}";
}

// Valid remainders for each kind. A case swaps in one bad field and keeps the rest good, so only
// that field can be named.
const std::string kWindowRest = R"("state": "exists", "timeoutMs": 10000, "onTimeout": "stop")";
const std::string kColorRest = R"("tolerance": 10, "state": "appears", "timeoutMs": 5000, "onTimeout": "stop")";
const std::string kImageRest =
    R"(, "tolerance": 10, "minMatch": 100, "state": "appears", "moveTo": true, "timeoutMs": 5000, "onTimeout": "stop")";

std::vector<BadWait> BadWaits() {
  const Bytes bytes48 = Png(48, 48);
  const std::string png48 = EncodeBase64(bytes48);
  // The first 40 bytes of a real PNG: it starts right but ends early, and must be refused like
  // bytes that are not PNG at all.
  const std::string cut = EncodeBase64(Bytes(bytes48.begin(), bytes48.begin() + 40));
  // Row 2, because every case file puts a good delay row first.
  const std::string where = "第2条操作";
  // Cases go one step outside each range (51 characters, tolerance -1 and 256, timeoutMs 0 and
  // 86400001, minMatch 49 and 101, 513 pixels). They also cover wrong types, a missing field, a
  // key that belongs to another kind, and a region whose x plus w, 2147483600 + 100, passes
  // 2147483647. A region is shown compact, without spaces, whatever the input spacing. The "\\n"
  // is a JSON escape, so the Base64 text holds a real line break.
  return {
      {"process empty", WindowRow(R"("process": "", "title": "", )" + kWindowRest),
       where + "的“process”必须是1到50个字符的进程名，而不是\"\""},
      {"process of 51 characters", WindowRow(R"("process": ")" + std::string(51, 'p') + R"(", "title": "", )" + kWindowRest),
       where + "的“process”必须是1到50个字符的进程名，而不是\"" + std::string(39, 'p') + "…"},
      {"title of 51 characters", WindowRow(R"("process": "a.exe", "title": ")" + Repeat(51, "题") + R"(", )" + kWindowRest),
       where + "的“title”必须是0到50个字符的文本，而不是\"" + Repeat(13, "题") + "…"},
      {"title missing", WindowRow(R"("process": "a.exe", )" + kWindowRest), where + "缺少“title”"},
      {"window state of a colour", WindowRow(R"("process": "a.exe", "title": "", "state": "appears", "timeoutMs": 1, "onTimeout": "stop")"),
       where + "的“state”必须是\"exists\"、\"active\"或\"gone\"，而不是\"appears\""},
      {"colour state active", ColorRow(R"("x": 1, "y": 2, "color": "#FF0000", "tolerance": 10, "state": "active", "timeoutMs": 1, "onTimeout": "stop")"),
       where + "的“state”必须是\"appears\"或\"disappears\"，而不是\"active\""},
      {"colour without #", ColorRow(R"("x": 1, "y": 2, "color": "FF0000", )" + kColorRest),
       where + "的“color”必须是形如 \"#FF0000\" 的颜色（#RRGGBB），而不是\"FF0000\""},
      {"colour of three digits", ColorRow(R"("x": 1, "y": 2, "color": "#F00", )" + kColorRest),
       where + "的“color”必须是形如 \"#FF0000\" 的颜色（#RRGGBB），而不是\"#F00\""},
      {"colour not hex", ColorRow(R"("x": 1, "y": 2, "color": "#FF00GG", )" + kColorRest),
       where + "的“color”必须是形如 \"#FF0000\" 的颜色（#RRGGBB），而不是\"#FF00GG\""},
      {"colour a number", ColorRow(R"("x": 1, "y": 2, "color": 16711680, )" + kColorRest),
       where + "的“color”必须是文本，而不是16711680"},
      {"tolerance one past", ColorRow(R"("x": 1, "y": 2, "color": "#FF0000", "tolerance": 256, "state": "appears", "timeoutMs": 1, "onTimeout": "stop")"),
       where + "的“tolerance”必须是0到255之间的整数，而不是256"},
      {"tolerance negative", ColorRow(R"("x": 1, "y": 2, "color": "#FF0000", "tolerance": -1, "state": "appears", "timeoutMs": 1, "onTimeout": "stop")"),
       where + "的“tolerance”必须是0到255之间的整数，而不是-1"},
      {"time limit 0", ColorRow(R"("x": 1, "y": 2, "color": "#FF0000", "tolerance": 1, "state": "appears", "timeoutMs": 0, "onTimeout": "stop")"),
       where + "的“timeoutMs”必须是1到86400000之间的整数（毫秒），而不是0"},
      {"time limit one past", WindowRow(R"("process": "a.exe", "title": "", "state": "gone", "timeoutMs": 86400001, "onTimeout": "stop")"),
       where + "的“timeoutMs”必须是1到86400000之间的整数（毫秒），而不是86400001"},
      {"outcome unknown", WindowRow(R"("process": "a.exe", "title": "", "state": "gone", "timeoutMs": 1, "onTimeout": "wait")"),
       where + "的“onTimeout”必须是\"stop\"、\"skip\"或\"jump\"，而不是\"wait\""},
      {"an optional field on another kind", ColorRow(R"("x": 1, "y": 2, "color": "#FF0000", "region": {"x": 0, "y": 0, "w": 1, "h": 1}, )" + kColorRest),
       where + "有未知的键“region”"},
      {"base64 with a line break", ImageRow(png48.substr(0, 8) + "\\n" + png48.substr(8), kImageRest),
       where + "的“png”必须是Base64编码的PNG文件（标准字母表，以=补齐，不换行），而不是\"" + png48.substr(0, 8) + "\\n" +
           png48.substr(8, 29) + "…"},
      {"base64 of something else", ImageRow(EncodeBase64(Bytes{'G', 'I', 'F', '8', '9', 'a'}), kImageRest),
       where + "的“png”必须是PNG文件的Base64编码，而不是\"R0lGODlh\""},
      {"a PNG cut short", ImageRow(cut, kImageRest), where + "的“png”必须是PNG文件的Base64编码，而不是\"" + cut.substr(0, 39) + "…"},
      {"empty png", ImageRow("", kImageRest), where + "的“png”必须是PNG文件的Base64编码，而不是\"\""},
      {"image one wider than 512", ImageRow(EncodeBase64(Png(513, 1)), kImageRest), where + "的“png”图像是513×1像素，图像必须在1×1到512×512像素之间"},
      {"image one taller than 512", ImageRow(EncodeBase64(Png(2, 513)), kImageRest), where + "的“png”图像是2×513像素，图像必须在1×1到512×512像素之间"},
      {"region with no area", ImageRow(png48, R"(, "region": {"x": 0, "y": 0, "w": 0, "h": 0})" + kImageRest),
       where + "的“region”必须是形如 {\"x\": 0, \"y\": 0, \"w\": 800, \"h\": 600} 的区域，宽和高不小于图像的48×48，而不是{\"x\":0,\"y\":0,\"w\":0,\"h\":0}"},
      {"region one narrower than the image", ImageRow(png48, R"(, "region": {"x": 0, "y": 0, "w": 47, "h": 600})" + kImageRest),
       where + "的“region”必须是形如 {\"x\": 0, \"y\": 0, \"w\": 800, \"h\": 600} 的区域，宽和高不小于图像的48×48，而不是{\"x\":0,\"y\":0,\"w\":47,\"h\":600}"},
      {"region without h", ImageRow(png48, R"(, "region": {"x": 0, "y": 0, "w": 100})" + kImageRest),
       where + "的“region”必须是形如 {\"x\": 0, \"y\": 0, \"w\": 800, \"h\": 600} 的区域，宽和高不小于图像的48×48，而不是{\"x\":0,\"y\":0,\"w\":100}"},
      {"region with another key", ImageRow(png48, R"(, "region": {"x": 0, "y": 0, "w": 100, "h": 100, "z": 1})" + kImageRest),
       where + "的“region”必须是形如 {\"x\": 0, \"y\": 0, \"w\": 800, \"h\": 600} 的区域，宽和高不小于图像的48×48，而不是{\"x\":0,\"y\":0,\"w\":100,\"h\":100,\"z\":1}"},
      {"region past the 32-bit edge", ImageRow(png48, R"(, "region": {"x": 2147483600, "y": 0, "w": 100, "h": 100})" + kImageRest),
       where + "的“region”必须是形如 {\"x\": 0, \"y\": 0, \"w\": 800, \"h\": 600} 的区域，宽和高不小于图像的48×48，而不是{\"x\":2147483600,\"y\":0,\"w\":100,\"h\":100}"},
      {"region a list", ImageRow(png48, R"(, "region": [0, 0, 100, 100])" + kImageRest),
       where + "的“region”必须是形如 {\"x\": 0, \"y\": 0, \"w\": 800, \"h\": 600} 的区域，宽和高不小于图像的48×48，而不是[0,0,100,100]"},
      {"share one below", ImageRow(png48, R"(, "tolerance": 10, "minMatch": 49, "state": "appears", "moveTo": true, "timeoutMs": 5000, "onTimeout": "stop")"),
       where + "的“minMatch”必须是50到100之间的整数（百分比），而不是49"},
      {"share one past", ImageRow(png48, R"(, "tolerance": 10, "minMatch": 101, "state": "appears", "moveTo": true, "timeoutMs": 5000, "onTimeout": "stop")"),
       where + "的“minMatch”必须是50到100之间的整数（百分比），而不是101"},
      {"share a fraction", ImageRow(png48, R"(, "tolerance": 10, "minMatch": 95.5, "state": "appears", "moveTo": true, "timeoutMs": 5000, "onTimeout": "stop")"),
       where + "的“minMatch”必须是50到100之间的整数（百分比），而不是95.5"},
      {"moveTo missing", ImageRow(png48, R"(, "tolerance": 10, "minMatch": 100, "state": "appears", "timeoutMs": 5000, "onTimeout": "stop")"),
       where + "缺少“moveTo”"},
      {"moveTo a number", ImageRow(png48, R"(, "tolerance": 10, "minMatch": 100, "state": "appears", "moveTo": 1, "timeoutMs": 5000, "onTimeout": "stop")"),
       where + "的“moveTo”必须是true或false，而不是1"},
  };
}

TEST(MacroFileWaits, ABadFieldRefusesTheWholeFileNamingRowAndField) {
  for (const BadWait& c : BadWaits()) {
    SCOPED_TRACE(c.name);
    // A good delay row comes first. This shows that one bad row refuses the file even after good
    // rows, and that rows are counted from 1.
    const MacroReadResult r = ParseMacroJson(
        R"({"format": "xingsuo-macro", "version": 1, "name": "m", "rows": [{"kind": "delay", "ms": 1}, )" + c.row + "]}");
    // Nothing partial: the result has no macro at all, only the error.
    EXPECT_FALSE(r.macro);
    EXPECT_EQ(r.error, c.message);
  }
}

// ---- Export refuses what import would refuse ----

TEST(MacroFileWaits, ExportRefusesAWaitImportCouldNotRead) {
  const Bytes png = Png(48, 48);
  // Overwriting param2 with "10" leaves cells that no longer parse as a colour wait. The message
  // then lists every stored cell as it stands.
  StoredOperation unreadable = Stored(ColorWait(1, 2, 0xFF0000, 10, WaitState::Appears, 5000, WaitTimeout::Stop));
  unreadable.param2 = "10";
  // The cells describe a 16×16 picture in a 20×20 region, but the stored bytes are 48×48, so
  // export must judge by the bytes.
  StoredOperation regionTooSmall =
      Stored(PictureWait(16, 16, PixelRect{0, 0, 20, 20}, 0, 100, true, WaitState::Appears, 5000, WaitTimeout::Stop), png);
  // Two cases fail for a missing picture and for three bytes that are not PNG; both give the same
  // message.
  const std::pair<StoredOperation, std::string> cases[] = {
      {unreadable, "无法导出：第2条操作（等待颜色）不是可以播放的等待：坐标X“1”，坐标Y“2”，参数一“#FF0000”，参数二“10”，参数三“出现 停止”，延迟“5000”"},
      {Stored(PictureWait(48, 48, std::nullopt, 0, 100, true, WaitState::Appears, 5000, WaitTimeout::Stop)),
       "无法导出：第2条操作（等待图像）没有可读的PNG图像"},
      {Stored(PictureWait(48, 48, std::nullopt, 0, 100, true, WaitState::Appears, 5000, WaitTimeout::Stop), Bytes{1, 2, 3}),
       "无法导出：第2条操作（等待图像）没有可读的PNG图像"},
      // The list said 16×16, the picture is 48×48: the region no longer holds it.
      {regionTooSmall,
       "无法导出：第2条操作（等待图像）不是可以播放的等待：坐标X“0”，坐标Y“0”，参数一“16×16 区域20×20 移动”，参数二“±0 100%”，参数三“出现 停止”，延迟“5000”"},
  };
  for (const auto& [row, message] : cases) {
    SCOPED_TRACE(message);
    std::string error;
    // A delay row stored as "延迟" goes first, so the bad row is number 2. Export must return "" and
    // leave the message in error.
    EXPECT_EQ(WriteMacroJson(Macro({StoredOperation{0, "延迟", "0", "0", "", "", "", "1"}, row}), &error), "");
    EXPECT_EQ(error, message);
  }
}

// A picture's text is far longer than any other text a row has: it is read whole.
TEST(MacroFileWaits, ALargePictureIsNotCutShort) {
  Image noise(512, 512);
  uint32_t seed = 12345;
  // A linear congruential sequence sets each pixel to the state shifted right by 8, giving noise
  // that PNG cannot compress much.
  for (Rgb& p : noise.pixels) p = (seed = seed * 1664525u + 1013904223u) >> 8;
  const Bytes png = EncodePng(noise);
  // Guards the premise: if the encoded text fell under 500,000 characters, the test would no
  // longer exercise a long value.
  ASSERT_GT(EncodeBase64(png).size(), 500'000u);
  const auto back = ParseMacroJson(Written(Macro({Stored(
      PictureWait(512, 512, std::nullopt, 0, 100, true, WaitState::Appears, 5000, WaitTimeout::Stop), png)})));
  ASSERT_TRUE(back.macro) << back.error;
  // Byte equality shows that nothing in the long string was cut off or changed.
  EXPECT_EQ(back.macro->rows[0].png, png);
}

TEST(MacroFileWaits, ADryRunTellsWhatEachWaitWaitsFor) {
  // The colour text shows its point, the colour in upper case, ±tolerance, state, time and
  // outcome. The window text shows process, state, time and outcome, and leaves out an empty
  // title.
  EXPECT_EQ(macrofile::RowFieldsText(Stored(ColorWait(100, 200, 0xFF0000, 10, WaitState::Appears, 5000, WaitTimeout::Stop))),
            "(100,200) #FF0000 ±10 出现 5000ms 停止");
  EXPECT_EQ(macrofile::RowFieldsText(Stored(WindowWait("notepad.exe", "", WaitState::Active, 10000, WaitTimeout::Skip))),
            "notepad.exe 激活 10000ms 跳过");
  // A picture as its size, never its bytes.
  EXPECT_EQ(macrofile::RowFieldsText(Stored(
                PictureWait(48, 48, PixelRect{0, 0, 800, 600}, 16, 95, true, WaitState::Appears, 5000, WaitTimeout::Stop), Png(48, 48))),
            "48×48 区域(0,0) 800×600 ±16 95% 出现 移到中心 5000ms 停止");
}

}  // namespace
}  // namespace xs
