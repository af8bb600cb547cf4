// FindImage on a synthetic 1920×1080 frame of noise with a 48×48 needle, on one thread: a match
// near the end and no match, each at tolerance 0 (100 %) and at tolerance 16 with 95 % share; then,
// for comparison, an icon on a frame that looks more like a screen.
// Median and worst of 15 runs per case and way of searching; the goal is a median of at most 10 ms.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "HostBench.h"
#include "vision/ImageMatch.h"

using namespace xs;
using xs::bench::Clock;
using xs::bench::MsSince;

namespace {

constexpr int kW = 1920, kH = 1080, kN = 48;

uint32_t Next(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

Image Noise(int w, int h, uint32_t seed) {
  Image image(w, h);
  for (Rgb& p : image.pixels) p = Next(seed) & 0xFFFFFF;
  return image;
}

Image Crop(const Image& from, int x, int y) {
  Image out(kN, kN);
  for (int ny = 0; ny < kN; ++ny)
    for (int nx = 0; nx < kN; ++nx) out.At(nx, ny) = from.At(x + nx, y + ny);
  return out;
}

// Every channel moved by up to ±16 (clamped), and 5 % of the pixels replaced by others.
Image Blur(Image needle) {
  uint32_t s = 77;
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  for (Rgb& p : needle.pixels) {
    const int d = static_cast<int>(Next(s) % 33) - 16;
    p = MakeRgb(clamp(RedOf(p) + d), clamp(GreenOf(p) - d), clamp(BlueOf(p) + d / 2));
  }
  const size_t spoiled = needle.pixels.size() * 5 / 100;
  for (size_t i = 0; i < spoiled; ++i) needle.pixels[(i * 7919) % needle.pixels.size()] ^= 0x808080;
  return needle;
}

// The thread's own processor time: on a shared machine the wall clock also counts other programs.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Stats {
  double median, worst;
};
Stats Of(const std::vector<double>& v) {
  double worst = 0;
  for (double m : v) worst = m > worst ? m : worst;
  return {xs::bench::Median(v), worst};
}

// A frame that looks more like a screen: a light background, panels of flat colour and many small
// dark marks like text; with an icon (a blue disc with a dark bar on the background) pasted in.
Image ScreenLike(const Image& icon, MatchPoint at) {
  Image image(kW, kH, 0xF3F3F3);
  uint32_t s = 5;
  auto fill = [&image](int x, int y, int w, int h, Rgb c) {
    for (int yy = y; yy < y + h && yy < kH; ++yy)
      for (int xx = x; xx < x + w && xx < kW; ++xx) image.At(xx, yy) = c;
  };
  for (int i = 0; i < 30; ++i)
    fill(static_cast<int>(Next(s) % kW), static_cast<int>(Next(s) % kH), 100 + static_cast<int>(Next(s) % 500),
         60 + static_cast<int>(Next(s) % 300), 0xC0C0C0 | (Next(s) & 0x3F3F3F));
  for (int i = 0; i < 40000; ++i)
    fill(static_cast<int>(Next(s) % kW), static_cast<int>(Next(s) % kH), 1 + static_cast<int>(Next(s) % 3),
         2 + static_cast<int>(Next(s) % 7), 0x202020 + (Next(s) % 0x20) * 0x010101);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) image.At(at.x + x, at.y + y) = icon.At(x, y);
  return image;
}

Image Icon(Rgb disc) {
  Image icon(kN, kN, 0xF3F3F3);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      const int dx = x - kN / 2, dy = y - kN / 2;
      if (dx * dx + dy * dy < 20 * 20) icon.At(x, y) = disc + static_cast<Rgb>((x + y) / 8);
      if (x > 20 && x < 27 && y > 10 && y < 38) icon.At(x, y) = 0x202020;
    }
  return icon;
}

struct Scenario {
  const char* name;
  const Image* frame;
  const Image* needle;
  int tolerance, share;
  std::optional<MatchPoint> expected;
};

}  // namespace

int main() {
  const Image frame = Noise(kW, kH, 2026);
  const MatchPoint nearEnd{kW - kN - 23, kH - kN - 7};
  const Image exact = Crop(frame, nearEnd.x, nearEnd.y);
  const Image loose = Blur(exact);
  const Image absent = Noise(kN, kN, 9);
  const Image absentLoose = Blur(absent);

  const Image icon = Icon(0x3070C0), otherIcon = Icon(0xC07030);
  const Image screen = ScreenLike(icon, nearEnd);
  const Image looseIcon = Blur(icon);

  const Scenario scenarios[] = {
      {"match near the end, tolerance 0", &frame, &exact, 0, 100, nearEnd},
      {"no match, tolerance 0", &frame, &absent, 0, 100, std::nullopt},
      {"match near the end, tolerance 16, 95 %", &frame, &loose, 16, 95, nearEnd},
      {"no match, tolerance 16, 95 %", &frame, &absentLoose, 16, 95, std::nullopt},
      // Not goals: how the search fares on content with large flat areas.
      {"screen-like, icon near the end, tol. 0", &screen, &icon, 0, 100, nearEnd},
      {"screen-like, no such icon, tol. 0", &screen, &otherIcon, 0, 100, std::nullopt},
      {"screen-like, icon near the end, 16, 95 %", &screen, &looseIcon, 16, 95, nearEnd},
  };
  struct Way {
    const char* name;
    MatchMethod method;
  };
  const Way ways[] = {{"FindImage", MatchMethod::Auto}, {"scan", MatchMethod::Scan}, {"vote", MatchMethod::Vote}};

  constexpr int kRuns = 15;
  std::printf("FindImage, %dx%d frame of noise, %dx%d needle, %d runs, one thread; processor time of the thread and\n"
              "wall time (the machine is shared: the processor time is the figure to quote)\n", kW, kH, kN, kN, kRuns);
  std::printf("| %-40s | %-9s | %-22s | %-22s |\n", "case", "way", "cpu ms median / worst", "wall ms median / worst");
  bool right = true;
  for (const Scenario& sc : scenarios) {
    for (const Way& way : ways) {
      std::vector<double> cpu, wall;
      for (int i = 0; i < kRuns; ++i) {
        const double cpuStart = CpuMs();
        const auto start = Clock::now();
        const auto found = FindImageBy(*sc.frame, *sc.needle, sc.tolerance, sc.share, way.method);
        wall.push_back(MsSince(start));
        cpu.push_back(CpuMs() - cpuStart);
        if (found != sc.expected) {
          std::printf("WRONG ANSWER: %s by %s\n", sc.name, way.name);
          right = false;
          break;
        }
      }
      const Stats c = Of(cpu), w = Of(wall);
      std::printf("| %-40s | %-9s | %9.2f / %9.2f | %9.2f / %9.2f |\n", sc.name, way.name, c.median, c.worst, w.median,
                  w.worst);
      if (way.method == MatchMethod::Auto && sc.frame == &frame)
        std::printf("FIGURE|vision|FindImage 1920x1080 / 48x48, %s: cpu median / worst|%.1f / %.1f|ms|median <= 10\n",
                    sc.name, c.median, c.worst);
    }
  }
  return right ? 0 : 1;
}
