// Filled ellipses, sectors and pie slices.
//
// Each is filled with the fill pattern and colour first and then outlined in the drawing
// colour and thickness (copy mode): FillEllipse by its ellipse, Sector and PieSlice by
// their arc and the two radii from the centre to the arc's end points (those in the line
// style). FillEllipse and Sector take both radii as given; PieSlice takes its vertical
// radius from the aspect ratio. Sector and PieSlice record their arc for GetArcCoords.
#include <algorithm>

#include "graphics/conic.h"
#include "graphics/graphics.h"
#include "graphics/raster.h"
#include "graphics/stroke.h"

namespace qdv {
namespace {

// Both radii of a wedge, thin and solid, with the centre and both end points inside the clip
// rectangle, by their kept steps; returns the pixels written.
uint64_t Radii(raster::Target& t, int64_t cx, int64_t cy, const int64_t ends[2][2], uint8_t color) {
  uint8_t* const centre = t.pixels + cy * t.width + cx;
  uint64_t written = 0;
  for (int k = 0; k < 2; ++k) {
    const raster::RadiusSteps& steps = raster::RadiusStepsOf(ends[k][0] - cx, ends[k][1] - cy, t.width);
    for (int64_t i = 0; i < steps.count; ++i) centre[steps.offsets[i]] = color;
    written += static_cast<uint64_t>(steps.count);
  }
  return written;
}

// Fills and outlines a wedge of the ellipse at (x, y), viewport-relative.
void DrawWedge(Graphics& g, int16_t x, int16_t y, uint16_t start, uint16_t end, int64_t rx, int64_t ry) {
  GraphState& st = g.state();
  const raster::ArcRange range = raster::MakeArcRange(start, end);
  raster::Target t(g);
  t.work = raster::Work::kBlock;
  const int64_t cx = t.ox + x, cy = t.oy + y;
  int64_t ends[2][2];
  raster::EllipsePoint(cx, cy, rx, ry, range.start, ends[0][0], ends[0][1]);
  raster::EllipsePoint(cx, cy, rx, ry, range.end, ends[1][0], ends[1][1]);
  const int64_t xs = ends[0][0], ys = ends[0][1], xe = ends[1][0], ye = ends[1][1];
  t.FillRows(cy - ry, cy + ry);
  if (st.line.thickness == ThickWidth) {
    raster::FillEllipseArea(t, cx, cy, rx, ry, range, raster::CurrentFill(g));
    raster::DrawEllipseOutline(t, cx, cy, rx, ry, range, true, st.color);
  } else if (range.full) {
    raster::FillAndOutlineEllipse(t, cx, cy, rx, ry, raster::CurrentFill(g), st.color);
  } else {
    raster::FillAndOutlineWedge(t, cx, cy, rx, ry, range, raster::CurrentFill(g), st.color, ends);
  }
  const raster::Rect& clip = t.clip;
  if (st.line.thickness != ThickWidth && raster::LinePatternBits(st.line) == 0xFFFF && clip.Contains(cx, cy) &&
      clip.Contains(xs, ys) && clip.Contains(xe, ye) && std::max(rx, ry) < raster::kKeptRadius) {
    t.written += Radii(t, cx, cy, ends, st.color);
  } else {
    raster::Stroker stroke(t, st, false);
    stroke.Segment(cx, cy, xs, ys);
    stroke.Segment(cx, cy, xe, ye);
  }
  st.arc = ArcCoordsInfo{x,
                         y,
                         static_cast<int16_t>(xs - t.ox),
                         static_cast<int16_t>(ys - t.oy),
                         static_cast<int16_t>(xe - t.ox),
                         static_cast<int16_t>(ye - t.oy)};
}

}  // namespace

// Draws a filled, outlined ellipse.
void Graphics::FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry) {
  if (!CanDraw()) return;
  const raster::ArcRange whole;
  raster::Target t(*this);
  t.work = raster::Work::kBlock;
  const int64_t cx = t.ox + x, cy = t.oy + y;
  t.FillRows(cy - ry, cy + ry);
  if (st_.line.thickness != ThickWidth) {
    raster::FillAndOutlineEllipse(t, cx, cy, rx, ry, raster::CurrentFill(*this), st_.color);
    return;
  }
  raster::FillEllipseArea(t, cx, cy, rx, ry, whole, raster::CurrentFill(*this));
  raster::DrawEllipseOutline(t, cx, cy, rx, ry, whole, true, st_.color);
}

// Draws a filled, outlined elliptical sector.
void Graphics::Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {
  if (!CanDraw()) return;
  DrawWedge(*this, x, y, start, end, rx, ry);
}

// Draws a filled, outlined slice of a circle (an ellipse under the aspect ratio).
void Graphics::PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {
  if (!CanDraw()) return;
  DrawWedge(*this, x, y, start, end, radius, raster::AspectRadius(radius, st_.xasp, st_.yasp));
}

}  // namespace qdv
