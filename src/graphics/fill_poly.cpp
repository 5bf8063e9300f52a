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

// An edge from (x0, y0) to (x1, y1), y0 < y1. Once started at a row, its crossing of the
// current row is x + rem / den (0 <= rem < den), found by one division and then stepped
// from row to row by additions.
struct Edge {
  int64_t x0, y0, x1, y1;
  int64_t x = 0, rem = 0, den = 1, dq = 0, dr = 0;

  void StartAt(int64_t y) {
    den = y1 - y0;
    dq = FloorDiv(x1 - x0, den);
    dr = (x1 - x0) - dq * den;
    x = x0;
    rem = 0;
    if (y > y0) {  // cut by the clip rectangle's top
      const int64_t num = (y - y0) * (x1 - x0), q = FloorDiv(num, den);
      x += q;
      rem = num - q * den;
    }
  }
  void Step() {  // without a branch: the carry is as often taken as not
    x += dq;
    rem += dr;
    const int64_t carry = rem >= den;
    x += carry;
    rem -= carry * den;
  }
  // The leftmost pixel at or right of the crossing (x is the rightmost at or left of it).
  int64_t Ceil() const { return x + (rem != 0); }
  // Orders crossings as far as the pixels care: a crossing on a pixel's centre before one
  // past it (both fill that pixel), crossings within one gap in any order.
  int64_t Key() const { return 2 * x + (rem != 0); }
};

// What a call needs besides its pixels, kept from call to call so that a small polygon
// allocates nothing.
struct Scratch {
  std::vector<Edge> edges;   // by first row
  std::vector<Edge> active;  // the edges crossing the current row
  std::vector<int64_t> keys;
};

template <class T, class Less>
void SortFew(T* first, T* last, Less less) {
  if (last - first > 16) return std::sort(first, last, less);
  for (T* i = first + 1; i < last; ++i)
    for (T* j = i; j > first && less(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
}

// Fills the rows y_first..y_last (inside the clip rectangle) by the crossings of the edges,
// in bands of rows that the same edges cross: edges join at their first row and leave after
// their last. put(row, y, xa, xb) writes a span, clipped to the clip rectangle's columns.
template <class Put>
uint64_t ScanRows(Scratch& s, uint8_t* pixels, int64_t width, int64_t x_lo, int64_t x_hi, int64_t y_first,
                  int64_t y_last, Put put) {
  std::vector<Edge>& edges = s.edges;
  std::erase_if(edges, [&](const Edge& e) { return e.y1 <= y_first || e.y0 > y_last; });
  SortFew(edges.data(), edges.data() + edges.size(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<Edge>& active = s.active;
  active.clear();
  s.keys.resize(edges.size());
  int64_t* const keys = s.keys.data();
  uint64_t written = 0;
  auto span = [&](uint8_t* row, int64_t y, int64_t xa, int64_t xb) {
    xa = std::max(xa, x_lo);
    xb = std::min(xb, x_hi);
    if (xa > xb) return;
    put(row, y, xa, xb);
    written += static_cast<uint64_t>(xb - xa + 1);
  };
  size_t next = 0;
  for (int64_t y = y_first; y <= y_last;) {
    std::erase_if(active, [y](const Edge& e) { return e.y1 <= y; });
    for (; next < edges.size() && edges[next].y0 <= y; ++next) {
      active.push_back(edges[next]);
      active.back().StartAt(y);
    }
    int64_t end = y_last + 1;  // the band's end: the next row where an edge joins or leaves
    if (next < edges.size()) end = std::min(end, edges[next].y0);
    for (const Edge& e : active) end = std::min(end, e.y1);
    uint8_t* row = pixels + y * width;
    if (active.size() == 2) {  // a convex figure's band: the span from the left's ceiling to the right's floor
      Edge a = active[0], b = active[1];
      for (; y < end; ++y, row += width) {
        span(row, y, std::min(a.Ceil(), b.Ceil()), std::max(a.x, b.x));
        a.Step();
        b.Step();
      }
      active[0] = a;
      active[1] = b;
      continue;
    }
    const size_t n = active.size();
    for (; y < end; ++y, row += width) {
      for (size_t i = 0; i < n; ++i) {
        keys[i] = active[i].Key();
        active[i].Step();
      }
      SortFew(keys, keys + n, std::less<int64_t>());
      for (size_t k = 0; k + 1 < n; k += 2) span(row, y, (keys[k] + 1) >> 1, keys[k + 1] >> 1);
    }
  }
  return written;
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
    const PointType& b = points[i + 1 < count ? i + 1 : 0];
    const int64_t ax = t.ox + a.x, ay = t.oy + a.y, bx = t.ox + b.x, by = t.oy + b.y;
    ymin = std::min(ymin, ay);
    ymax = std::max(ymax, ay);
    if (ay == by) continue;
    edges.push_back(ay < by ? Edge{.x0 = ax, .y0 = ay, .x1 = bx, .y1 = by}
                            : Edge{.x0 = bx, .y0 = by, .x1 = ax, .y1 = ay});
  }

  t.FillRows(ymin, ymax);
  const raster::Fill fill = raster::CurrentFill(*this);
  const int64_t y_first = std::max(ymin, t.clip.y1), y_last = std::min(ymax, t.clip.y2);
  if (fill.rows == FillPatternType{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) {
    const uint8_t color = fill.color;
    t.written += ScanRows(scratch, t.pixels, t.width, t.clip.x1, t.clip.x2, y_first, y_last,
                          [color](uint8_t* row, int64_t, int64_t xa, int64_t xb) {
                            raster::FillBytes(row + xa, static_cast<size_t>(xb - xa + 1), color);
                          });
  } else {
    t.written += ScanRows(
        scratch, t.pixels, t.width, t.clip.x1, t.clip.x2, y_first, y_last,
        [&fill](uint8_t* row, int64_t y, int64_t xa, int64_t xb) { raster::PatternRun(row, y, xa, xb, fill); });
  }

  raster::Stroker stroke(t, st_, false);
  for (uint16_t i = 0; i < count; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[i + 1 < count ? i + 1 : 0];
    stroke.Segment(t.ox + a.x, t.oy + a.y, t.ox + b.x, t.oy + b.y);
  }
}

}  // namespace qdv
