// The rows of an ellipse and of its wedges, in integers.
//
// Conventions (see conic.h for what the rows mean):
// - round(W(j / 2)), the rounded half-width at height j / 2, is the largest x >= 0 with
//   x == 0 or (2x - 1)^2 ry^2 + j^2 rx^2 <= 4 rx^2 ry^2 (halves round up): an exact
//   inequality, so no row takes a square root. EllipseRows steps x down from row to row.
// - A wedge's boundary ray at angle d crosses the row dy at x = dy * (-cot d) * rx / ry
//   (in the ellipse's own parameter). The crossing is stepped from row to row in fixed
//   point; a pixel on a ray (possible for the multiples of 45 degrees) belongs to the
//   wedge. A pixel within a hair of a ray, where rounding could decide (only for radii in
//   the thousands), is decided by its angle in floating point.
// DEPENDENCIES: conic.h (ArcRange).
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/conic.h"

namespace qdv::raster {

// Cosine and sine of whole degrees, exact at the multiples of 90.
double CosDeg(int degrees);
double SinDeg(int degrees);

// Outline x offsets [inner, outer] of the rows cy +- a, a = 0 .. ry. `Wide` holds
// 4 rx^2 ry^2 and more (int64_t for radii up to kNarrowRadius, else __int128). Fastest
// when asked for increasing a.
template <class Wide>
class EllipseRowsOf {
 public:
  EllipseRowsOf(int64_t rx, int64_t ry)
      : rx_(rx), ry_(ry), rx2_(Wide(rx) * rx), ry2_(Wide(ry) * ry), limit_(4 * rx2_ * ry2_) {}

  void At(int64_t a, int64_t& inner, int64_t& outer) {
    if (a != next_) below_ = a == 0 ? rx_ : Rounded(2 * a - 1, rx_);
    outer = a == 0 ? rx_ : below_;
    const int64_t above = a == ry_ ? 0 : Rounded(2 * a + 1, outer);
    inner = a == ry_ ? 0 : above + 1;
    // An empty range means round(W(a - 1/2)) == round(W(a + 1/2)): round(W(a)) is the same.
    if (inner > outer) inner = outer;
    below_ = above;
    next_ = a + 1;
  }

 private:
  // round(W(j / 2)), known to be at most `hint`: a few steps down, then bisection.
  int64_t Rounded(int64_t j, int64_t hint) const {
    const Wide room = limit_ - Wide(j) * j * rx2_;
    auto fits = [&](int64_t x) { return x == 0 || Wide(2 * x - 1) * (2 * x - 1) * ry2_ <= room; };
    int64_t x = hint;
    for (int k = 0; k < 4; ++k, --x)
      if (fits(x)) return x;
    int64_t lo = 0, hi = x;  // fits(0)
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo + 1) / 2;
      if (fits(mid)) lo = mid; else hi = mid - 1;
    }
    return lo;
  }

  int64_t rx_, ry_;
  Wide rx2_, ry2_, limit_;
  int64_t next_ = -1, below_ = 0;
};

// Radii up to this fit every product of EllipseRowsOf<int64_t> (below 2^60).
constexpr int64_t kNarrowRadius = int64_t{1} << 14;

// Calls row(y, inner, outer) for every row of the ellipse within [y_lo, y_hi], visiting
// only the distances from the centre that reach those rows: for each distance a, the row
// below the centre first, then the one above.
template <class Rows, class Row>
void ForEachRowOf(int64_t cy, int64_t rx, int64_t ry, int64_t y_lo, int64_t y_hi, Row&& row) {
  const int64_t low_first = std::max<int64_t>(0, y_lo - cy), low_last = std::min(ry, y_hi - cy);
  const int64_t up_first = std::max<int64_t>(0, cy - y_hi), up_last = std::min(ry, cy - y_lo);
  int64_t first = INT64_MAX, last = -1;
  if (low_first <= low_last) first = low_first, last = low_last;
  if (up_first <= up_last) first = std::min(first, up_first), last = std::max(last, up_last);
  Rows rows(rx, ry);
  for (int64_t a = first; a <= last; ++a) {
    int64_t inner = 0, outer = 0;
    rows.At(a, inner, outer);
    if (a >= low_first && a <= low_last) row(cy + a, inner, outer);
    if (a > 0 && a >= up_first && a <= up_last) row(cy - a, inner, outer);
  }
}

template <class Row>
void ForEachRow(int64_t cy, int64_t rx, int64_t ry, int64_t y_lo, int64_t y_hi, Row&& row) {
  if (rx <= kNarrowRadius && ry <= kNarrowRadius)
    ForEachRowOf<EllipseRowsOf<int64_t>>(cy, rx, ry, y_lo, y_hi, row);
  else
    ForEachRowOf<EllipseRowsOf<__int128>>(cy, rx, ry, y_lo, y_hi, row);
}

// The offsets of one row that lie in a wedge: at most two runs, in increasing order, apart
// by at least one pixel.
struct WedgeRow {
  int64_t lo[2] = {0, 0}, hi[2] = {-1, -1};
  int count = 0;
};

// Which offsets of each row lie in the range of a wedge or arc (not full, not a point):
// the offsets whose parametric angle is in the range. Rows are fastest when asked for
// increasing |dy|, as ForEachRow does.
class WedgeRows {
 public:
  WedgeRows(int64_t rx, int64_t ry, const ArcRange& range);

  // Row dy (down from the centre); on the centre row the centre pixel is in when
  // `centre_in`, else when the angle 0 is.
  WedgeRow Row(int64_t dy, bool centre_in);

 private:
  // One boundary ray: which offsets of a row are on the range's side of it (a pixel on
  // the ray counts as on that side).
  struct Ray {
    int degrees = 0;
    bool start = true;       // the range's start (the side above it) or end (below it)
    bool threshold = false;  // crosses the rows of one half (0 < d < 180 or 180 < d < 360)
    bool upper = false;      // that half: the rows above the centre
    bool all_upper = false, all_lower = false;  // the side on the rows of each half, when not crossed
    // The crossing at distance a from the centre row is a * num / den = q + rem / den.
    int64_t num = 0, den = 1, step_q = 0, step_rem = 0, margin = 0;
    int64_t a = -1, q = 0, rem = 0;
    double c = 1, s = 0;  // the ray's direction, for a pixel within a hair of it
  };
  void MakeRay(Ray& r, int degrees, bool start) const;
  // The offsets on the ray's side in row dy (not 0): (-inf, t] when `up_to`, else [t, inf).
  void Side(Ray& r, int64_t dy, bool& up_to, int64_t& t);
  // The floating-point decision for a pixel within a hair of the ray.
  bool FloatSide(const Ray& r, int64_t dx, int64_t dy) const;

  ArcRange range_;
  int64_t rx_, ry_, ru_, rv_;
  bool wraps_;  // start > end: the range runs through 0 degrees
  Ray start_, end_;
  bool in0_, in180_;  // the centre row's sides
};

// Calls run(xa, xb) for the parts of `row` within [a, b].
template <class Run>
void ForEachRun(const WedgeRow& row, int64_t a, int64_t b, Run&& run) {
  for (int k = 0; k < row.count; ++k) {
    const int64_t lo = std::max(row.lo[k], a), hi = std::min(row.hi[k], b);
    if (lo <= hi) run(lo, hi);
  }
}

}  // namespace qdv::raster
