// Wedge rows with integer ray crossings (see conic_rows.h).
#include "graphics/conic_rows.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qdv::raster {
namespace {

constexpr double kPi = 3.14159265358979323846;
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// 2^e for -1022 <= e <= 1023, built from its exponent bits (exact, and cheaper than ldexp).
double PowerOfTwo(int e) {
  const uint64_t bits = static_cast<uint64_t>(1023 + e) << 52;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

namespace {

// cos, sin and cot (cos / sin, where sin is not 0) of 0 .. 359 degrees, computed once: the
// same values as each call's own.
struct DegreeTable {
  double cos[360], sin[360], cot[360];
  DegreeTable() {
    for (int d = 0; d < 360; ++d) {
      switch (d) {
        case 0: cos[d] = 1.0, sin[d] = 0.0; break;
        case 90: cos[d] = 0.0, sin[d] = 1.0; break;
        case 180: cos[d] = -1.0, sin[d] = 0.0; break;
        case 270: cos[d] = 0.0, sin[d] = -1.0; break;
        default: cos[d] = std::cos(d * kPi / 180.0), sin[d] = std::sin(d * kPi / 180.0);
      }
      cot[d] = d % 180 == 0 ? 0.0 : cos[d] / sin[d];
    }
  }
};

const DegreeTable& Degrees() {
  static const DegreeTable table;
  return table;
}

}  // namespace

void CosSinDeg(int degrees, double& c, double& s) {
  const DegreeTable& table = Degrees();
  c = table.cos[degrees % 360];
  s = table.sin[degrees % 360];
}

WedgeRows::WedgeRows(int64_t rx, int64_t ry, const ArcRange& range, bool crossings)
    : rx_(rx),
      ru_(std::max<int64_t>(ry, 1)),
      rv_(std::max<int64_t>(rx, 1)),
      wraps_(range.start > range.end),
      in0_(range.Contains(0.0)),
      in180_(range.Contains(180.0)) {
  MakeRay(start_, range.start, true, crossings);
  MakeRay(end_, range.end, false, crossings);
}

void WedgeRows::MakeRay(Ray& r, int degrees, bool start, bool crossing) const {
  r.degrees = degrees;
  r.start = start;
  r.threshold = degrees < 360 && degrees % 180 != 0;
  r.upper = degrees < 180;
  // The rows above the centre have angles in (0, 180), those below in (180, 360).
  r.all_upper = start ? degrees == 0 : degrees >= 180;
  r.all_lower = start ? degrees <= 180 : degrees == 360;
  if (r.threshold && crossing) FindCrossing(r);
}

void WedgeRows::FindCrossing(Ray& r) const {
  const int degrees = r.degrees;
  const DegreeTable& table = Degrees();
  r.c = table.cos[degrees];
  r.s = table.sin[degrees];
  // The crossing at distance a: a * (+-1) * rv * cot(d) / ru, + in the rows above.
  const int64_t sign = r.upper ? 1 : -1;
  double fraction = 0;      // the fixed point's error per step
  if (degrees % 45 == 0) {  // cot is -1, 0 or 1: exact
    const int64_t cot = degrees % 90 == 0 ? 0 : (degrees % 180 == 45 ? 1 : -1);
    r.num = sign * cot * rv_;
    r.den = ru_;
  } else {
    // Fixed point with `bits` fraction bits; |cot| < 58, so |num| < 2^62 and den < 2^61.
    const int bits = std::max(0, std::min({40, 61 - static_cast<int>(std::bit_width(static_cast<uint64_t>(ru_))),
                                           56 - static_cast<int>(std::bit_width(static_cast<uint64_t>(rv_)))}));
    const double scale = static_cast<double>(int64_t{1} << bits);  // 2^bits: the products are exact
    const int64_t fixed = RoundHalfAway(table.cot[degrees] * scale);
    r.num = sign * rv_ * fixed;
    r.den = ru_ << bits;
    fraction = static_cast<double>(rv_) * PowerOfTwo(-bits);
  }
  // Pixels closer to the crossing than this (in pixels) are decided in floating point: it
  // covers the fixed point's error and the floating-point test's own tolerance.
  const double margin = 4e-7 * static_cast<double>(rx_ + 2) + fraction;
  r.margin = static_cast<int64_t>(margin * static_cast<double>(r.den));
  r.step_q = FloorDiv(r.num, r.den);
  r.step_rem = r.num - r.step_q * r.den;
}

WedgeSweep::WedgeSweep(const WedgeRows& wedge) : wedge_(wedge), below_(MakeHalf(false)), above_(MakeHalf(true)) {}

WedgeSweep::Half WedgeSweep::MakeHalf(bool upper) const {
  Half h;
  h.sign = upper ? -1 : 1;
  // Each ray's side of this half's rows: a crossing, or all or none of each row.
  int crossed = 0, all = 0;
  for (const WedgeRows::Ray* r : {&wedge_.start_, &wedge_.end_}) {
    if (r->threshold && r->upper == upper) {
      ++crossed;
      (r->upper == r->start ? h.up : h.from) = r;
    } else {
      all += upper ? r->all_upper : r->all_lower;
    }
  }
  const bool up = h.up != nullptr;
  if (!wedge_.wraps_) {  // both sides
    if (crossed + all < 2) h.kind = Kind::kNone;
    else if (crossed == 2) h.kind = Kind::kBetween;
    else if (crossed == 1) h.kind = up ? Kind::kUpTo : Kind::kFrom;
    else h.kind = Kind::kAll;
  } else {  // either side
    if (all > 0) h.kind = Kind::kAll;
    else if (crossed == 2) h.kind = Kind::kApart;
    else if (crossed == 1) h.kind = up ? Kind::kUpTo : Kind::kFrom;
    else h.kind = Kind::kNone;
  }
  return h;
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

}  // namespace qdv::raster
