// The integer rows of ellipses and wedges against the floating-point rows they replace:
// every row of every pair of radii up to 200 (circles, ellipses and their fills), the
// wedge rows of those radii (arcs, sectors, pie slices), every pair of angles for one
// ellipse, and windows of rows of radii up to the interface's limits. A sanitizer build,
// many times slower, compares every fourth pair and angle.
#include "graphics/conic_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "conic_reference.h"
#include "graphics/line_trace.h"

namespace qdv::test {
namespace {

using raster::EllipseRowsOf;
using raster::WedgeRows;
using Runs = std::vector<std::pair<int64_t, int64_t>>;

constexpr int kMaxRadius = 200;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSample = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSample = 4;
#else
constexpr int kSample = 1;
#endif
#else
constexpr int kSample = 1;
#endif

// Appends a run, merged with the previous one when they touch.
void Add(Runs& runs, int64_t lo, int64_t hi) {
  if (!runs.empty() && lo <= runs.back().second + 1) {
    runs.back().second = std::max(runs.back().second, hi);
    return;
  }
  runs.emplace_back(lo, hi);
}

Runs Reference(const RefWedgeTest& w, int64_t dy, int64_t a, int64_t b, bool centre_in) {
  Runs runs;
  RefWedgeRuns(w, dy, a, b, centre_in, [&](int64_t lo, int64_t hi) { Add(runs, lo, hi); });
  return runs;
}

Runs Integer(const raster::WedgeRow& row, int64_t a, int64_t b) {
  Runs runs;
  raster::ForEachRun(row, a, b, [&](int64_t lo, int64_t hi) { Add(runs, lo, hi); });
  return runs;
}

// The parts of a row the drawing asks for: the whole row (fills) and the outline's runs
// (arcs), each with and without the centre.
struct RowParts {
  int64_t inner, outer;
};

// Compares the wedge rows of one ellipse and range, rows in the drawing's order (each
// distance below the centre, then above); returns the number of differing rows.
int CompareWedge(int64_t rx, int64_t ry, const ArcRange& range, const std::vector<RowParts>& rows,
                 bool outline_parts = true) {
  const RefWedgeTest reference(rx, ry, range);
  WedgeRows wedge(rx, ry, range);
  int bad = 0;
  for (int64_t a = 0; a < static_cast<int64_t>(rows.size()); ++a) {
    const auto [inner, outer] = rows[a];
    for (int64_t dy : {a, -a}) {
      if (a == 0 && dy < 0) continue;
      for (bool centre_in : {false, true}) {
        const raster::WedgeRow row = wedge.Row(dy, centre_in);
        bool same = Integer(row, -outer, outer) == Reference(reference, dy, -outer, outer, centre_in);
        if (outline_parts && inner > 0) {
          same = same && Integer(row, -outer, -inner) == Reference(reference, dy, -outer, -inner, centre_in);
          same = same && Integer(row, inner, outer) == Reference(reference, dy, inner, outer, centre_in);
        }
        if (!same && ++bad <= 3)
          ADD_FAILURE() << "rx " << rx << " ry " << ry << " range " << range.start << ".." << range.end << " dy " << dy
                        << (centre_in ? " with" : " without") << " the centre";
      }
    }
  }
  return bad;
}

std::vector<RowParts> ReferenceRows(int64_t rx, int64_t ry) {
  RefOutlineRows rows(rx, ry);
  std::vector<RowParts> out;
  for (int64_t a = 0; a <= ry; ++a) {
    RowParts p{};
    rows.At(a, p.inner, p.outer);
    out.push_back(p);
  }
  return out;
}

template <class Wide>
int CompareRows(int64_t rx, int64_t ry, const std::vector<RowParts>& expected) {
  EllipseRowsOf<Wide> rows(rx, ry);
  int bad = 0;
  for (int64_t a = 0; a <= ry; ++a) {
    RowParts p{};
    rows.At(a, p.inner, p.outer);
    if ((p.inner != expected[a].inner || p.outer != expected[a].outer) && ++bad <= 3)
      ADD_FAILURE() << "rx " << rx << " ry " << ry << " row " << a << ": " << p.inner << ".." << p.outer
                    << ", expected " << expected[a].inner << ".." << expected[a].outer;
  }
  return bad;
}

TEST(ConicRows, EveryRowOfEveryEllipseUpTo200IsTheFloatingPointRow) {
  int bad = 0;
  for (int64_t rx = 0; rx <= kMaxRadius; ++rx)
    for (int64_t ry = 0; ry <= kMaxRadius; ++ry) {
      const std::vector<RowParts> expected = ReferenceRows(rx, ry);
      bad += CompareRows<int64_t>(rx, ry, expected);
      if ((rx + ry) % 7 == 0) bad += CompareRows<__int128>(rx, ry, expected);  // the wide path too
    }
  EXPECT_EQ(bad, 0);
}

// Two ranges per pair of radii, so that every start and end angle meets many radii: one
// spread over all angles, one starting at a multiple of 45 degrees (rays through pixels).
TEST(ConicRows, EveryWedgeRowOfEveryEllipseUpTo200IsTheFloatingPointRow) {
  int bad = 0;
  for (int64_t rx = 0; rx <= kMaxRadius; ++rx)
    for (int64_t ry = 0; ry <= kMaxRadius; ++ry) {
      const int64_t i = rx * (kMaxRadius + 1) + ry;
      if (i % kSample != 0) continue;
      const std::vector<RowParts> rows = ReferenceRows(rx, ry);
      const uint16_t ranges[2][2] = {{static_cast<uint16_t>(i * 37 % 361), static_cast<uint16_t>((i * 101 + 45) % 361)},
                                     {static_cast<uint16_t>(45 * (i % 9)), static_cast<uint16_t>(i * 7 % 361)}};
      for (const auto& r : ranges) {
        const ArcRange range = raster::MakeArcRange(r[0], r[1]);
        if (range.full || range.point) continue;
        bad += CompareWedge(rx, ry, range, rows);
      }
    }
  EXPECT_EQ(bad, 0);
}

TEST(ConicRows, EveryRangeOfOneEllipseIsTheFloatingPointRange) {
  int bad = 0;
  const std::vector<RowParts> rows = ReferenceRows(20, 16);
  for (uint16_t start = 0; start <= 360; start = static_cast<uint16_t>(start + kSample))
    for (uint16_t end = 0; end <= 360; ++end) {
      const ArcRange range = raster::MakeArcRange(start, end);
      if (!range.full && !range.point) bad += CompareWedge(20, 16, range, rows, false);
    }
  EXPECT_EQ(bad, 0);
}

// The sweep of a wedge's halves (each half's shape found once, crossings stepped row by
// row) against Row, row by row, within the rows' outlines: every pair of radii up to 100
// with ranges that put the rays on row crossings (multiples of 45 degrees), on the axes
// (0, 90, 180, 270, 360), through 0 degrees (start > end) and anywhere; and every range of
// one ellipse.
int CompareSweep(int64_t rx, int64_t ry, const ArcRange& range) {
  EllipseRowsOf<int64_t> rows(rx, ry);
  std::vector<int64_t> outer(static_cast<size_t>(ry) + 1);
  for (int64_t a = 0, inner = 0; a <= ry; ++a) rows.At(a, inner, outer[static_cast<size_t>(a)]);
  std::vector<Runs> swept(2 * static_cast<size_t>(ry) + 1);  // row dy at ry + dy
  WedgeRows wedge(rx, ry, range);
  const raster::WedgeSweep sweep(wedge);
  auto outer_of = [&](int64_t a) { return outer[static_cast<size_t>(a)]; };
  std::vector<std::vector<int16_t>> bounds;
  sweep.Rows(
      ry, outer_of,
      [&](const raster::WedgeSweep::Ray& ray, bool up) {
        bounds.emplace_back(static_cast<size_t>(ry) + 1);
        sweep.Bounds(ray, up, ry, outer_of, bounds.back().data());
        return bounds.back().data();
      },
      [&](int64_t, int64_t dy, int64_t lo, int64_t hi) { swept[static_cast<size_t>(ry + dy)].emplace_back(lo, hi); });
  int bad = 0;
  for (int64_t dy = -ry; dy <= ry; ++dy) {
    if (dy == 0) continue;
    const int64_t o = outer[static_cast<size_t>(dy < 0 ? -dy : dy)];
    if (swept[static_cast<size_t>(ry + dy)] != Integer(wedge.Row(dy, false), -o, o) && ++bad <= 3)
      ADD_FAILURE() << "rx " << rx << " ry " << ry << " range " << range.start << ".." << range.end << " dy " << dy;
  }
  return bad;
}

TEST(ConicRows, TheSweptHalvesOfAWedgeAreItsRows) {
  int bad = 0;
  const uint16_t on_crossings[][2] = {{0, 45},   {45, 90},  {135, 315}, {315, 45},  {225, 135},
                                      {0, 90},   {90, 180}, {180, 270}, {270, 360}, {0, 270},
                                      {270, 90}, {90, 0},   {180, 0},   {360, 180}, {30, 300}};
  for (int64_t rx = 0; rx <= 100; ++rx)
    for (int64_t ry = 0; ry <= 100; ++ry) {
      const int64_t i = rx * 101 + ry;
      if (i % kSample != 0) continue;
      for (const auto& r : on_crossings) bad += CompareSweep(rx, ry, raster::MakeArcRange(r[0], r[1]));
      const uint16_t start = static_cast<uint16_t>(i * 37 % 361), end = static_cast<uint16_t>((i * 101 + 7) % 361);
      const ArcRange range = raster::MakeArcRange(start, end);
      if (!range.full && !range.point) bad += CompareSweep(rx, ry, range);
    }
  for (uint16_t start = 0; start <= 360; start = static_cast<uint16_t>(start + kSample))
    for (uint16_t end = 0; end <= 360; ++end) {
      const ArcRange range = raster::MakeArcRange(start, end);
      if (!range.full && !range.point) bad += CompareSweep(23, 17, range);
    }
  EXPECT_EQ(bad, 0);
}

// Radii up to the interface's limits (a pie slice's vertical radius reaches 65535 * 65535
// under an extreme aspect ratio): windows of rows anywhere in the ellipse, entered in the
// middle, with ranges of any angles.
TEST(ConicRows, WindowsOfRowsOfHugeEllipsesAreTheFloatingPointRows) {
  std::mt19937_64 rng(19);
  int bad = 0;
  for (int n = 0; n < 3000; ++n) {
    const int64_t rx = static_cast<int64_t>(rng() % 65536);
    const int64_t ry = n % 3 == 0 ? static_cast<int64_t>(rng() % 65536) * static_cast<int64_t>(rng() % 65536)
                                  : static_cast<int64_t>(rng() % 65536);
    const int64_t first = ry > 0 ? static_cast<int64_t>(rng() % static_cast<uint64_t>(ry + 1)) : 0;
    const int64_t last = std::min(ry, first + 40);
    RefOutlineRows reference(rx, ry);
    const ArcRange range = raster::MakeArcRange(static_cast<uint16_t>(rng() % 361), static_cast<uint16_t>(rng() % 361));
    const RefWedgeTest ref_in_range(rx, ry, range);
    WedgeRows wedge(rx, ry, range);
    auto check = [&](auto rows) {
      for (int64_t a = first; a <= last; ++a) {
        RowParts want{}, got{};
        reference.At(a, want.inner, want.outer);
        rows.At(a, got.inner, got.outer);
        if ((want.inner != got.inner || want.outer != got.outer) && ++bad <= 3)
          ADD_FAILURE() << "rx " << rx << " ry " << ry << " row " << a;
        if (range.full || range.point) continue;
        // The part of the row a screen can show, anywhere along it.
        const int64_t lo = want.outer > 400
                               ? -want.outer + static_cast<int64_t>(rng() % static_cast<uint64_t>(2 * want.outer - 400))
                               : -want.outer;
        const int64_t hi = std::min(want.outer, lo + 400);
        for (int64_t dy : {a, -a}) {
          if (Integer(wedge.Row(dy, false), lo, hi) != Reference(ref_in_range, dy, lo, hi, false) && ++bad <= 3)
            ADD_FAILURE() << "rx " << rx << " ry " << ry << " range " << range.start << ".." << range.end << " dy "
                          << dy << " x " << lo << ".." << hi;
        }
      }
    };
    if (rx <= raster::kNarrowRadius && ry <= raster::kNarrowRadius) check(EllipseRowsOf<int64_t>(rx, ry));
    else check(EllipseRowsOf<__int128>(rx, ry));
  }
  EXPECT_EQ(bad, 0);
}

// A wedge's kept radius steps against the line the stroker draws inside the clip, for every
// end point up to 40 pixels away and some of the longest, in two widths: each end asked in
// both widths in turn, twice, so that most calls find their slot holding another radius or
// width and the second pass finds its own.
TEST(ConicRows, KeptRadiusStepsAreTheLinesPixels) {
  std::vector<std::pair<int64_t, int64_t>> ends;
  for (int64_t dy = -40; dy <= 40; ++dy)
    for (int64_t dx = -40; dx <= 40; ++dx) ends.emplace_back(dx, dy);
  for (int64_t k : {-511, -300, 511}) ends.insert(ends.end(), {{k, 7}, {5, k}, {k, k}, {k, -k / 2}});
  int bad = 0;
  const int64_t cx = 520, cy = 520;
  std::vector<uint8_t> line(static_cast<size_t>(1280 * 1041));
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [dx, dy] : ends)
      for (int64_t width : {1100, 1280}) {
        // The line's pixels are 1; each step must find a 1 and leave a 2 (none twice), and
        // the steps as many as the line's pixels.
        const uint64_t count = raster::InsideLine<false>(line.data(), width, cx, cy, cx + dx, cy + dy, 1);
        const raster::RadiusSteps& steps = raster::RadiusStepsOf(dx, dy, width);
        bool same = static_cast<uint64_t>(steps.count) == count;
        for (int64_t i = 0; i < steps.count; ++i) {
          uint8_t& pixel = line[static_cast<size_t>(cy * width + cx + steps.offsets[i])];
          same = same && pixel == 1;
          pixel = 2;
        }
        if (!same && ++bad <= 3) ADD_FAILURE() << "end " << dx << "," << dy << " width " << width << " pass " << pass;
        std::fill(line.begin(), line.end(), 0);
      }
  EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace qdv::test
