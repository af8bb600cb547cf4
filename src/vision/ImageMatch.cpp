#include "vision/ImageMatch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xs {
namespace {

// One search: the frame, the needle, the rule, and how many of the needle's pixels a place may
// miss and still count.
struct Search {
  const Image& frame;
  const Image& needle;
  int tolerance;
  size_t allowed;
  int places_x, places_y;  // top left corners that fit: 0 .. places_x - 1, 0 .. places_y - 1

  const Rgb* FrameAt(int x, int y) const {
    return &frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)];
  }
  const Rgb* NeedleRow(int y) const { return &needle.pixels[static_cast<size_t>(y) * static_cast<size_t>(needle.width)]; }
};

#if defined(__SSE2__)
// Per pixel of four: the byte differences over the tolerance, the unused top byte left out (a
// frame may carry anything there, and ColorWithin ignores it). Zero where the pixel is within.
inline __m128i Over(__m128i a, __m128i b, __m128i tolerance) {
  const __m128i d = _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
  return _mm_and_si128(_mm_subs_epu8(d, tolerance), _mm_set1_epi32(0x00FFFFFF));
}
// A bit per pixel of four that is within.
inline unsigned WithinMask(__m128i a, __m128i b, __m128i tolerance) {
  return static_cast<unsigned>(
      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(Over(a, b, tolerance), _mm_setzero_si128()))));
}
#endif

// Misses of a row of the needle against the frame.
size_t RowMisses(const Rgb* frame, const Rgb* needle, int count, int tolerance) {
  size_t within = 0;
  int i = 0;
#if defined(__SSE2__)
  // Four running counts of pixels within (each compare gives -1 per pixel within), added up at the
  // end of the row.
  const __m128i t = _mm_set1_epi8(static_cast<char>(tolerance));
  __m128i counts = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(needle + i));
    counts = _mm_sub_epi32(counts, _mm_cmpeq_epi32(Over(a, b, t), _mm_setzero_si128()));
  }
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
  within = static_cast<size_t>(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
#endif
  for (; i < count; ++i) within += ColorWithin(frame[i], needle[i], tolerance) ? 1 : 0;
  return static_cast<size_t>(count) - within;
}

// The whole needle at (x, y), row by row, given up once a row brings one miss too many.
bool FitsAt(const Search& s, int x, int y) {
  size_t misses = 0;
  for (int ny = 0; ny < s.needle.height; ++ny) {
    misses += RowMisses(s.FrameAt(x, y + ny), s.NeedleRow(ny), s.needle.width, s.tolerance);
    if (misses > s.allowed) return false;
  }
  return true;
}

struct Sample {
  ptrdiff_t offset;  // from the place's top left corner in the frame
  Rgb colour;
  size_t index;  // in the needle
};

// Up to 16 needle pixels spread over it on a 4×4 grid, the centre-most first; pixels of the same
// colour as one already taken are skipped (a flat border would tell nothing new).
std::vector<Sample> SamplesOf(const Search& s) {
  std::vector<Sample> samples;
  const int w = s.needle.width, h = s.needle.height;
  static constexpr int kOrder[4] = {1, 2, 0, 3};
  for (int gy : kOrder) {
    for (int gx : kOrder) {
      const int x = (2 * gx + 1) * w / 8, y = (2 * gy + 1) * h / 8;
      const Rgb c = s.needle.At(x, y);
      if (std::any_of(samples.begin(), samples.end(), [c](const Sample& t) { return t.colour == c; })) continue;
      samples.push_back({static_cast<ptrdiff_t>(y) * s.frame.width + x, c, static_cast<size_t>(y * w + x)});
    }
  }
  return samples;
}

// Every place in reading order. With no miss allowed, the first sample is looked for four places
// at a time along the row, and only where it is found do the others and the whole needle follow.
std::optional<MatchPoint> Scan(const Search& s) {
  const std::vector<Sample> samples = SamplesOf(s);
  const bool useSamples = s.allowed < samples.size();
  auto samplesFit = [&](const Rgb* at) {
    size_t misses = 0;
    for (const Sample& p : samples)
      if (!ColorWithin(at[p.offset], p.colour, s.tolerance) && ++misses > s.allowed) return false;
    return true;
  };
  for (int y = 0; y < s.places_y; ++y) {
    const Rgb* row = s.FrameAt(0, y);
    int x = 0;
#if defined(__SSE2__)
    if (s.allowed == 0) {
      const __m128i t = _mm_set1_epi8(static_cast<char>(s.tolerance));
      const __m128i first = _mm_set1_epi32(static_cast<int>(samples.front().colour));
      const Rgb* probe = row + samples.front().offset;
      for (; x + 4 <= s.places_x; x += 4) {
        unsigned hits = WithinMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(probe + x)), first, t);
        while (hits != 0) {
          const int at = x + std::countr_zero(hits);
          hits &= hits - 1;
          if (samplesFit(row + at) && FitsAt(s, at, y)) return MatchPoint{at, y};
        }
      }
    }
#endif
    for (; x < s.places_x; ++x)
      if ((!useSamples || samplesFit(row + x)) && FitsAt(s, x, y)) return MatchPoint{x, y};
  }
  return std::nullopt;
}

// Colour cells: 8 values per channel, 32 × 32 × 32 cells. Smaller cells follow a tolerance's box
// more closely (fewer comparisons that fail), at the price of a larger table.
constexpr int kCellBits = 3;
constexpr int kCellsPerChannel = 256 >> kCellBits;
constexpr int kChannelBits = 8 - kCellBits;
constexpr size_t kCells = static_cast<size_t>(kCellsPerChannel) * kCellsPerChannel * kCellsPerChannel;
constexpr size_t CellIndex(int r, int g, int b) {
  return static_cast<size_t>(r << (2 * kChannelBits) | g << kChannelBits | b);
}
inline size_t CellOf(Rgb c) {
  constexpr Rgb kMask = (1u << kChannelBits) - 1;
  return static_cast<size_t>(((c >> (16 + kCellBits)) & kMask) << (2 * kChannelBits) |
                             ((c >> (8 + kCellBits)) & kMask) << kChannelBits | ((c >> kCellBits) & kMask));
}

// How many frame pixels fall in each box of cells, from a summed-volume table of the frame's cells.
class CellCounts {
 public:
  explicit CellCounts(const Image& frame) : sums_(kSide * kSide * kSide, 0) {
    // One pixel in 16 is enough to tell which colours are rare.
    std::vector<uint32_t> count(kCells, 0);
    for (size_t i = 0; i < frame.pixels.size(); i += 16) ++count[CellOf(frame.pixels[i])];
    for (int r = 0; r < kCellsPerChannel; ++r)
      for (int g = 0; g < kCellsPerChannel; ++g)
        for (int b = 0; b < kCellsPerChannel; ++b)
          Sum(r + 1, g + 1, b + 1) = 16.0 * count[CellIndex(r, g, b)] + Sum(r, g + 1, b + 1) +
                                     Sum(r + 1, g, b + 1) + Sum(r + 1, g + 1, b) - Sum(r, g, b + 1) - Sum(r, g + 1, b) -
                                     Sum(r + 1, g, b) + Sum(r, g, b);
  }
  // Frame pixels in cells lo..hi (inclusive) of each channel.
  double Box(const std::array<int, 3>& lo, const std::array<int, 3>& hi) const {
    const int r0 = lo[0], g0 = lo[1], b0 = lo[2], r1 = hi[0] + 1, g1 = hi[1] + 1, b1 = hi[2] + 1;
    return Sum(r1, g1, b1) - Sum(r0, g1, b1) - Sum(r1, g0, b1) - Sum(r1, g1, b0) + Sum(r0, g0, b1) +
           Sum(r0, g1, b0) + Sum(r1, g0, b0) - Sum(r0, g0, b0);
  }

 private:
  static constexpr int kSide = kCellsPerChannel + 1;
  double& Sum(int r, int g, int b) { return sums_[static_cast<size_t>((r * kSide + g) * kSide + b)]; }
  double Sum(int r, int g, int b) const { return sums_[static_cast<size_t>((r * kSide + g) * kSide + b)]; }
  std::vector<double> sums_;
};

// The cells a needle pixel's tolerance reaches, per channel.
struct Reach {
  std::array<int, 3> lo, hi;
  size_t Cells() const {
    return static_cast<size_t>(hi[0] - lo[0] + 1) * static_cast<size_t>(hi[1] - lo[1] + 1) *
           static_cast<size_t>(hi[2] - lo[2] + 1);
  }
};
Reach ReachOf(Rgb c, int tolerance) {
  Reach r{};
  const int v[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
  for (int k = 0; k < 3; ++k) {
    r.lo[static_cast<size_t>(k)] = std::max(0, v[k] - tolerance) >> kCellBits;
    r.hi[static_cast<size_t>(k)] = std::min(255, v[k] + tolerance) >> kCellBits;
  }
  return r;
}

// The plan for a vote: which needle pixels vote, and what Vote and Scan are expected to cost (in
// pixel comparisons, roughly), so that Auto can choose.
struct VotePlan {
  std::vector<int> voters;  // needle pixel indices
  size_t needed = 0;        // counts a place needs before it is checked in full
  double voteCost = 0, scanCost = 0;
};

// Extra voters beyond the misses allowed: a place needs this many counts before it is checked in
// full, so places that match a few voters by chance are not.
constexpr size_t kMargin = 8;

VotePlan PlanVote(const Search& s) {
  VotePlan plan;
  const size_t total = s.needle.pixels.size();
  const double framePixels = static_cast<double>(s.frame.pixels.size());
  const double places = static_cast<double>(s.places_x) * static_cast<double>(s.places_y);
  const CellCounts counts(s.frame);
  std::vector<double> reached(total);
  std::vector<size_t> cells(total);
  double meanShare = 0;
  for (size_t i = 0; i < total; ++i) {
    const Reach r = ReachOf(s.needle.pixels[i], s.tolerance);
    reached[i] = counts.Box(r.lo, r.hi);
    cells[i] = r.Cells();
    meanShare += reached[i] / framePixels / static_cast<double>(total);
  }

  // Scan: each place is tried until one miss too many (the chance of a miss per pixel is about
  // 1 - meanShare), whole rows at a time, four pixels per comparison; with no miss allowed the
  // first sample is looked for along the row, and only where it is found is there more to do.
  const double missChance = std::max(1.0 - meanShare, 1.0 / static_cast<double>(total));
  const double tried = std::min(static_cast<double>(total), static_cast<double>(s.allowed + 1) / missChance);
  const double rows = std::ceil(tried / static_cast<double>(s.needle.width));
  const double probeShare = reached[SamplesOf(s).front().index] / framePixels;
  plan.scanCost = s.allowed == 0 ? places * (0.3 + probeShare * 16) : places * (1 + rows * s.needle.width / 4.0);

  plan.voters.resize(std::min(total, s.allowed + kMargin));
  plan.needed = plan.voters.size() - s.allowed;
  if (plan.voters.size() > UINT16_MAX) return plan;
  std::vector<int> order(total);
  std::iota(order.begin(), order.end(), 0);
  const auto rarer = [&](int a, int b) {
    const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
    return reached[ia] != reached[ib] ? reached[ia] < reached[ib] : a < b;
  };
  std::partial_sort(order.begin(), order.begin() + static_cast<ptrdiff_t>(plan.voters.size()), order.end(), rarer);
  std::copy_n(order.begin(), plan.voters.size(), plan.voters.begin());

  // Vote: one pass over the frame, a comparison for each voter whose cells a frame pixel is in,
  // the cell lists built first and the counts read in reading order after.
  plan.voteCost = framePixels * 2 + places / 4;
  for (int v : plan.voters) plan.voteCost += reached[static_cast<size_t>(v)] + static_cast<double>(cells[static_cast<size_t>(v)]);
  return plan;
}

// Count is the type of a place's count: a byte while there are at most 255 voters.
template <class Count>
std::optional<MatchPoint> Vote(const Search& s, const VotePlan& plan) {
  // The counts cover every place a frame pixel can point at, also those left of, above, right of
  // or below the frame (needle - 1 more on each side), so that a vote needs no test of where it
  // lands; only the places that fit are read afterwards.
  const size_t stride = static_cast<size_t>(s.frame.width + s.needle.width - 1);
  const size_t rows = static_cast<size_t>(s.frame.height + s.needle.height - 1);
  struct Voter {
    uint32_t offset;  // back from the frame pixel's own slot to the slot of the place it votes for
    Rgb colour;
  };
  // The voters reachable from each colour cell, as one list per cell (offsets into one array).
  std::vector<uint32_t> start(kCells + 1, 0);
  std::vector<Reach> reach;
  reach.reserve(plan.voters.size());
  for (int v : plan.voters) {
    reach.push_back(ReachOf(s.needle.pixels[static_cast<size_t>(v)], s.tolerance));
    const Reach& r = reach.back();
    for (int cr = r.lo[0]; cr <= r.hi[0]; ++cr)
      for (int cg = r.lo[1]; cg <= r.hi[1]; ++cg)
        for (int cb = r.lo[2]; cb <= r.hi[2]; ++cb) ++start[CellIndex(cr, cg, cb) + 1];
  }
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<Voter> lists(start.back());
  std::vector<uint32_t> fill(start.begin(), start.end() - 1);
  for (size_t k = 0; k < plan.voters.size(); ++k) {
    const size_t v = static_cast<size_t>(plan.voters[k]), w = static_cast<size_t>(s.needle.width);
    const Voter voter{static_cast<uint32_t>((v / w) * stride + v % w), s.needle.pixels[v]};
    const Reach& r = reach[k];
    for (int cr = r.lo[0]; cr <= r.hi[0]; ++cr)
      for (int cg = r.lo[1]; cg <= r.hi[1]; ++cg)
        for (int cb = r.lo[2]; cb <= r.hi[2]; ++cb) lists[fill[CellIndex(cr, cg, cb)]++] = voter;
  }

  std::vector<Count> votes(stride * rows, 0);
  // A channel is within the tolerance when its difference plus the tolerance lies in
  // 0 .. 2 × tolerance (unsigned): no branch the processor could mispredict on noise.
  const unsigned t = static_cast<unsigned>(s.tolerance), twice = 2 * t;
  // Each cell's list as one (begin, end) pair: one load per frame pixel.
  struct Span {
    uint32_t begin, end;
  };
  std::vector<Span> spans(kCells);
  for (size_t cell = 0; cell < kCells; ++cell) spans[cell] = {start[cell], start[cell + 1]};
  const Span* cellSpans = spans.data();
  const Voter* voters = lists.data();
  for (int y = 0; y < s.frame.height; ++y) {
    const Rgb* row = s.FrameAt(0, y);
    Count* slot = votes.data() + (static_cast<size_t>(y + s.needle.height - 1) * stride + static_cast<size_t>(s.needle.width - 1));
    for (int x = 0; x < s.frame.width; ++x, ++slot) {
      const Rgb f = row[x];
      const Span span = cellSpans[CellOf(f)];
      for (uint32_t e = span.begin; e < span.end; ++e) {
        const Voter& v = voters[e];
        slot[-static_cast<ptrdiff_t>(v.offset)] +=
            static_cast<Count>((static_cast<unsigned>(RedOf(f) - RedOf(v.colour)) + t <= twice) &
                               (static_cast<unsigned>(GreenOf(f) - GreenOf(v.colour)) + t <= twice) &
                               (static_cast<unsigned>(BlueOf(f) - BlueOf(v.colour)) + t <= twice));
      }
    }
  }
  for (int y = 0; y < s.places_y; ++y) {
    const Count* counts = votes.data() + (static_cast<size_t>(y + s.needle.height - 1) * stride + static_cast<size_t>(s.needle.width - 1));
    int x = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(Count) == 1) {
      // Sixteen byte counts at a time: a count is high enough where max(count, needed) is the count.
      const __m128i needed = _mm_set1_epi8(static_cast<char>(plan.needed));
      for (; x + 16 <= s.places_x; x += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts + x));
        unsigned enough = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(c, needed), c)));
        while (enough != 0) {
          const int at = x + std::countr_zero(enough);
          enough &= enough - 1;
          if (FitsAt(s, at, y)) return MatchPoint{at, y};
        }
      }
    }
#endif
    for (; x < s.places_x; ++x)
      if (counts[x] >= plan.needed && FitsAt(s, x, y)) return MatchPoint{x, y};
  }
  return std::nullopt;
}

}  // namespace

std::optional<MatchPoint> FindImageBy(const Image& frame, const Image& needle, int tolerance, int minMatchPercent,
                                      MatchMethod method) {
  if (needle.Empty() || frame.Empty() || needle.width > frame.width || needle.height > frame.height)
    return std::nullopt;
  tolerance = std::clamp(tolerance, 0, 255);
  minMatchPercent = std::clamp(minMatchPercent, 0, 100);
  const size_t total = needle.pixels.size();
  // A place is given up as soon as it misses one pixel more than this.
  const size_t allowed = total - (total * static_cast<size_t>(minMatchPercent) + 99) / 100;
  if (allowed >= total) return MatchPoint{0, 0};
  const Search s{frame, needle, tolerance, allowed, frame.width - needle.width + 1, frame.height - needle.height + 1};
  if (method == MatchMethod::Scan) return Scan(s);
  if (method == MatchMethod::Auto && allowed == 0) {
    // The scan looks for one pixel of the needle along each row and goes further only where it is
    // found: when that colour is rare in the frame (one pixel in 16 looked at), nothing beats it,
    // and the plan below would cost more than the scan.
    const Rgb probe = SamplesOf(s).front().colour;
    size_t seen = 0, like = 0;
    for (size_t i = 0; i < frame.pixels.size(); i += 16, ++seen) like += ColorWithin(frame.pixels[i], probe, tolerance) ? 1 : 0;
    if (like * 50 < seen) return Scan(s);
  }
  const VotePlan plan = PlanVote(s);
  // Counts are 16 bits: a needle that would need more voters is scanned.
  if (plan.voters.size() <= UINT16_MAX && (method == MatchMethod::Vote || plan.voteCost < plan.scanCost))
    return plan.voters.size() <= UINT8_MAX ? Vote<uint8_t>(s, plan) : Vote<uint16_t>(s, plan);
  return Scan(s);
}

std::optional<MatchPoint> FindImage(const Image& frame, const Image& needle, int tolerance, int minMatchPercent) {
  return FindImageBy(frame, needle, tolerance, minMatchPercent, MatchMethod::Auto);
}

}  // namespace xs
