// Wedge rows with integer ray crossings (see conic_rows.h).
#include "graphics/conic_rows.h"

#include <bit>
#include <cmath>

namespace qdv::raster {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kInfinity = INT64_MAX / 4;  // beyond every offset, with room to add 1

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Appends [lo, hi] (empty when lo > hi) to the right of the row's runs, merged with the
// last one when they touch.
void Append(WedgeRow& row, int64_t lo, int64_t hi) {
  if (lo > hi) return;
  if (row.count > 0 && lo <= row.hi[row.count - 1] + 1) {
    row.hi[row.count - 1] = std::max(row.hi[row.count - 1], hi);
    return;
  }
  row.lo[row.count] = lo;
  row.hi[row.count] = hi;
  ++row.count;
}

}  // namespace

double CosDeg(int degrees) {
  switch (degrees % 360) {
    case 0: return 1.0;
    case 90: case 270: return 0.0;
    case 180: return -1.0;
    default: return std::cos(degrees * kPi / 180.0);
  }
}

double SinDeg(int degrees) {
  switch (degrees % 360) {
    case 0: case 180: return 0.0;
    case 90: return 1.0;
    case 270: return -1.0;
    default: return std::sin(degrees * kPi / 180.0);
  }
}

WedgeRows::WedgeRows(int64_t rx, int64_t ry, const ArcRange& range)
    : range_(range),
      rx_(rx),
      ry_(ry),
      ru_(std::max<int64_t>(ry, 1)),
      rv_(std::max<int64_t>(rx, 1)),
      wraps_(range.start > range.end),
      in0_(range.Contains(0.0)),
      in180_(range.Contains(180.0)) {
  MakeRay(start_, range.start, true);
  MakeRay(end_, range.end, false);
}

void WedgeRows::MakeRay(Ray& r, int degrees, bool start) const {
  r.degrees = degrees;
  r.start = start;
  r.threshold = degrees < 360 && degrees % 180 != 0;
  r.upper = degrees < 180;
  // The rows above the centre have angles in (0, 180), those below in (180, 360).
  r.all_upper = start ? degrees == 0 : degrees >= 180;
  r.all_lower = start ? degrees <= 180 : degrees == 360;
  if (!r.threshold) return;
  r.c = CosDeg(degrees);
  r.s = SinDeg(degrees);
  // The crossing at distance a: a * (+-1) * rv * cot(d) / ru, + in the rows above.
  const int64_t sign = r.upper ? 1 : -1;
  double fraction = 0;  // the fixed point's error per step
  if (degrees % 45 == 0) {  // cot is -1, 0 or 1: exact
    const int64_t cot = degrees % 90 == 0 ? 0 : (degrees % 180 == 45 ? 1 : -1);
    r.num = sign * cot * rv_;
    r.den = ru_;
  } else {
    // Fixed point with `bits` fraction bits; |cot| < 58, so |num| < 2^62 and den < 2^61.
    const int bits = std::max(0, std::min({40, 61 - static_cast<int>(std::bit_width(static_cast<uint64_t>(ru_))),
                                           56 - static_cast<int>(std::bit_width(static_cast<uint64_t>(rv_)))}));
    const int64_t fixed = std::llround(std::ldexp(r.c / r.s, bits));
    r.num = sign * rv_ * fixed;
    r.den = ru_ << bits;
    fraction = std::ldexp(static_cast<double>(rv_), -bits);
  }
  // Pixels closer to the crossing than this (in pixels) are decided in floating point: it
  // covers the fixed point's error and the floating-point test's own tolerance.
  const double margin = 4e-7 * static_cast<double>(rx_ + 2) + fraction;
  r.margin = static_cast<int64_t>(margin * static_cast<double>(r.den));
  r.step_q = FloorDiv(r.num, r.den);
  r.step_rem = r.num - r.step_q * r.den;
}

void WedgeRows::Side(Ray& r, int64_t dy, bool& up_to, int64_t& t) {
  const int64_t a = dy < 0 ? -dy : dy;
  if (r.a >= 0 && a == r.a + 1) {
    r.q += r.step_q;
    r.rem += r.step_rem;
    if (r.rem >= r.den) ++r.q, r.rem -= r.den;
  } else if (a != r.a) {
    const __int128 n = static_cast<__int128>(a) * r.num;
    __int128 q = n / r.den;
    if (n % r.den < 0) --q;
    r.q = static_cast<int64_t>(q);
    r.rem = static_cast<int64_t>(n - q * r.den);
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

bool WedgeRows::FloatSide(const Ray& r, int64_t dx, int64_t dy) const {
  const double u = static_cast<double>(dx) * static_cast<double>(ru_);
  const double v = static_cast<double>(-dy) * static_cast<double>(rv_);
  const double cross = r.c * v - r.s * u;
  const double tolerance = 1e-9 * (std::abs(u) + std::abs(v));
  if (cross > tolerance) return r.start;  // above the ray
  if (cross < -tolerance) return !r.start;
  double deg = std::atan2(v, u) * 180.0 / kPi;
  if (deg < 0) deg += 360.0;
  if (deg >= 360.0) deg -= 360.0;
  return r.start ? deg >= r.degrees : deg <= r.degrees;
}

WedgeRow WedgeRows::Row(int64_t dy, bool centre_in) {
  WedgeRow row;
  if (dy == 0) {  // angle 180 to the left, 0 to the right and at the centre
    if (in180_) Append(row, -kInfinity, -1);
    if (centre_in || in0_) Append(row, 0, 0);
    if (in0_) Append(row, 1, kInfinity);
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
      lo[k] = up_to ? -kInfinity : t;
      hi[k] = up_to ? t : kInfinity;
    } else {
      const bool all = dy < 0 ? r.all_upper : r.all_lower;
      lo[k] = all ? -kInfinity : 0;
      hi[k] = all ? kInfinity : -1;
    }
  }
  if (!wraps_) {  // both sides
    Append(row, std::max(lo[0], lo[1]), std::min(hi[0], hi[1]));
  } else {  // either side
    const int first = lo[0] <= lo[1] ? 0 : 1;
    Append(row, lo[first], hi[first]);
    Append(row, lo[1 - first], hi[1 - first]);
  }
  return row;
}

}  // namespace qdv::raster
