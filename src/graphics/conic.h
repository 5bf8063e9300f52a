// Ellipses by rows: outlines, arcs, filled ellipses and wedges.
//
// Conventions:
// - Centres are absolute pixels, radii are non-negative and may be far larger than the
//   screen: only the rows (and, within a row, the pixels) that can touch the clip
//   rectangle are visited, so the work is bounded by the clip rectangle.
// - The ellipse's half-width at height y (y up, 0 at the centre) is
//   W(y) = rx * sqrt(1 - (y / ry)^2). Outline row dy covers the x offsets from
//   round(W(|dy| + 1/2)) + 1 to round(W(|dy| - 1/2)) (rx itself on the centre row, 0 as the
//   inner end on the top and bottom rows), on both sides; a row where that range is empty
//   gets the single pixel round(W(|dy|)). The interior fill of row dy covers
//   -outer .. outer, so it never reaches beyond the outline. The rows are found in
//   integers, without square roots (conic_rows.h).
// - Angles are whole degrees, counter-clockwise from +x, measured on the ellipse's own
//   parameter: the point at angle a is (round(cx + rx cos a), round(cy - ry sin a)); a
//   pixel belongs to an arc when its parametric angle lies in the arc's range, found from
//   where the range's two rays cross its row.
// - A thick outline (3) is the thin one widened by one pixel in every direction.
#pragma once

#include <cstdint>

#include "graphics/raster.h"

namespace qdv::raster {

// The range of an arc. An end 360 degrees or more past the start (0 to 360, 0 to 720,
// 90 to 450): the whole ellipse. Otherwise angles above 360 are taken modulo 360, then
// start == end: only the point at that angle; start > end: through 0 degrees. The
// reduced angles are the arc's ends (for its radii and GetArcCoords), also for a whole one.
struct ArcRange {  // made as it is: the whole ellipse, ends at 0 and 360 degrees
  int start = 0, end = 360;
  bool full = true;    // every angle
  bool point = false;  // only the point at `start`
  bool Contains(double degrees) const {
    if (full) return true;
    if (point) return false;
    if (start < end) return (degrees >= start && degrees <= end) || (end == 360 && degrees == 0.0);
    return degrees >= start || degrees <= end;
  }
};
// Inline: returned through memory, its fields would be stored apart and loaded as one.
inline ArcRange MakeArcRange(uint16_t start, uint16_t end) {
  ArcRange r;
  r.start = start > 360 ? start % 360 : start;
  r.end = end > 360 ? end % 360 : end;
  r.full = end >= start + 360 || (r.start == 0 && r.end == 360);
  r.point = !r.full && r.start == r.end;
  return r;
}

// The pixel at `degrees` on the ellipse.
void EllipsePoint(int64_t cx, int64_t cy, int64_t rx, int64_t ry, int degrees, int64_t& x, int64_t& y);

// Outline of the ellipse (or the arc of `range`) in `color`; the arc's end pixels are
// drawn too.
void DrawEllipseOutline(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range, bool thick,
                        uint8_t color);

// Interior of the ellipse, or of the wedge between the centre and the arc of `range`.
void FillEllipseArea(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range,
                     const Fill& fill);

// FillEllipseArea and then DrawEllipseOutline of the whole ellipse with a thin outline, in
// one pass over the rows: each row is filled and then gets its outline pixels.
void FillAndOutlineEllipse(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const Fill& fill, uint8_t color);

// The same for a wedge whose range is not the whole ellipse: FillEllipseArea and then
// DrawEllipseOutline with a thin outline, row by row. `ends` are the arc's end points
// (EllipsePoint of the range's start and end).
void FillAndOutlineWedge(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range,
                         const Fill& fill, uint8_t color, const int64_t ends[2][2]);

// Radii of fewer pixels than this have their steps kept (RadiusStepsOf).
constexpr int64_t kKeptRadius = 512;

// The pixels of a thin solid line from a wedge's centre to the end point (dx, dy) from it,
// as offsets from the centre in a framebuffer `width` pixels wide: the unclipped line's
// steps as the stroker takes them (a minor step when the error term, started at -n,
// reaches 0; n = max(|dx|, |dy|) < kKeptRadius, width < 2^16). `key` is 0 while a slot
// holds none.
struct RadiusSteps {
  uint64_t key;
  int64_t count;
  int32_t offsets[kKeptRadius];
};

// The steps of the radius, kept for the last radius of each of a few slots of the thread: a
// wedge drawn again and wedges sharing an end point find them there.
const RadiusSteps& RadiusStepsOf(int64_t dx, int64_t dy, int64_t width);

// The vertical radius of a circle of radius r under the aspect ratio xasp : yasp.
inline int64_t AspectRadius(uint16_t r, uint16_t xasp, uint16_t yasp) {
  return yasp == 0 ? r : static_cast<int64_t>(r) * xasp / yasp;
}

}  // namespace qdv::raster
