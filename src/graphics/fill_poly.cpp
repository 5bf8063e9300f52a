// Filled polygons.
//
// FillPoly takes the points as a closed polygon (the last point joins the first), fills it
// by the even-odd rule and then outlines it in the drawing colour and line style (copy
// mode). Self-intersections and repeated points are allowed. Rows are sampled through the
// pixel centres: an edge from y0 to y1 crosses the rows y0 <= y < y1 (horizontal edges
// cross none), and each pair of crossings, sorted by x, fills the pixels between them,
// both ends included. Crossings are computed exactly in 64-bit integers, and only rows
// inside the clip rectangle are scanned, so any coordinates give bounded work.
// Fewer than 2 points: -11. More than kMaxPolyPoints points: -6, nothing drawn.
#include <algorithm>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/raster.h"
#include "graphics/stroke.h"

namespace qdv {
namespace {

constexpr uint16_t kMaxPolyPoints = 8192;

struct Edge {
  int64_t x0, y0, x1, y1;  // y0 < y1
};

// A crossing of a row: x = x0 + num / den, den > 0.
struct Crossing {
  double key;
  int64_t x0, num, den;
};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

}  // namespace

// Fills and outlines a closed polygon.
void Graphics::FillPoly(uint16_t count, const PointType* points) {
  if (!CanDraw()) return;
  if (count < 2 || points == nullptr) {
    SetError(grError);
    return;
  }
  if (count > kMaxPolyPoints) {
    SetError(grNoScanMem);
    return;
  }
  raster::Target t(*this);
  std::vector<Edge> edges;
  edges.reserve(count);
  int64_t ymin = INT64_MAX, ymax = INT64_MIN;
  for (uint16_t i = 0; i < count; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[(i + 1) % count];
    const int64_t ax = t.ox + a.x, ay = t.oy + a.y, bx = t.ox + b.x, by = t.oy + b.y;
    ymin = std::min(ymin, ay);
    ymax = std::max(ymax, ay);
    if (ay == by) continue;
    edges.push_back(ay < by ? Edge{ax, ay, bx, by} : Edge{bx, by, ax, ay});
  }

  const raster::Fill fill = raster::CurrentFill(*this);
  std::vector<Crossing> crossings;
  const int64_t y_first = std::max(ymin, t.clip.y1), y_last = std::min(ymax, t.clip.y2);
  for (int64_t y = y_first; y <= y_last; ++y) {
    crossings.clear();
    for (const Edge& e : edges) {
      if (y < e.y0 || y >= e.y1) continue;
      const int64_t num = (y - e.y0) * (e.x1 - e.x0), den = e.y1 - e.y0;
      crossings.push_back(Crossing{static_cast<double>(e.x0) + static_cast<double>(num) / static_cast<double>(den),
                                   e.x0, num, den});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& p, const Crossing& q) { return p.key < q.key; });
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const Crossing& l = crossings[k];
      const Crossing& r = crossings[k + 1];
      const int64_t xa = l.x0 + CeilDiv(l.num, l.den), xb = r.x0 + FloorDiv(r.num, r.den);
      if (xa <= xb) t.FillSpan(y, xa, xb, fill);
    }
  }

  raster::Stroker stroke(t, st_, false);
  for (uint16_t i = 0; i < count; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[(i + 1) % count];
    stroke.Segment(t.ox + a.x, t.oy + a.y, t.ox + b.x, t.oy + b.y);
  }
}

}  // namespace qdv
