// Bars and 3-D bars.
//
// Bar fills the rectangle between two corners (any order, both inclusive) with the fill
// pattern and colour, without an outline. Bar3D orders its corners, fills the front face,
// outlines it in the drawing colour and line style (always in copy mode), then draws the
// depth: from the face's lower right corner an edge recedes up and to the right by
// (depth, -depth * 3 / 4), and the back edge rises from there. With `top` the top face is
// drawn too; without it the side is left open at the top, so that a bar stacked on this
// one closes it. Depth 0 gives a flat, outlined bar.
#include <algorithm>

#include "graphics/graphics.h"
#include "graphics/raster.h"
#include "graphics/stroke.h"

namespace qdv {

// Fills a rectangle with the fill style.
void Graphics::Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  t.work = raster::Work::kBlock;
  t.FillRect(t.ox + x1, t.oy + y1, t.ox + x2, t.oy + y2, raster::CurrentFill(*this));
}

// Draws a filled, outlined bar with a depth to the upper right.
void Graphics::Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  t.work = raster::Work::kBlock;
  const int64_t left = t.ox + std::min(x1, x2), right = t.ox + std::max(x1, x2);
  const int64_t upper = t.oy + std::min(y1, y2), lower = t.oy + std::max(y1, y2);
  t.FillRect(left, upper, right, lower, raster::CurrentFill(*this));

  raster::Stroker stroke(t, st_, false);
  stroke.Rectangle(left, upper, right, lower);
  const int64_t dx = depth, dy = int64_t{depth} * 3 / 4;
  if (depth > 0) {
    stroke.Segment(right, lower, right + dx, lower - dy);
    stroke.Segment(right + dx, lower - dy, right + dx, upper - dy);
  }
  if (top && depth > 0) {
    stroke.Segment(right, upper, right + dx, upper - dy);
    stroke.Segment(left, upper, left + dx, upper - dy);
    stroke.Segment(left + dx, upper - dy, right + dx, upper - dy);
  }
}

}  // namespace qdv
