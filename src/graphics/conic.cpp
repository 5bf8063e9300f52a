// Ellipses by rows (see conic.h).
#include "graphics/conic.h"

#include <algorithm>
#include <cmath>

namespace qdv::raster {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Half-width W(y) of the ellipse, y in [0, ry].
double HalfWidthAt(int64_t rx, int64_t ry, double y) {
  if (ry == 0) return static_cast<double>(rx);
  const double t = y / static_cast<double>(ry);
  return static_cast<double>(rx) * std::sqrt(std::max(0.0, 1.0 - t * t));
}

// Outline x offsets [inner, outer] of row dy (|dy| <= ry).
void OutlineRow(int64_t rx, int64_t ry, int64_t dy, int64_t& inner, int64_t& outer) {
  const int64_t a = std::llabs(dy);
  outer = a == 0 ? rx : std::llround(HalfWidthAt(rx, ry, static_cast<double>(a) - 0.5));
  inner = a == ry ? 0 : std::llround(HalfWidthAt(rx, ry, static_cast<double>(a) + 0.5)) + 1;
  if (inner > outer) inner = outer = std::llround(HalfWidthAt(rx, ry, static_cast<double>(a)));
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
    const int64_t y_first = std::max(cy - ry, t.clip.y1 - pad);
    const int64_t y_last = std::min(cy + ry, t.clip.y2 + pad);
    const int64_t x_lo = t.clip.x1 - pad, x_hi = t.clip.x2 + pad;
    for (int64_t y = y_first; y <= y_last; ++y) {
      int64_t inner = 0, outer = 0;
      OutlineRow(rx, ry, y - cy, inner, outer);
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
    }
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
  const int64_t y_first = std::max(cy - ry, t.clip.y1);
  const int64_t y_last = std::min(cy + ry, t.clip.y2);
  for (int64_t y = y_first; y <= y_last; ++y) {
    int64_t inner = 0, outer = 0;
    OutlineRow(rx, ry, y - cy, inner, outer);
    const int64_t a = std::max(cx - outer, t.clip.x1), b = std::min(cx + outer, t.clip.x2);
    if (a > b) continue;
    if (range.full) {
      t.FillSpan(y, a, b, fill);
      continue;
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
  }
}

}  // namespace qdv::raster
