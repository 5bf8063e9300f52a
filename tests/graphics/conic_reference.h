// The library's ellipse and wedge rows as they were computed in floating point (square
// roots per row, cross products and angles per pixel near a ray), kept as the reference
// the integer rows must equal.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/conic.h"

namespace qdv::test {

using raster::ArcRange;

constexpr double kPi = 3.14159265358979323846;

// Rounds a non-negative half-width to the nearest integer, halves up.
inline int64_t RoundWidth(double w) { return static_cast<int64_t>(w + 0.5); }

// Outline x offsets [inner, outer] of the rows cy +- a, for a = 0 .. ry. Asked for
// increasing a, each row costs one or two square roots: W(a - 1/2) is the previous row's
// W(a + 1/2).
class RefOutlineRows {
 public:
  RefOutlineRows(int64_t rx, int64_t ry)
      : rx_(rx),
        ry_(ry),
        rx2_(static_cast<double>(rx) * static_cast<double>(rx)),
        k_(ry > 0 ? rx2_ / (static_cast<double>(ry) * static_cast<double>(ry)) : 0.0) {}

  void At(int64_t a, int64_t& inner, int64_t& outer) {
    const double below = a == last_a_ + 1 ? last_above_ : W(static_cast<double>(a) - 0.5);
    const double above = a == ry_ ? 0.0 : W(static_cast<double>(a) + 0.5);
    last_a_ = a;
    last_above_ = above;
    outer = a == 0 ? rx_ : RoundWidth(below);
    inner = a == ry_ ? 0 : RoundWidth(above) + 1;
    if (inner > outer) inner = outer = RoundWidth(W(static_cast<double>(a)));
  }

 private:
  // W(y) = sqrt(rx^2 - y^2 * rx^2 / ry^2).
  double W(double y) const {
    if (ry_ == 0) return static_cast<double>(rx_);
    return std::sqrt(std::max(0.0, rx2_ - y * y * k_));
  }

  int64_t rx_, ry_;
  double rx2_, k_;
  int64_t last_a_ = -2;
  double last_above_ = 0.0;
};

// Parametric angle in degrees, [0, 360), of the offset (dx, dy) (dy down).
inline double ParamAngle(int64_t dx, int64_t dy, int64_t rx, int64_t ry) {
  const double u = static_cast<double>(dx) * static_cast<double>(std::max<int64_t>(ry, 1));
  const double v = static_cast<double>(-dy) * static_cast<double>(std::max<int64_t>(rx, 1));
  double deg = std::atan2(v, u) * 180.0 / kPi;
  if (deg < 0) deg += 360.0;
  if (deg >= 360.0) deg -= 360.0;
  return deg;
}

inline double CosDeg(int degrees) {
  switch (degrees % 360) {
    case 0: return 1.0;
    case 90:
    case 270: return 0.0;
    case 180: return -1.0;
    default: return std::cos(degrees * kPi / 180.0);
  }
}

inline double SinDeg(int degrees) {
  switch (degrees % 360) {
    case 0:
    case 180: return 0.0;
    case 90: return 1.0;
    case 270: return -1.0;
    default: return std::sin(degrees * kPi / 180.0);
  }
}

// Whether a pixel lies in the range of a wedge or arc: the same answer as
// range.Contains(ParamAngle(...)), mostly found without atan2. Within one half of the
// ellipse (above or below the centre row) the sign of a cross product with a boundary ray
// tells the pixel's side; only pixels too close to a ray to tell, and those of the centre
// row, take the angle itself.
class RefWedgeTest {
 public:
  RefWedgeTest(int64_t rx, int64_t ry, const ArcRange& range)
      : range_(range),
        rx_(rx),
        ry_(ry),
        ru_(static_cast<double>(std::max<int64_t>(ry, 1))),
        rv_(static_cast<double>(std::max<int64_t>(rx, 1))),
        start_(MakeRay(range.start, ru_, rv_)),
        end_(MakeRay(range.end, ru_, rv_)) {}

  bool Contains(int64_t dx, int64_t dy) const {
    const double u = static_cast<double>(dx) * ru_, v = static_cast<double>(-dy) * rv_;
    const int s = Compare(u, v, start_), e = Compare(u, v, end_);
    if (s == 0 || e == 0) return range_.Contains(ParamAngle(dx, dy, rx_, ry_));
    if (range_.start < range_.end) return s > 0 && e < 0;
    return s > 0 || e < 0;
  }

  // The x offsets of row dy (dy != 0) near which membership may change: where the
  // boundary rays cross the row. At most two.
  int Crossings(int64_t dy, double out[2]) const {
    int n = 0;
    for (const Ray* r : {&start_, &end_})
      if (r->crosses) out[n++] = static_cast<double>(dy) * r->slope;
    return n;
  }

 private:
  struct Ray {
    double c = 1, s = 0;
    int half = 0;          // 0: 0 to 179 degrees, 1: 180 to 359
    bool top = false;      // 360: above every angle
    bool crosses = false;  // not parallel to the rows
    double slope = 0;      // x offset of its crossing per row below the centre
  };
  static Ray MakeRay(int degrees, double ru, double rv) {
    Ray r;
    r.top = degrees >= 360;
    r.c = CosDeg(degrees);
    r.s = SinDeg(degrees);
    r.half = degrees < 180 ? 0 : 1;
    r.crosses = !r.top && std::abs(r.s) > 1e-12;
    if (r.crosses) r.slope = -rv * r.c / (r.s * ru);
    return r;
  }
  // +1 when the pixel's angle is above the ray's, -1 below, 0 when too close to tell.
  static int Compare(double u, double v, const Ray& r) {
    if (r.top) return -1;
    if (v == 0) return 0;
    const int half = v > 0 ? 0 : 1;
    if (half != r.half) return half > r.half ? 1 : -1;
    const double cross = r.c * v - r.s * u;
    const double tolerance = 1e-9 * (std::abs(u) + std::abs(v));
    if (cross > tolerance) return 1;
    if (cross < -tolerance) return -1;
    return 0;
  }

  ArcRange range_;
  int64_t rx_, ry_;
  double ru_, rv_;
  Ray start_, end_;
};

// Calls run(xa, xb) for the runs of offsets a..b of row dy that lie in the wedge (the
// centre pixel too when `centre_in`). Membership only changes near the crossings of the
// boundary rays (on the centre row: at the centre), so each stretch between them is
// decided by one of its pixels.
template <class Run>
void RefWedgeRuns(const RefWedgeTest& w, int64_t dy, int64_t a, int64_t b, bool centre_in, Run&& run) {
  // The pixels on either side of each crossing, in increasing order, each once; every
  // other pixel is a whole pixel or more away from the rays.
  int64_t marks[4];
  int count = 0;
  auto mark_near = [&](int64_t x) {
    for (int64_t k = x; k <= x + 1; ++k)
      if (k >= a && k <= b && (count == 0 || k > marks[count - 1])) marks[count++] = k;
  };
  if (dy == 0) {
    mark_near(-1), mark_near(0);
  } else {
    double crossings[2];
    const int n = w.Crossings(dy, crossings);
    if (n == 2 && crossings[1] < crossings[0]) std::swap(crossings[0], crossings[1]);
    for (int i = 0; i < n; ++i) {
      const double x = std::clamp(crossings[i], static_cast<double>(a) - 4, static_cast<double>(b) + 4);
      mark_near(static_cast<int64_t>(std::floor(x)));
    }
  }
  auto in = [&](int64_t x) { return (centre_in && dy == 0 && x == 0) || w.Contains(x, dy); };
  int64_t run_start = 0;
  bool open = false;
  // A stretch from x1 on, all in or all out.
  auto stretch = [&](int64_t x1, bool inside) {
    if (inside && !open) run_start = x1, open = true;
    if (!inside && open) run(run_start, x1 - 1), open = false;
  };
  int64_t x = a;
  for (int i = 0; i < count; ++i) {
    if (x < marks[i]) stretch(x, in(x));
    stretch(marks[i], in(marks[i]));
    x = marks[i] + 1;
  }
  if (x <= b) stretch(x, in(x));
  if (open) run(run_start, b);
}

}  // namespace qdv::test
