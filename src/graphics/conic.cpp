// Ellipses by rows (see conic.h).
#include "graphics/conic.h"

#include <algorithm>
#include <cmath>

#include "graphics/conic_rows.h"

namespace qdv::raster {
namespace {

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
    WedgeRows wedge(rx, ry, range);
    ForEachRow(cy, rx, ry, t.clip.y1 - pad, t.clip.y2 + pad, [&](int64_t y, int64_t inner, int64_t outer) {
      WedgeRow in_range;
      if (!range.full) in_range = wedge.Row(y - cy, false);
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
        ForEachRun(in_range, a - cx, b - cx, [&](int64_t xa, int64_t xb) {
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
  WedgeRows wedge(rx, ry, range);
  ForEachRow(cy, rx, ry, t.clip.y1, t.clip.y2, [&](int64_t y, int64_t, int64_t outer) {
    const int64_t a = std::max(cx - outer, t.clip.x1), b = std::min(cx + outer, t.clip.x2);
    if (a > b) return;
    if (range.full) {
      t.FillSpan(y, a, b, fill);
      return;
    }
    // Runs of pixels inside the wedge. The centre pixel always belongs to it.
    ForEachRun(wedge.Row(y - cy, true), a - cx, b - cx,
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
    WedgeRows wedge(rx, ry, range);
    ForEachRow(cy, rx, ry, t.clip.y1, t.clip.y2, [&](int64_t y, int64_t inner, int64_t outer) {
      const int64_t a = std::max(cx - outer, t.clip.x1), b = std::min(cx + outer, t.clip.x2);
      if (a > b) return;
      // The row's runs in the wedge.
      int64_t runs[2][2];
      int count = 0;
      bool has_centre = false;
      ForEachRun(wedge.Row(y - cy, false), a - cx, b - cx, [&](int64_t xa, int64_t xb) {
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
