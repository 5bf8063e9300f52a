// Circles, arcs and ellipse outlines in the current colour and thickness (the line
// pattern and the write mode do not apply). Circles and arcs take their vertical radius
// from the aspect ratio: r * xasp / yasp. Every call records its centre and end points for
// GetArcCoords (a circle's both ends are its point at 0 degrees).
#include "graphics/conic.h"
#include "graphics/graphics.h"
#include "graphics/raster.h"

namespace qdv {
namespace {

// Records the centre and end points, viewport-relative, of the last arc.
void RecordArc(GraphState& st, int16_t x, int16_t y, int64_t rx, int64_t ry, const raster::ArcRange& range) {
  int64_t xs = 0, ys = 0, xe = 0, ye = 0;
  raster::EllipsePoint(x, y, rx, ry, range.start, xs, ys);
  raster::EllipsePoint(x, y, rx, ry, range.end, xe, ye);
  st.arc = ArcCoordsInfo{
      x, y, static_cast<int16_t>(xs), static_cast<int16_t>(ys), static_cast<int16_t>(xe), static_cast<int16_t>(ye)};
}

// Draws the outline of an ellipse or arc at (x, y), viewport-relative, and records it.
void StrokeArc(Graphics& g, int16_t x, int16_t y, int64_t rx, int64_t ry, const raster::ArcRange& range) {
  GraphState& st = g.state();
  RecordArc(st, x, y, rx, ry, range);
  raster::Target t(g);
  t.work = raster::Work::kCurve;
  raster::DrawEllipseOutline(t, t.ox + x, t.oy + y, rx, ry, range, st.line.thickness == ThickWidth, st.color);
}

}  // namespace

// Draws a circle (an ellipse under the aspect ratio).
void Graphics::Circle(int16_t x, int16_t y, uint16_t radius) {
  if (!CanDraw()) return;
  const int64_t ry = raster::AspectRadius(radius, st_.xasp, st_.yasp);
  const auto end_x = static_cast<int16_t>(x + radius);  // both recorded ends at 0 degrees
  st_.arc = ArcCoordsInfo{x, y, end_x, y, end_x, y};
  raster::Target t(*this);
  t.work = raster::Work::kCurve;
  raster::DrawEllipseOutline(t, t.ox + x, t.oy + y, radius, ry, raster::ArcRange{}, st_.line.thickness == ThickWidth,
                             st_.color);
}

// Draws an arc of a circle from angle `start` to `end`, counter-clockwise.
void Graphics::Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {
  if (!CanDraw()) return;
  StrokeArc(*this, x, y, radius, raster::AspectRadius(radius, st_.xasp, st_.yasp), raster::MakeArcRange(start, end));
}

// Draws an elliptical arc from angle `start` to `end`, counter-clockwise.
void Graphics::Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {
  if (!CanDraw()) return;
  StrokeArc(*this, x, y, rx, ry, raster::MakeArcRange(start, end));
}

void Graphics::GetArcCoords(ArcCoordsInfo& info) const { info = st_.arc; }

}  // namespace qdv
