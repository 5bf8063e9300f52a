// The rows of an ellipse and of its wedges, in integers.
//
// Conventions (see conic.h for what the rows mean):
// - round(W(j / 2)), the rounded half-width at height j / 2, is the largest x >= 0 with
//   x == 0 or (2x - 1)^2 ry^2 + j^2 rx^2 <= 4 rx^2 ry^2 (halves round up): an exact
//   inequality, so no row takes a square root. EllipseRowsOf steps x down from row to row.
// - A wedge's boundary ray at angle d crosses the row dy at x = dy * (-cot d) * rx / ry
//   (in the ellipse's own parameter). The crossing is stepped from row to row in fixed
//   point; a pixel on a ray (possible for the multiples of 45 degrees) belongs to the
//   wedge. A pixel within a hair of a ray, where rounding could decide (only for radii in
//   the thousands), is decided by its angle in floating point.
// DEPENDENCIES: conic.h (ArcRange).
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "graphics/conic.h"

namespace qdv::raster {

// Cosine and sine of whole degrees, exact at the multiples of 90.
void CosSinDeg(int degrees, double& c, double& s);

// std::llround of x (halves away from 0) for |x| < 2^62, without a library call.
inline int64_t RoundHalfAway(double x) {
  const auto whole = static_cast<int64_t>(x);          // towards 0; x itself from 2^52 on
  const double part = x - static_cast<double>(whole);  // exact
  return whole + (part >= 0.5) - (part <= -0.5);
}

// Outline x offsets [inner, outer] of the rows cy +- a, a = 0 .. ry. `Wide` holds
// 4 rx^2 ry^2 and more (int64_t for radii up to kNarrowRadius, else __int128). Asked for
// increasing a, each row takes a few additions, as the midpoint algorithms do: the slack of
// the inequality is carried from row to row and from x to x - 1.
template <class Wide>
class EllipseRowsOf {
 public:
  EllipseRowsOf(int64_t rx, int64_t ry)
      : rx_(rx), ry_(ry), rx2_(Wide(rx) * rx), ry2_(Wide(ry) * ry), limit_(4 * rx2_ * ry2_) {}

  void At(int64_t a, int64_t& inner, int64_t& outer) {
    if (a == 0) {
      outer = rx_;
      if (ry_ > 0) Seek(1, rx_);
    } else {
      if (a != next_) Seek(2 * a - 1, rx_);
      outer = x_;
      if (a < ry_) Step();
    }
    // An empty range means round(W(a - 1/2)) == round(W(a + 1/2)): round(W(a)) is too.
    inner = a == ry_ ? 0 : std::min(x_ + 1, outer);
    next_ = a + 1;
  }

 private:
  // Sets the state to round(W(j / 2)), known to be at most `hint`, by bisection; returns it.
  int64_t Seek(int64_t j, int64_t hint) {
    const Wide room = limit_ - Wide(j) * j * rx2_;
    auto fits = [&](int64_t x) { return x == 0 || Wide(2 * x - 1) * (2 * x - 1) * ry2_ <= room; };
    int64_t lo = 0, hi = hint;  // fits(0)
    if (fits(hint)) lo = hint;  // most often so from the centre row
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo + 1) / 2;
      if (fits(mid)) lo = mid;
      else hi = mid - 1;
    }
    j_ = j;
    x_ = lo;
    slack_ = room - Wide(2 * lo - 1) * (2 * lo - 1) * ry2_;
    room_step_ = Wide(4 * j + 4) * rx2_;
    x_step_ = Wide(8 * lo - 8) * ry2_;
    return lo;
  }
  // From j to j + 2: the room shrinks by ((j + 2)^2 - j^2) rx^2; x steps down while it
  // does not fit, each step freeing ((2x - 1)^2 - (2x - 3)^2) ry^2. Far steps bisect. The
  // first two steps (most rows take no more) are made without a branch: whether a row takes
  // one follows no pattern a predictor learns.
  void Step() {
    slack_ -= room_step_;
    room_step_ += 8 * rx2_;
    j_ += 2;
    for (int k = 0; k < 2; ++k) {
      const bool down = slack_ < 0 && x_ > 0;
      slack_ += down ? x_step_ : Wide(0);
      x_step_ -= down ? 8 * ry2_ : Wide(0);
      x_ -= down;
    }
    for (int k = 2; k < 8; ++k) {
      if (slack_ >= 0 || x_ == 0) return;
      slack_ += x_step_;
      x_step_ -= 8 * ry2_;
      --x_;
    }
    if (slack_ < 0 && x_ > 0) Seek(j_, x_);
  }

  int64_t rx_, ry_;
  Wide rx2_, ry2_, limit_;
  int64_t next_ = -1;
  // round(W(j_ / 2)) = x_; slack_ = 4 rx^2 ry^2 - j_^2 rx^2 - (2 x_ - 1)^2 ry^2.
  int64_t j_ = 0, x_ = 0;
  Wide slack_ = 0, room_step_ = 0, x_step_ = 0;
};

// Radii up to this fit every product of EllipseRowsOf<int64_t> (below 2^60).
constexpr int64_t kNarrowRadius = int64_t{1} << 14;

// Calls body(kind) with std::type_identity of the EllipseRowsOf that fits the radii, so
// that each drawing has its loops once per kind. The drawing makes its rows object itself:
// a local object stays in registers while the loop writes pixels.
template <class Body>
void WithEllipseRows(int64_t rx, int64_t ry, Body&& body) {
  if (rx <= kNarrowRadius && ry <= kNarrowRadius) {
    body(std::type_identity<EllipseRowsOf<int64_t>>{});
  } else {
    body(std::type_identity<EllipseRowsOf<__int128>>{});
  }
}

// The outline's one or two runs of offsets in a row: -outer..-inner and inner..outer, or
// one run -outer..outer when inner is 0; returns how many.
inline int OutlineRuns(int64_t inner, int64_t outer, int64_t runs[2][2]) {
  if (inner == 0) {
    runs[0][0] = -outer, runs[0][1] = outer;
    return 1;
  }
  runs[0][0] = -outer, runs[0][1] = -inner;
  runs[1][0] = inner, runs[1][1] = outer;
  return 2;
}

// The rows of an ellipse (centre row cy, vertical radius ry) within [y_lo, y_hi]: for each
// distance a from first to last, the row below the centre and the one above, where they
// lie in the range. Only the distances that reach the range are visited.
struct RowRange {
  RowRange(int64_t cy, int64_t ry, int64_t y_lo, int64_t y_hi)
      : cy_(cy),
        low_first_(std::max<int64_t>(0, y_lo - cy)),
        low_last_(std::min(ry, y_hi - cy)),
        up_first_(std::max<int64_t>(1, cy - y_hi)),
        up_last_(std::min(ry, cy - y_lo)) {
    if (low_first_ <= low_last_) first = low_first_, last = low_last_;
    if (up_first_ <= up_last_) first = std::min(first, up_first_), last = std::max(last, up_last_);
  }
  // The rows at distance a, below the centre first; returns how many.
  int Rows(int64_t a, int64_t ys[2]) const {
    int n = 0;
    if (a >= low_first_ && a <= low_last_) ys[n++] = cy_ + a;
    if (a >= up_first_ && a <= up_last_) ys[n++] = cy_ - a;
    return n;
  }
  int64_t first = INT64_MAX, last = -1;

 private:
  int64_t cy_, low_first_, low_last_, up_first_, up_last_;
};

// The offsets of one row that lie in a wedge: at most two runs, in increasing order, apart
// by at least one pixel.
struct WedgeRow {
  int64_t lo[2] = {0, 0}, hi[2] = {-1, -1};
  int count = 0;

  // Appends [lo, hi] (empty when lo > hi) to the right of the runs, merged with the last
  // one when they touch.
  void Append(int64_t from, int64_t to) {
    if (from > to) return;
    if (count > 0 && from <= hi[count - 1] + 1) {
      hi[count - 1] = std::max(hi[count - 1], to);
      return;
    }
    lo[count] = from;
    hi[count] = to;
    ++count;
  }
};

// Beyond every offset, with room to add 1.
constexpr int64_t kBeyondRow = INT64_MAX / 4;

// Which offsets of each row lie in the range of a wedge or arc (not full, not a point):
// the offsets whose parametric angle is in the range. Rows are fastest when asked for
// increasing |dy|, as RowRange gives them.
class WedgeRows {
 public:
  // `crossings` false leaves the rays' crossings to FindCrossing, for a caller that keeps
  // the rows a ray bounds (WedgeSweep::Bounds) between calls; Row needs them.
  WedgeRows(int64_t rx, int64_t ry, const ArcRange& range, bool crossings = true);

  // Row dy (down from the centre); on the centre row the centre pixel is in when
  // `centre_in`, else when the angle 0 is.
  WedgeRow Row(int64_t dy, bool centre_in);

 private:
  // One boundary ray: which offsets of a row are on the range's side of it (a pixel on
  // the ray counts as on that side).
  struct Ray {
    int degrees = 0;
    bool start = true;                          // the range's start (the side above it) or end (below it)
    bool threshold = false;                     // crosses the rows of one half (0 < d < 180 or 180 < d < 360)
    bool upper = false;                         // that half: the rows above the centre
    bool all_upper = false, all_lower = false;  // the side on the rows of each half, when not crossed
    // The crossing at distance a from the centre row is a * num / den = q + rem / den.
    int64_t num = 0, den = 1, step_q = 0, step_rem = 0, margin = 0;
    int64_t a = -1, q = 0, rem = 0;
    double c = 1, s = 0;  // the ray's direction, for a pixel within a hair of it
  };
  friend class WedgeSweep;

 public:
  // Fills in the crossing of a ray that crosses a half's rows (`threshold`).
  void FindCrossing(Ray& r) const;

 private:
  void MakeRay(Ray& r, int degrees, bool start, bool crossing) const;
  // The offsets on the ray's side in row dy (not 0): (-inf, t] when `up_to`, else [t, inf).
  void Side(Ray& r, int64_t dy, bool& up_to, int64_t& t);
  // The floating-point decision for a pixel within a hair of the ray.
  bool FloatSide(const Ray& r, int64_t dx, int64_t dy) const;

  int64_t rx_, ru_, rv_;
  bool wraps_;  // start > end: the range runs through 0 degrees
  Ray start_, end_;
  bool in0_, in180_;  // the centre row's sides
};

inline void WedgeRows::Side(Ray& r, int64_t dy, bool& up_to, int64_t& t) {
  const int64_t a = dy < 0 ? -dy : dy;
  if (r.a >= 0 && a == r.a + 1) {
    r.q += r.step_q;
    r.rem += r.step_rem;
    if (r.rem >= r.den) ++r.q, r.rem -= r.den;
  } else if (int64_t n = 0; a != r.a && !__builtin_mul_overflow(a, r.num, &n)) {  // most rows: in 64 bits
    r.q = n / r.den - (n % r.den < 0);
    r.rem = n - r.q * r.den;
  } else if (a != r.a) {
    const __int128 wide = static_cast<__int128>(a) * r.num;
    __int128 q = wide / r.den;
    if (wide % r.den < 0) --q;
    r.q = static_cast<int64_t>(q);
    r.rem = static_cast<int64_t>(wide - q * r.den);
  }
  r.a = a;
  // Above the centre the angle falls as x grows, below it rises: the start's side (angles
  // above it) and the end's side (angles below it) are (-inf, floor] or [ceil, inf).
  up_to = r.upper == r.start;
  t = up_to ? r.q : r.q + (r.rem != 0);
  if (r.rem != 0 && (r.rem <= r.margin || r.den - r.rem <= r.margin)) {
    const int64_t p = r.rem <= r.margin ? r.q : r.q + 1;
    const bool in = FloatSide(r, p, dy);
    t = in ? p : (up_to ? p - 1 : p + 1);
  }
}

inline WedgeRow WedgeRows::Row(int64_t dy, bool centre_in) {
  WedgeRow row;
  if (dy == 0) {  // angle 180 to the left, 0 to the right and at the centre
    if (in180_) row.Append(-kBeyondRow, -1);
    if (centre_in || in0_) row.Append(0, 0);
    if (in0_) row.Append(1, kBeyondRow);
    return row;
  }
  // Each ray's side of the row as one interval.
  int64_t lo[2], hi[2];
  Ray* rays[2] = {&start_, &end_};
  for (int k = 0; k < 2; ++k) {
    Ray& r = *rays[k];
    if (r.threshold && r.upper == (dy < 0)) {
      bool up_to = false;
      int64_t t = 0;
      Side(r, dy, up_to, t);
      lo[k] = up_to ? -kBeyondRow : t;
      hi[k] = up_to ? t : kBeyondRow;
    } else {
      const bool all = dy < 0 ? r.all_upper : r.all_lower;
      lo[k] = all ? -kBeyondRow : 0;
      hi[k] = all ? kBeyondRow : -1;
    }
  }
  if (!wraps_) {  // both sides
    row.Append(std::max(lo[0], lo[1]), std::min(hi[0], hi[1]));
  } else {  // either side
    const int first = lo[0] <= lo[1] ? 0 : 1;
    row.Append(lo[first], hi[first]);
    row.Append(lo[1 - first], hi[1 - first]);
  }
  return row;
}

// The rows a (below the centre) and -a (above it) of a wedge, a = 1, 2, ...: the runs of
// Row(a) and Row(-a) within [-outer, outer]. Each half's shape is found once: none or all
// of each row, the offsets up to a ray's crossing or from it, between two crossings (both
// sides) or outside them (either side). A crossed ray's bounds, row by row, come first
// (Bounds: each crossing stepped by additions, the exact test only next to it), so that a
// caller may keep them for the next wedge with that ray; each half is then swept by its
// own loop.
class WedgeSweep {
 public:
  using Ray = WedgeRows::Ray;
  explicit WedgeSweep(const WedgeRows& wedge);

  // The end of the ray's side in the rows a = 1 .. last of its half, into bounds[a]: the
  // last offset of (-inf, t] when `up`, else the first of [t, inf), clamped to
  // [-outer - 1, outer + 1] (outer = outer_of(a) <= kNarrowRadius), which keeps every run
  // within [-outer, outer] as it was.
  template <class OuterOf>
  void Bounds(const Ray& ray, bool up, int64_t last, OuterOf&& outer_of, int16_t* bounds) const {
    Crossing c(&ray);
    const int64_t sign = ray.upper ? -1 : 1;
    for (int64_t a = 1; a <= last; ++a) {
      c.Step();
      const int64_t outer = outer_of(a), t = up ? Last(c, sign * a) : First(c, sign * a);
      bounds[a] = static_cast<int16_t>(std::clamp(t, -outer - 1, outer + 1));
    }
  }

  // Calls run(a, dy, lo, hi) for each run of the rows dy = 1 .. last and then -1 .. -last
  // (a = |dy|), in increasing order within a row, within [-outer, outer] where
  // outer = outer_of(a); bounds_of(ray, up) gives the ray's Bounds over rows 1 .. last.
  template <class OuterOf, class BoundsOf, class Run>
  void Rows(int64_t last, OuterOf&& outer_of, BoundsOf&& bounds_of, Run&& run) const {
    for (const Half* h : {&below_, &above_}) {
      const bool up_side = h->kind == Kind::kUpTo || h->kind == Kind::kBetween || h->kind == Kind::kApart;
      const bool from_side = h->kind == Kind::kFrom || h->kind == Kind::kBetween || h->kind == Kind::kApart;
      const int16_t* up = up_side ? bounds_of(*h->up, true) : nullptr;
      const int16_t* from = from_side ? bounds_of(*h->from, false) : nullptr;
      switch (h->kind) {
        case Kind::kNone: break;
        case Kind::kAll: Walk<Kind::kAll>(*h, last, outer_of, up, from, run); break;
        case Kind::kUpTo: Walk<Kind::kUpTo>(*h, last, outer_of, up, from, run); break;
        case Kind::kFrom: Walk<Kind::kFrom>(*h, last, outer_of, up, from, run); break;
        case Kind::kBetween: Walk<Kind::kBetween>(*h, last, outer_of, up, from, run); break;
        case Kind::kApart: Walk<Kind::kApart>(*h, last, outer_of, up, from, run); break;
      }
    }
  }

 private:
  enum class Kind : uint8_t { kNone, kAll, kUpTo, kFrom, kBetween, kApart };
  // A ray's crossing: q + rem / den offsets from the centre in the current row, and its
  // step from row to row.
  struct Crossing {
    explicit Crossing(const Ray* r)
        : step_q(r->step_q), step_rem(r->step_rem), den(r->den), margin(r->margin), ray(r) {}
    int64_t q = 0, rem = 0, step_q, step_rem, den, margin;
    const Ray* ray;
    void Step() {  // without a branch: the carry follows no pattern a predictor learns
      rem += step_rem;
      const int64_t carry = ~((rem - den) >> 63);  // all ones when rem >= den
      q += step_q - carry;
      rem -= den & carry;
    }
    bool Near() const { return rem != 0 && (rem <= margin || den - rem <= margin); }
  };
  // The rays whose crossings end a side (-inf, t] (`up`) and start one [t, inf) (`from`).
  struct Half {
    Kind kind = Kind::kNone;
    int64_t sign = 1;  // of dy
    const Ray *up = nullptr, *from = nullptr;
  };

  Half MakeHalf(bool upper) const;
  int64_t First(const Crossing& c, int64_t dy) const {
    if (c.Near()) [[unlikely]] {
      const int64_t p = c.rem <= c.margin ? c.q : c.q + 1;
      return wedge_.FloatSide(*c.ray, p, dy) ? p : p + 1;
    }
    return c.q + (c.rem != 0);
  }
  int64_t Last(const Crossing& c, int64_t dy) const {
    if (c.Near()) [[unlikely]] {
      const int64_t p = c.rem <= c.margin ? c.q : c.q + 1;
      return wedge_.FloatSide(*c.ray, p, dy) ? p : p - 1;
    }
    return c.q;
  }
  template <Kind K, class OuterOf, class Run>
  void Walk(const Half& h, int64_t last, OuterOf& outer_of, const int16_t* up, const int16_t* from, Run& run) const {
    constexpr bool kUp = K == Kind::kUpTo || K == Kind::kBetween || K == Kind::kApart;
    constexpr bool kFrom = K == Kind::kFrom || K == Kind::kBetween || K == Kind::kApart;
    for (int64_t a = 1; a <= last; ++a) {
      const int64_t dy = h.sign * a, outer = outer_of(a);
      int64_t lo = -outer, hi = outer;
      if constexpr (kUp) hi = up[a];
      if constexpr (kFrom) lo = from[a];
      if constexpr (K == Kind::kApart) {
        if (lo <= hi + 1) {  // the two sides touch: the whole row
          run(a, dy, -outer, outer);
          continue;
        }
        if (hi >= -outer) run(a, dy, -outer, std::min(hi, outer));
        if (lo <= outer) run(a, dy, std::max(lo, -outer), outer);
      } else {
        lo = std::max(lo, -outer);
        hi = std::min(hi, outer);
        if (lo <= hi) run(a, dy, lo, hi);
      }
    }
  }

  const WedgeRows& wedge_;
  Half below_, above_;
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
