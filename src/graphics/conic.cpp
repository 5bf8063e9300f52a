// Ellipses by rows (see conic.h).
#include "graphics/conic.h"

#include <algorithm>
#include <cmath>

namespace qdv::raster {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds a non-negative half-width to the nearest integer, halves up.
int64_t RoundWidth(double w) { return static_cast<int64_t>(w + 0.5); }

// Outline x offsets [inner, outer] of the rows cy +- a, for a = 0 .. ry. Asked for
// increasing a, each row costs one or two square roots: W(a - 1/2) is the previous row's
// W(a + 1/2).
class OutlineRows {
 public:
  OutlineRows(int64_t rx, int64_t ry)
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

// Calls row(y, inner, outer) for every row of the ellipse within [y_lo, y_hi], visiting
// only the distances from the centre that reach those rows.
template <class Row>
void ForEachRow(int64_t cy, int64_t rx, int64_t ry, int64_t y_lo, int64_t y_hi, Row&& row) {
  // Distances a of the lower rows cy + a and of the upper rows cy - a inside [y_lo, y_hi].
  const int64_t low_first = std::max<int64_t>(0, y_lo - cy), low_last = std::min(ry, y_hi - cy);
  const int64_t up_first = std::max<int64_t>(0, cy - y_hi), up_last = std::min(ry, cy - y_lo);
  int64_t first = INT64_MAX, last = -1;
  if (low_first <= low_last) first = low_first, last = low_last;
  if (up_first <= up_last) first = std::min(first, up_first), last = std::max(last, up_last);
  OutlineRows rows(rx, ry);
  for (int64_t a = first; a <= last; ++a) {
    int64_t inner = 0, outer = 0;
    rows.At(a, inner, outer);
    if (a >= low_first && a <= low_last) row(cy + a, inner, outer);
    if (a > 0 && a >= up_first && a <= up_last) row(cy - a, inner, outer);
  }
}

// Parametric angle in degrees, [0, 360), of the offset (dx, dy) (dy down).
double ParamAngle(int64_t dx, int64_t dy, int64_t rx, int64_t ry) {
  const double u = static_cast<double>(dx) * static_cast<double>(std::max<int64_t>(ry, 1));
  const double v = static_cast<double>(-dy) * static_cast<double>(std::max<int64_t>(rx, 1));
  double deg = std::atan2(v, u) * 180.0 / kPi;
  if (deg < 0) deg += 360.0;
  if (deg >= 360.0) deg -= 360.0;
  return deg;
}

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

// Whether a pixel lies in the range of a wedge or arc: the same answer as
// range.Contains(ParamAngle(...)), mostly found without atan2. Within one half of the
// ellipse (above or below the centre row) the sign of a cross product with a boundary ray
// tells the pixel's side; only pixels too close to a ray to tell, and those of the centre
// row, take the angle itself.
class WedgeTest {
 public:
  WedgeTest(int64_t rx, int64_t ry, const ArcRange& range)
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
    int half = 0;           // 0: 0 to 179 degrees, 1: 180 to 359
    bool top = false;       // 360: above every angle
    bool crosses = false;   // not parallel to the rows
    double slope = 0;       // x offset of its crossing per row below the centre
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
void WedgeRuns(const WedgeTest& w, int64_t dy, int64_t a, int64_t b, bool centre_in, Run&& run) {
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

// One pixel of the outline, widened for a thick outline.
void OutlinePixel(Target& t, int64_t x, int64_t y, bool thick, uint8_t color) {
  if (!thick) return t.Plot(x, y, color);
  for (int64_t yy = y - 1; yy <= y + 1; ++yy) t.SolidSpan(yy, x - 1, x + 1, color);
}

}  // namespace

bool ArcRange::Contains(double degrees) const {
  if (full) return true;
  if (point) return false;
  if (start < end) return (degrees >= start && degrees <= end) || (end == 360 && degrees == 0.0);
  return degrees >= start || degrees <= end;
}

ArcRange MakeArcRange(uint16_t start, uint16_t end) {
  ArcRange r;
  r.start = start > 360 ? start % 360 : start;
  r.end = end > 360 ? end % 360 : end;
  r.full = r.start == 0 && r.end == 360;
  r.point = r.start == r.end;
  return r;
}

void EllipsePoint(int64_t cx, int64_t cy, int64_t rx, int64_t ry, int degrees, int64_t& x, int64_t& y) {
  x = std::llround(static_cast<double>(cx) + static_cast<double>(rx) * CosDeg(degrees));
  y = std::llround(static_cast<double>(cy) - static_cast<double>(ry) * SinDeg(degrees));
}

int64_t AspectRadius(uint16_t r, uint16_t xasp, uint16_t yasp) {
  if (yasp == 0) return r;
  return static_cast<int64_t>(r) * xasp / yasp;
}

void DrawEllipseOutline(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range,
                        bool thick, uint8_t color) {
  if (t.clip.Empty()) return;
  const int64_t pad = thick ? 1 : 0;
  if (!range.point) {
    const int64_t x_lo = t.clip.x1 - pad, x_hi = t.clip.x2 + pad;
    const WedgeTest wedge(rx, ry, range);
    ForEachRow(cy, rx, ry, t.clip.y1 - pad, t.clip.y2 + pad, [&](int64_t y, int64_t inner, int64_t outer) {
      // The row's one or two runs of outline pixels.
      int64_t runs[2][2] = {{cx - outer, cx - inner}, {cx + inner, cx + outer}};
      const int run_count = inner == 0 ? 1 : 2;
      if (inner == 0) runs[0][1] = cx + outer;
      for (int k = 0; k < run_count; ++k) {
        const int64_t a = std::max(runs[k][0], x_lo), b = std::min(runs[k][1], x_hi);
        if (a > b) continue;
        if (range.full) {
          if (!thick) {
            t.SolidSpan(y, a, b, color);
          } else {
            for (int64_t yy = y - 1; yy <= y + 1; ++yy) t.SolidSpan(yy, a - 1, b + 1, color);
          }
          continue;
        }
        WedgeRuns(wedge, y - cy, a - cx, b - cx, false, [&](int64_t xa, int64_t xb) {
          if (!thick) return t.SolidSpan(y, cx + xa, cx + xb, color);
          for (int64_t x = cx + xa; x <= cx + xb; ++x) OutlinePixel(t, x, y, thick, color);
        });
      }
    });
  }
  if (!range.full) {
    int64_t x = 0, y = 0;
    EllipsePoint(cx, cy, rx, ry, range.start, x, y);
    OutlinePixel(t, x, y, thick, color);
    EllipsePoint(cx, cy, rx, ry, range.end, x, y);
    OutlinePixel(t, x, y, thick, color);
  }
}

void FillEllipseArea(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range,
                     const Fill& fill) {
  if (t.clip.Empty() || range.point) return;
  const WedgeTest wedge(rx, ry, range);
  ForEachRow(cy, rx, ry, t.clip.y1, t.clip.y2, [&](int64_t y, int64_t, int64_t outer) {
    const int64_t a = std::max(cx - outer, t.clip.x1), b = std::min(cx + outer, t.clip.x2);
    if (a > b) return;
    if (range.full) {
      t.FillSpan(y, a, b, fill);
      return;
    }
    // Runs of pixels inside the wedge. The centre pixel always belongs to it.
    WedgeRuns(wedge, y - cy, a - cx, b - cx, true,
              [&](int64_t xa, int64_t xb) { t.FillSpan(y, cx + xa, cx + xb, fill); });
  });
}

void FillAndOutlineEllipse(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const Fill& fill,
                           uint8_t color) {
  if (t.clip.Empty()) return;
  ForEachRow(cy, rx, ry, t.clip.y1, t.clip.y2, [&](int64_t y, int64_t inner, int64_t outer) {
    t.FillSpan(y, cx - outer, cx + outer, fill);
    if (inner == 0) return t.SolidSpan(y, cx - outer, cx + outer, color);
    t.SolidSpan(y, cx - outer, cx - inner, color);
    t.SolidSpan(y, cx + inner, cx + outer, color);
  });
}

void FillAndOutlineWedge(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range,
                         const Fill& fill, uint8_t color) {
  if (t.clip.Empty()) return;
  if (!range.point) {
    const WedgeTest wedge(rx, ry, range);
    ForEachRow(cy, rx, ry, t.clip.y1, t.clip.y2, [&](int64_t y, int64_t inner, int64_t outer) {
      const int64_t a = std::max(cx - outer, t.clip.x1), b = std::min(cx + outer, t.clip.x2);
      if (a > b) return;
      // The row's runs in the wedge (at most one per stretch between the rays' crossings).
      int64_t runs[8][2];
      int count = 0;
      bool has_centre = false;
      WedgeRuns(wedge, y - cy, a - cx, b - cx, false, [&](int64_t xa, int64_t xb) {
        runs[count][0] = cx + xa, runs[count][1] = cx + xb, ++count;
        has_centre = has_centre || (xa <= 0 && xb >= 0);
      });
      for (int k = 0; k < count; ++k) t.FillSpan(y, runs[k][0], runs[k][1], fill);
      if (y == cy && !has_centre && cx >= a && cx <= b) t.FillSpan(y, cx, cx, fill);  // the centre belongs
      // The outline's one or two runs, where they lie in the wedge.
      int64_t ring[2][2] = {{cx - outer, cx - inner}, {cx + inner, cx + outer}};
      const int ring_count = inner == 0 ? 1 : 2;
      if (inner == 0) ring[0][1] = cx + outer;
      for (int j = 0; j < ring_count; ++j)
        for (int k = 0; k < count; ++k) {
          const int64_t lo = std::max(ring[j][0], runs[k][0]), hi = std::min(ring[j][1], runs[k][1]);
          if (lo <= hi) t.SolidSpan(y, lo, hi, color);
        }
    });
  }
  int64_t x = 0, y = 0;
  EllipsePoint(cx, cy, rx, ry, range.start, x, y);
  t.Plot(x, y, color);
  EllipsePoint(cx, cy, rx, ry, range.end, x, y);
  t.Plot(x, y, color);
}

}  // namespace qdv::raster
