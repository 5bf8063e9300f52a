// Lines, polylines and rectangles in the current colour, line style and write mode.
//
// Coordinates are viewport-relative. The current position moves with LineTo and LineRel
// (16-bit, wrapping like the coordinates themselves). Each segment's dash pattern starts
// at its first end; in exclusive-or mode every pixel of one call is flipped once.
#include <algorithm>

#include "graphics/graphics.h"
#include "graphics/line_trace.h"
#include "graphics/raster.h"
#include "graphics/stroke.h"

namespace qdv {

// Draws a line between two points.
void Graphics::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  const int64_t ax = t.ox + x1, ay = t.oy + y1, bx = t.ox + x2, by = t.oy + y2;
  if (st_.line.thickness != ThickWidth && raster::LinePatternBits(st_.line) == 0xFFFF && t.clip.Contains(ax, ay) &&
      t.clip.Contains(bx, by)) {  // the common line: no stroker, no clipping
    t.written += st_.write_mode == XorPut ? raster::InsideLine<true>(t.pixels, t.width, ax, ay, bx, by, st_.color)
                                          : raster::InsideLine<false>(t.pixels, t.width, ax, ay, bx, by, st_.color);
    return;
  }
  raster::Stroker stroke(t, st_, true);
  stroke.Lone(ax, ay, bx, by);
}

// Draws a line from the current position to (x, y), which becomes the current position.
void Graphics::LineTo(int16_t x, int16_t y) {
  const int16_t x0 = st_.cp_x, y0 = st_.cp_y;
  st_.cp_x = x;
  st_.cp_y = y;
  Line(x0, y0, x, y);
}

// Draws a line from the current position by (dx, dy) and moves there.
void Graphics::LineRel(int16_t dx, int16_t dy) {
  LineTo(static_cast<int16_t>(st_.cp_x + dx), static_cast<int16_t>(st_.cp_y + dy));
}

// Draws the outline of a rectangle given by two opposite corners in any order.
void Graphics::Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  const int64_t left = t.ox + std::min(x1, x2), right = t.ox + std::max(x1, x2);
  const int64_t top = t.oy + std::min(y1, y2), bottom = t.oy + std::max(y1, y2);
  raster::Stroker stroke(t, st_, true);
  stroke.Rectangle(left, top, right, bottom);
}

// Draws count - 1 segments joining the points in order (closed only if the last point
// repeats the first).
void Graphics::DrawPoly(uint16_t count, const PointType* points) {
  if (!CanDraw()) return;
  if (count < 2 || points == nullptr) {
    SetError(grError);
    return;
  }
  raster::Target t(*this);
  raster::Stroker stroke(t, st_, true);
  for (uint16_t i = 1; i < count; ++i)
    stroke.Segment(t.ox + points[i - 1].x, t.oy + points[i - 1].y, t.ox + points[i].x, t.oy + points[i].y);
}

}  // namespace qdv
