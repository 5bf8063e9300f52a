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

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A crossing of a row: x = floor + rem / den, 0 <= rem < den.
struct Crossing {
  int64_t floor, rem, den;
};

inline bool Before(const Crossing& p, const Crossing& q) {
  return p.floor < q.floor || (p.floor == q.floor && p.rem * q.den < q.rem * p.den);
}

// An edge from (x0, y0) to (x1, y1), y0 < y1, stepped from row to row: its crossing of the
// current row is x0 + q + rem / den, found by one division at its first row and by
// additions after that.
struct Edge {
  int64_t x0, y0, x1, y1;
  int64_t q = 0, rem = 0, den = 1, dq = 0, dr = 0;
  bool started = false;

  Crossing At(int64_t y) {
    if (!started) {
      den = y1 - y0;
      dq = FloorDiv(x1 - x0, den);
      dr = (x1 - x0) - dq * den;
      const int64_t num = (y - y0) * (x1 - x0);
      q = FloorDiv(num, den);
      rem = num - q * den;
      started = true;
    } else {  // the next row (without a branch: the carry is as often taken as not)
      q += dq;
      rem += dr;
      const int64_t carry = rem >= den;
      q += carry;
      rem -= carry * den;
    }
    return Crossing{x0 + q, rem, den};
  }
};

// Fills row y between its n crossings: the pixels from each crossing of an odd place in
// their order to the next, each span by span(xa, xb).
template <class Span>
void FillRow(Crossing* c, size_t n, Span&& span) {
  if (n == 2) {  // a convex figure's row: the span between the two crossings
    int64_t xa = 0, xb = 0;
    if (c[0].floor != c[1].floor) {
      const Crossing& l = c[0].floor < c[1].floor ? c[0] : c[1];
      xa = l.floor + (l.rem != 0);  // ceil of the left
      xb = std::max(c[0].floor, c[1].floor);
    } else {  // both in one pixel: it is filled when either lies on its centre
      xa = c[0].floor + (c[0].rem != 0 && c[1].rem != 0);
      xb = c[0].floor;
    }
    if (xa <= xb) span(xa, xb);
    return;
  }
  if (n <= 8) {  // a few crossings: insertion sort
    for (size_t i = 1; i < n; ++i)
      for (size_t j = i; j > 0 && Before(c[j], c[j - 1]); --j) std::swap(c[j], c[j - 1]);
  } else {
    std::sort(c, c + n, [](const Crossing& p, const Crossing& q) { return Before(p, q); });
  }
  for (size_t k = 0; k + 1 < n; k += 2) {
    const int64_t xa = c[k].floor + (c[k].rem != 0), xb = c[k + 1].floor;  // ceil of the left, floor of the right
    if (xa <= xb) span(xa, xb);
  }
}

// What a call needs besides its pixels, kept from call to call so that a small polygon
// allocates nothing.
struct Scratch {
  std::vector<Edge> edges;
  std::vector<Edge*> active;
  std::vector<Crossing> crossings;
};

// Fills the rows y_first..y_last (inside the clip rectangle) by the crossings of `edges`, in
// bands of rows that the same edges cross: edges join at their first row and leave after
// their last.
void ScanRows(raster::Target& t, Scratch& s, int64_t y_first, int64_t y_last, const raster::Fill& fill) {
  std::vector<Edge>& edges = s.edges;
  std::erase_if(edges, [&](const Edge& e) { return e.y1 <= y_first || e.y0 > y_last; });
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<Edge*>& active = s.active;
  active.clear();
  s.crossings.resize(edges.size());
  Crossing* const crossings = s.crossings.data();
  // In locals: the stores to the pixels could otherwise change them.
  uint8_t* const pixels = t.pixels;
  const int64_t width = t.width, x_lo = t.clip.x1, x_hi = t.clip.x2;
  const bool solid = fill.rows == FillPatternType{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint64_t written = 0;
  size_t next = 0;
  for (int64_t y = y_first; y <= y_last;) {
    while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
    int64_t end = y_last + 1;  // the band's end: the next row where an edge joins or leaves
    if (next < edges.size()) end = std::min(end, edges[next].y0);
    for (const Edge* e : active) end = std::min(end, e->y1);
    Edge* const* const band = active.data();
    const size_t n = active.size();
    for (; y < end; ++y) {
      for (size_t i = 0; i < n; ++i) crossings[i] = band[i]->At(y);
      uint8_t* const row = pixels + y * width;
      FillRow(crossings, n, [&](int64_t xa, int64_t xb) {
        xa = std::max(xa, x_lo);
        xb = std::min(xb, x_hi);
        if (xa > xb) return;
        if (solid) raster::FillBytes(row + xa, static_cast<size_t>(xb - xa + 1), fill.color);
        else raster::PatternRun(row, y, xa, xb, fill);
        written += static_cast<uint64_t>(xb - xa + 1);
      });
    }
  }
  t.written += written;
}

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
  t.work = raster::Work::kBlock;
  thread_local Scratch scratch;
  std::vector<Edge>& edges = scratch.edges;
  edges.clear();
  int64_t ymin = INT64_MAX, ymax = INT64_MIN;
  for (uint16_t i = 0; i < count; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[(i + 1) % count];
    const int64_t ax = t.ox + a.x, ay = t.oy + a.y, bx = t.ox + b.x, by = t.oy + b.y;
    ymin = std::min(ymin, ay);
    ymax = std::max(ymax, ay);
    if (ay == by) continue;
    edges.push_back(ay < by ? Edge{.x0 = ax, .y0 = ay, .x1 = bx, .y1 = by}
                            : Edge{.x0 = bx, .y0 = by, .x1 = ax, .y1 = ay});
  }

  t.FillRows(ymin, ymax);
  const raster::Fill fill = raster::CurrentFill(*this);
  ScanRows(t, scratch, std::max(ymin, t.clip.y1), std::min(ymax, t.clip.y2), fill);

  raster::Stroker stroke(t, st_, false);
  for (uint16_t i = 0; i < count; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[(i + 1) % count];
    stroke.Segment(t.ox + a.x, t.oy + a.y, t.ox + b.x, t.oy + b.y);
  }
}

}  // namespace qdv
