#include "vision/ImageMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace xs {
namespace {

// A frame of noise: no two places of it look alike, so a needle cut from it fits in one place
// only. Channels stay within 40..215 so that a needle nudged by up to 40 never wraps.
Image Noise(int w, int h, uint32_t seed) {
  Image image(w, h);
  uint32_t s = seed;
  for (Rgb& p : image.pixels) {
    auto next = [&s] {
      s = s * 1664525u + 1013904223u;
      return static_cast<int>(40 + (s >> 24) % 176);
    };
    const int r = next(), g = next(), b = next();
    p = MakeRgb(r, g, b);
  }
  return image;
}

Image Crop(const Image& from, int x, int y, int w, int h) {
  Image out(w, h);
  for (int ny = 0; ny < h; ++ny)
    for (int nx = 0; nx < w; ++nx) out.At(nx, ny) = from.At(x + nx, y + ny);
  return out;
}

void Paste(Image& into, const Image& what, int x, int y) {
  for (int ny = 0; ny < what.height; ++ny)
    for (int nx = 0; nx < what.width; ++nx) into.At(x + nx, y + ny) = what.At(nx, ny);
}

// Moves one channel of a pixel by delta (channel 0 red, 1 green, 2 blue).
Rgb Nudge(Rgb c, int channel, int delta) {
  int v[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
  v[channel] += delta;
  return MakeRgb(v[0], v[1], v[2]);
}

// Spoils n pixels of the needle spread over it (each far off in every channel).
void Spoil(Image& needle, int n) {
  const int total = needle.width * needle.height;
  for (int i = 0; i < n; ++i) {
    Rgb& p = needle.pixels[static_cast<size_t>((i * 7919) % total)];
    p ^= 0x808080;
  }
}

constexpr int kW = 90, kH = 60;

std::string MethodName(MatchMethod m) {
  switch (m) {
    case MatchMethod::Auto: return "Auto";
    case MatchMethod::Scan: return "Scan";
    case MatchMethod::Vote: return "Vote";
  }
  return "?";
}


struct Case {
  std::string name;
  // Makes the needle, and may change the frame (starts as Noise(kW, kH, 1)).
  std::function<Image(Image& frame)> make;
  int tolerance;
  int share;
  std::optional<MatchPoint> expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Case> Cases() {
  return {
      {"ExactMatchInTheMiddle", [](Image& f) { return Crop(f, 37, 21, 12, 9); }, 0, 100, MatchPoint{37, 21}},
      {"NotFound", [](Image&) { return Noise(8, 8, 99); }, 10, 90, std::nullopt},
      {"TopLeftCorner", [](Image& f) { return Crop(f, 0, 0, 10, 10); }, 0, 100, MatchPoint{0, 0}},
      {"TopRightCorner", [](Image& f) { return Crop(f, kW - 10, 0, 10, 10); }, 0, 100, MatchPoint{kW - 10, 0}},
      {"BottomLeftCorner", [](Image& f) { return Crop(f, 0, kH - 10, 10, 10); }, 0, 100, MatchPoint{0, kH - 10}},
      {"BottomRightCorner", [](Image& f) { return Crop(f, kW - 10, kH - 10, 10, 10); }, 0, 100,
       MatchPoint{kW - 10, kH - 10}},
      {"LeftEdge", [](Image& f) { return Crop(f, 0, 30, 7, 5); }, 0, 100, MatchPoint{0, 30}},
      {"BottomEdge", [](Image& f) { return Crop(f, 44, kH - 5, 7, 5); }, 0, 100, MatchPoint{44, kH - 5}},
      {"NeedleAsLargeAsTheFrame", [](Image& f) { return f; }, 0, 100, MatchPoint{0, 0}},
      {"NeedleWiderThanTheFrame", [](Image&) { return Image(kW + 1, 5, 0); }, 255, 50, std::nullopt},
      {"NeedleTallerThanTheFrame", [](Image&) { return Image(5, kH + 1, 0); }, 255, 50, std::nullopt},
      {"OnePixelNeedle",
       [](Image& f) {
         f.At(61, 44) = MakeRgb(1, 2, 3);  // the noise never goes below 40
         return Image(1, 1, MakeRgb(1, 2, 3));
       },
       0, 100, MatchPoint{61, 44}},
      {"OnePixelNeedleWithinTolerance",
       [](Image& f) {
         f.At(5, 50) = MakeRgb(8, 0, 6);
         return Image(1, 1, MakeRgb(1, 2, 3));
       },
       7, 100, MatchPoint{5, 50}},
      {"EmptyNeedle", [](Image&) { return Image(); }, 255, 50, std::nullopt},

      // A screen may hand pixels over with something in the unused top byte.
      {"TheTopByteOfTheFrameIsIgnored",
       [](Image& f) {
         for (Rgb& p : f.pixels) p |= 0xFF000000;
         auto n = Crop(f, 33, 44, 12, 12);
         for (Rgb& p : n.pixels) p &= 0xFFFFFF;
         return n;
       },
       0, 100, MatchPoint{33, 44}},
      {"TheTopByteOfTheNeedleIsIgnored",
       [](Image& f) {
         auto n = Crop(f, 33, 44, 12, 12);
         Spoil(n, 10);
         for (Rgb& p : n.pixels) p |= 0x7F000000;
         return n;
       },
       10, 90, MatchPoint{33, 44}},

      // Tolerance: one channel of one pixel off by exactly the tolerance, then by one more; each
      // channel in turn, up and down.
      {"RedOffByTheTolerance", [](Image& f) { auto n = Crop(f, 20, 10, 9, 9); n.At(4, 4) = Nudge(n.At(4, 4), 0, 16); return n; },
       16, 100, MatchPoint{20, 10}},
      {"RedOffByOneMore", [](Image& f) { auto n = Crop(f, 20, 10, 9, 9); n.At(4, 4) = Nudge(n.At(4, 4), 0, 17); return n; },
       16, 100, std::nullopt},
      {"GreenBelowByTheTolerance", [](Image& f) { auto n = Crop(f, 20, 10, 9, 9); n.At(0, 8) = Nudge(n.At(0, 8), 1, -16); return n; },
       16, 100, MatchPoint{20, 10}},
      {"GreenBelowByOneMore", [](Image& f) { auto n = Crop(f, 20, 10, 9, 9); n.At(0, 8) = Nudge(n.At(0, 8), 1, -17); return n; },
       16, 100, std::nullopt},
      {"BlueOffByTheTolerance", [](Image& f) { auto n = Crop(f, 20, 10, 9, 9); n.At(8, 0) = Nudge(n.At(8, 0), 2, 16); return n; },
       16, 100, MatchPoint{20, 10}},
      {"BlueOffByOneMore", [](Image& f) { auto n = Crop(f, 20, 10, 9, 9); n.At(8, 0) = Nudge(n.At(8, 0), 2, 17); return n; },
       16, 100, std::nullopt},
      {"EveryPixelOffByTheTolerance",
       [](Image& f) {
         auto n = Crop(f, 50, 40, 9, 9);
         for (Rgb& p : n.pixels) p = Nudge(Nudge(Nudge(p, 0, 30), 1, -30), 2, 30);
         return n;
       },
       30, 100, MatchPoint{50, 40}},
      {"ToleranceZeroRefusesADifferenceOfOne",
       [](Image& f) { auto n = Crop(f, 3, 3, 6, 6); n.At(5, 5) = Nudge(n.At(5, 5), 2, 1); return n; }, 0, 100,
       std::nullopt},

      // Share: 10×10 = 100 pixels with 5 spoiled is 95 %; 7×7 = 49 pixels at 90 % needs 44.1, so
      // 45 (4 spoiled at most).
      {"ShareAtTheLimit", [](Image& f) { auto n = Crop(f, 30, 30, 10, 10); Spoil(n, 5); return n; }, 0, 95,
       MatchPoint{30, 30}},
      {"ShareOneBelowTheLimit", [](Image& f) { auto n = Crop(f, 30, 30, 10, 10); Spoil(n, 6); return n; }, 0, 95,
       std::nullopt},
      {"ShareRoundsUpAndAllowsFour", [](Image& f) { auto n = Crop(f, 60, 12, 7, 7); Spoil(n, 4); return n; }, 0, 90,
       MatchPoint{60, 12}},
      {"ShareRoundsUpAndRefusesFive", [](Image& f) { auto n = Crop(f, 60, 12, 7, 7); Spoil(n, 5); return n; }, 0, 90,
       std::nullopt},
      {"HalfTheNeedleSpoiled", [](Image& f) { auto n = Crop(f, 11, 22, 8, 8); Spoil(n, 32); return n; }, 0, 50,
       MatchPoint{11, 22}},
      // 40×40 = 1,600 pixels at 80 % allows 320 misses: more voters than a byte counts.
      {"ManyMissesAllowed", [](Image& f) { auto n = Crop(f, 45, 17, 40, 40); Spoil(n, 320); return n; }, 0, 80,
       MatchPoint{45, 17}},
      {"OneMissTooManyOfMany", [](Image& f) { auto n = Crop(f, 45, 17, 40, 40); Spoil(n, 321); return n; }, 0, 80,
       std::nullopt},
      {"ShareAndToleranceTogether",
       [](Image& f) {
         auto n = Crop(f, 70, 40, 10, 10);
         Spoil(n, 5);
         for (Rgb& p : n.pixels) p = Nudge(p, 1, 12);
         return n;
       },
       12, 95, MatchPoint{70, 40}},

      // Reading order: top to bottom first, then left to right; the first place that is good
      // enough, not the best one.
      {"HigherMatchWinsOverOneFurtherLeft",
       [](Image& f) {
         const Image n = Crop(f, 60, 10, 8, 8);
         Paste(f, n, 5, 30);
         return n;
       },
       0, 100, MatchPoint{60, 10}},
      {"LeftMatchWinsOnTheSameRow",
       [](Image& f) {
         const Image n = Crop(f, 70, 20, 8, 8);
         Paste(f, n, 4, 20);
         return n;
       },
       0, 100, MatchPoint{4, 20}},
      {"FirstGoodEnoughWinsOverALaterExactOne",
       [](Image& f) {
         const Image n = Crop(f, 40, 45, 10, 10);
         Image worse = n;
         Spoil(worse, 3);
         Paste(f, worse, 40, 5);
         return n;
       },
       0, 95, MatchPoint{40, 5}},
      {"FlatNeedleInAFlatBlockTakesItsTopLeft",
       [](Image& f) {
         Paste(f, Image(20, 6, MakeRgb(0, 0, 0)), 30, 30);
         return Image(4, 4, MakeRgb(0, 0, 0));
       },
       0, 100, MatchPoint{30, 30}},
  };
}

// Every case by each way of searching: they must agree with each other and with the case.
class FindImageTest : public ::testing::TestWithParam<std::tuple<Case, MatchMethod>> {};

TEST_P(FindImageTest, FindsTheFirstGoodEnoughPlace) {
  const auto& [c, method] = GetParam();
  Image frame = Noise(kW, kH, 1);
  const Image needle = c.make(frame);
  if (method == MatchMethod::Auto)
    EXPECT_EQ(FindImage(frame, needle, c.tolerance, c.share), c.expected);
  else
    EXPECT_EQ(FindImageBy(frame, needle, c.tolerance, c.share, method), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindImageTest,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::Values(MatchMethod::Auto, MatchMethod::Scan, MatchMethod::Vote)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + MethodName(std::get<1>(info.param));
                         });

// Frames of few colours in blocks, where many places match in part and a few in full: the two ways
// must find the same place, for needles cut from the frame (then changed a little) and for others.
TEST(FindImage, ScanAndVoteAgreeOnFramesFullOfNearMatches) {
  uint32_t s = 7;
  auto next = [&s](uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return static_cast<int>((s >> 8) % n);
  };
  const Rgb palette[] = {0x000000, 0x0A0A0A, 0xFFFFFF, 0x3050F0, 0x3456EE};
  int found = 0;
  for (int round = 0; round < 300; ++round) {
    const int fw = 8 + next(40), fh = 8 + next(30);
    Image frame(fw, fh);
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) frame.At(x, y) = palette[(x / (1 + round % 3) + y / 2 + next(2)) % 5];
    const int nw = 1 + next(std::min(fw, 12)), nh = 1 + next(std::min(fh, 12));
    Image needle = Crop(frame, next(fw - nw + 1), next(fh - nh + 1), nw, nh);
    for (int k = next(4); k > 0; --k) needle.pixels[static_cast<size_t>(next(nw * nh))] = palette[next(5)];
    if (next(4) == 0)
      for (Rgb& p : needle.pixels) p = palette[next(5)];
    const int tolerance = std::vector<int>{0, 5, 10, 200}[static_cast<size_t>(next(4))];
    const int share = 50 + next(51);
    const auto scan = FindImageBy(frame, needle, tolerance, share, MatchMethod::Scan);
    const auto vote = FindImageBy(frame, needle, tolerance, share, MatchMethod::Vote);
    ASSERT_EQ(scan, vote) << "round " << round << ": " << nw << "x" << nh << " in " << fw << "x" << fh << " ±"
                          << tolerance << " " << share << "%";
    EXPECT_EQ(FindImage(frame, needle, tolerance, share), scan) << "round " << round;
    if (scan) ++found;
  }
  // Both outcomes were tried.
  EXPECT_GT(found, 50);
  EXPECT_LT(found, 300);
}

// The largest picture a wait takes at the lowest share: more misses allowed than 16-bit counts
// hold, so every way scans.
TEST(FindImage, LargestNeedleAtHalfShare) {
  const Image frame = Noise(530, 520, 3);
  Image half = Crop(frame, 11, 7, 512, 512);
  Spoil(half, 131072);
  Image more = Crop(frame, 11, 7, 512, 512);
  Spoil(more, 131073);
  for (const MatchMethod m : {MatchMethod::Auto, MatchMethod::Scan, MatchMethod::Vote}) {
    EXPECT_EQ(FindImageBy(frame, half, 0, 50, m), (MatchPoint{11, 7})) << MethodName(m);
    EXPECT_EQ(FindImageBy(frame, more, 0, 50, m), std::nullopt) << MethodName(m);
  }
}

TEST(FindImage, EmptyFrameHoldsNothing) {
  EXPECT_EQ(FindImage(Image(), Image(1, 1, 0), 255, 50), std::nullopt);
}

TEST(ColorWithin, EachChannelCountsOnItsOwn) {
  struct Row {
    Rgb a, b;
    int tolerance;
    bool within;
  };
  const Row rows[] = {
      {0x102030, 0x102030, 0, true},
      {0x102030, 0x112030, 0, false},
      {0x102030, 0x1A2A3A, 10, true},   // every channel off by the tolerance
      {0x102030, 0x1B2030, 10, false},  // red one more
      {0x102030, 0x102B30, 10, false},  // green one more
      {0x102030, 0x10203B, 10, false},  // blue one more
      {0x102030, 0x061626, 10, true},   // below by the tolerance
      {0x102030, 0x051626, 10, false},
      {0x000000, 0xFFFFFF, 254, false},
      {0x000000, 0xFFFFFF, 255, true},
      {0xFF00FF, 0x00FF00, 255, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ColorWithin(r.a, r.b, r.tolerance), r.within) << std::hex << r.a << " " << r.b << " ±" << std::dec << r.tolerance;
    EXPECT_EQ(ColorWithin(r.b, r.a, r.tolerance), r.within) << "the other way round";
  }
}

}  // namespace
}  // namespace xs
