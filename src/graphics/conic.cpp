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
        for (int64_t x = a; x <= b; ++x)
          if (range.Contains(ParamAngle(x - cx, y - cy, rx, ry))) OutlinePixel(t, x, y, thick, color);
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
  ForEachRow(cy, rx, ry, t.clip.y1, t.clip.y2, [&](int64_t y, int64_t, int64_t outer) {
    const int64_t a = std::max(cx - outer, t.clip.x1), b = std::min(cx + outer, t.clip.x2);
    if (a > b) return;
    if (range.full) {
      t.FillSpan(y, a, b, fill);
      return;
    }
    // Runs of pixels inside the wedge. The centre pixel always belongs to it.
    int64_t run_start = -1;
    for (int64_t x = a; x <= b + 1; ++x) {
      const bool in = x <= b && ((x == cx && y == cy) || range.Contains(ParamAngle(x - cx, y - cy, rx, ry)));
      if (in && run_start < 0) run_start = x;
      if (!in && run_start >= 0) {
        t.FillSpan(y, run_start, x - 1, fill);
        run_start = -1;
      }
    }
  });
}

}  // namespace qdv::raster
