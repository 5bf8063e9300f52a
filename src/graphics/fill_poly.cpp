// Filled polygons.
//
// FillPoly takes the points as a closed polygon (the last point joins the first), fills it
// by the even-odd rule and then outlines it in the drawing colour and line style (copy
// mode). Self-intersections and repeated points are allowed. Rows are sampled through the
// pixel centres: an edge from y0 to y1 crosses the rows y0 <= y < y1 (horizontal edges
// cross none), and each pair of crossings, sorted by x, fills the pixels between them,
// both ends included. Crossings are exact (see Edge), and only rows inside the clip
// rectangle are scanned, so any coordinates give bounded work.
// Fewer than 2 points: -11. More than kMaxPolyPoints points: -6, nothing drawn.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/line_trace.h"
#include "graphics/raster.h"
#include "graphics/stroke.h"

namespace qdv {
namespace {

constexpr uint16_t kMaxPolyPoints = 8192;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Crossings are fixed-point numbers with kFraction bits of fraction.
constexpr int kFraction = 40;
constexpr int64_t kOne = int64_t{1} << kFraction, kHalf = kOne / 2, kSlack = int64_t{1} << 20;
// Added to an edge's `floor` before the shift, these give the crossing's ceiling, and the
// crossing rounded as a line drawn rightwards or leftwards rounds it (halves towards its
// second end).
constexpr int64_t kCeil = kOne - kSlack, kRoundRight = kHalf, kRoundLeft = kHalf - kSlack;

// An edge from (x0, y0) to (x1, y1), y0 < y1, the polygon's side `side`. From its first row
// on, `floor` holds its crossing of the current row, c = x0 + (y - y0) (x1 - x0) / (y1 - y0),
// in fixed point, stepped by one addition a row. It starts at c rounded up to the last
// place and steps by the slope rounded up, so after k rows it lies above c by less than
// k + 1 units of the last place. c's fraction is a multiple of 1 / (y1 - y0) (and that of
// c + 1/2 of half of that), so the floor, the ceiling (by kCeil) and the roundings come out
// exact while k + 1 <= kSlack <= 2^39 / (y1 - y0): points and the viewport's origin are
// 16-bit, so y1 - y0 < 2^17, and a screen has far fewer than 2^20 rows.
struct Edge {
  int64_t x0, y0, x1, y1;
  int64_t floor, step;
  // What a row's run reaches from it: kCeil (or 0 as the right edge) for the crossing, or
  // the rounding of the side's line when its pixels are written with the rows.
  int64_t low = kCeil, high = 0;
  uint16_t side = 0;

  // Made with its first row's crossing and its step (the divisions, done for all edges
  // together, overlap).
  Edge(int64_t xa, int64_t ya, int64_t xb, int64_t yb)
      : x0(xa), y0(ya), x1(xb), y1(yb), floor(xa * kOne), step(-FloorDiv((xa - xb) * kOne, yb - ya)) {}
  // Moves its first row down to y, as the clip rectangle's top cuts it: c = x0 + q + rem / den.
  void StartAt(int64_t y) {
    if (y <= y0) return;
    const int64_t den = y1 - y0, num = (y - y0) * (x1 - x0), q = FloorDiv(num, den), rem = num - q * den;
    floor += q * kOne + (rem * kOne + den - 1) / den;
  }
  void Advance(int64_t rows) { floor += rows * step; }
  int64_t Ceil() const { return (floor + kCeil) >> kFraction; }
  int64_t Floor() const { return floor >> kFraction; }
  // Orders crossings as far as the pixels care: a crossing on a pixel's centre before one
  // past it (both fill that pixel), crossings within one gap in any order.
  int64_t Key() const { return Floor() + Ceil(); }
};

// 1 when a's crossings of the rows y1 and y2 are at or left of b's, -1 when at or right of
// them, 0 when the edges cross between them: compared exactly, as fractions over the
// product of the edges' heights.
int Order(const Edge& a, const Edge& b, int64_t y1, int64_t y2) {
  const int64_t a_den = a.y1 - a.y0, b_den = b.y1 - b.y0;
  auto gap = [&](int64_t y) {  // b's crossing less a's, times both heights
    return (b.x0 * b_den + (y - b.y0) * (b.x1 - b.x0)) * a_den - (a.x0 * a_den + (y - a.y0) * (a.x1 - a.x0)) * b_den;
  };
  const int64_t g1 = gap(y1), g2 = gap(y2);
  if (g1 >= 0 && g2 >= 0) return 1;
  if (g1 <= 0 && g2 <= 0) return -1;
  return 0;
}

// What a call needs besides its pixels, kept from call to call so that a small polygon
// allocates nothing.
struct Scratch {
  std::vector<Edge> edges;   // by first row
  std::vector<Edge> active;  // the edges crossing the current row
  std::vector<int64_t> keys;
  std::vector<uint8_t> with_rows;  // by side: its pixels were written with the rows
};

template <class T, class Less>
void SortFew(T* first, T* last, Less less) {
  if (last - first < 2) return;  // an empty vector's data() may be null
  if (last - first > 16) return std::sort(first, last, less);
  for (T* i = first + 1; i < last; ++i)
    for (T* j = i; j > first && less(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
}

// The rows y..end - 1 of a band whose edge l lies left of r all through: each row from l's
// ceiling to r's floor, or, kMerge, from l.low to r.high, which widen it to the pixels of
// the sides' lines in that row (they lie next to it). A row between whose crossings no pixel
// centre lies gets only those pixels. Returns the pixels of the fill alone.
template <bool kMerge, class Put>
uint64_t LeftRightRows(const Edge& l, const Edge& r, uint8_t* row, int64_t width, int64_t x_lo, int64_t x_hi, int64_t y,
                       int64_t end, Put& put) {
  int64_t left = l.floor, right = r.floor;  // in locals: the stores to the pixels could otherwise change them
  const int64_t left_step = l.step, right_step = r.step, low = l.low, high = r.high;
  uint64_t written = 0;
  for (; y < end; ++y, row += width, left += left_step, right += right_step) {
    int64_t xa = (left + kCeil) >> kFraction, xb = right >> kFraction;
    if (!kMerge) xa = std::max(xa, x_lo), xb = std::min(xb, x_hi);  // a merged figure lies inside
    if (xa <= xb) {
      written += static_cast<uint64_t>(xb - xa + 1);
      if (kMerge) put(row, y, (left + low) >> kFraction, (right + high) >> kFraction);
      else put(row, y, xa, xb);
    } else if (kMerge) {
      if (low != kCeil) put(row, y, (left + low) >> kFraction, (left + low) >> kFraction);
      if (high != 0) put(row, y, (right + high) >> kFraction, (right + high) >> kFraction);
    }
  }
  return written;
}

// Fills the rows y_first..y_last (inside the clip rectangle) by the crossings of the edges,
// in bands of rows that the same edges cross: edges join at their first row and leave after
// their last. put(row, y, xa, xb) writes a run, clipped to the clip rectangle's columns.
// Returns the pixels of the fill alone. A side keeps s.with_rows only if all its rows were
// in bands of two edges, one left of the other.
template <class Put>
uint64_t ScanRows(Scratch& s, uint8_t* pixels, int64_t width, int64_t x_lo, int64_t x_hi, int64_t y_first,
                  int64_t y_last, bool merge, Put put) {
  std::vector<Edge>& edges = s.edges;
  std::erase_if(edges, [&](const Edge& e) { return e.y1 <= y_first || e.y0 > y_last; });
  SortFew(edges.data(), edges.data() + edges.size(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<Edge>& active = s.active;
  active.clear();
  s.keys.resize(edges.size());
  int64_t* const keys = s.keys.data();
  uint64_t written = 0;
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
    uint8_t* const row = pixels + y * width;
    const int order = active.size() == 2 ? Order(active[0], active[1], y, end - 1) : 0;
    if (order != 0) {  // a convex figure's band: one run a row
      const Edge& l = active[order > 0 ? 0 : 1];
      const Edge& r = active[order > 0 ? 1 : 0];
      written += merge ? LeftRightRows<true>(l, r, row, width, x_lo, x_hi, y, end, put)
                       : LeftRightRows<false>(l, r, row, width, x_lo, x_hi, y, end, put);
      for (Edge& e : active) e.Advance(end - y);
      y = end;
      continue;
    }
    for (const Edge& e : active) s.with_rows[e.side] = 0;
    const size_t n = active.size();
    for (; y < end; ++y) {
      uint8_t* const y_row = pixels + y * width;
      for (size_t i = 0; i < n; ++i) {
        keys[i] = active[i].Key();
        active[i].Advance(1);
      }
      SortFew(keys, keys + n, std::less<int64_t>());
      for (size_t k = 0; k + 1 < n; k += 2) {
        const int64_t xa = std::max((keys[k] + 1) >> 1, x_lo), xb = std::min(keys[k + 1] >> 1, x_hi);
        if (xa > xb) continue;
        put(y_row, y, xa, xb);
        written += static_cast<uint64_t>(xb - xa + 1);
      }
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
  const FillPatternType& rows =
      st_.fill.pattern == UserFill ? st_.user_pattern : raster::PredefinedFillPattern(st_.fill.pattern);
  uint64_t bits = 0;
  std::memcpy(&bits, rows.data(), sizeof(bits));
  const bool solid = bits == ~uint64_t{0};
  const auto fill_color = static_cast<uint8_t>(st_.fill.color);
  const bool thin_solid_line = st_.line.thickness != ThickWidth && raster::LinePatternBits(st_.line) == 0xFFFF;
  // A solid fill in a thin solid outline's colour, all inside the clip rectangle: the steep
  // sides' pixels (one a row) are written with the rows.
  bool inside = true;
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
    inside = inside && t.clip.Contains(ax, ay);
    if (ay == by) continue;
    Edge e = ay < by ? Edge(ax, ay, bx, by) : Edge(bx, by, ax, ay);
    e.side = i;
    if (std::llabs(bx - ax) < std::llabs(by - ay)) e.low = e.high = bx > ax ? kRoundRight : kRoundLeft;
    edges.push_back(e);
  }
  const bool merge = inside && solid && thin_solid_line && fill_color == st_.color;
  scratch.with_rows.assign(count, 0);
  for (Edge& e : edges) {
    if (merge && e.high != 0) scratch.with_rows[e.side] = 1;
    else e.low = kCeil, e.high = 0;
  }

  t.FillRows(ymin, ymax);
  const int64_t y_first = std::max(ymin, t.clip.y1), y_last = std::min(ymax, t.clip.y2);
  if (solid) {
    auto put = [color = fill_color](uint8_t* row, int64_t, int64_t xa, int64_t xb) {
      raster::FillBytes(row + xa, static_cast<size_t>(xb - xa + 1), color);
    };
    t.written += ScanRows(scratch, t.pixels, t.width, t.clip.x1, t.clip.x2, y_first, y_last, merge, put);
  } else {
    const raster::Fill fill = raster::CurrentFill(*this);
    auto put = [&fill](uint8_t* row, int64_t y, int64_t xa, int64_t xb) { raster::PatternRun(row, y, xa, xb, fill); };
    t.written += ScanRows(scratch, t.pixels, t.width, t.clip.x1, t.clip.x2, y_first, y_last, false, put);
  }

  // The outline: inside the clip rectangle, thin and solid, each side through the unclipped
  // line (a side written with the rows needs only its lower end, whose row it does not
  // cross); else through the stroker.
  if (inside && thin_solid_line) {
    for (uint16_t i = 0; i < count; ++i) {
      const PointType& a = points[i];
      const PointType& b = points[i + 1 < count ? i + 1 : 0];
      const int64_t ax = t.ox + a.x, ay = t.oy + a.y, bx = t.ox + b.x, by = t.oy + b.y;
      if (scratch.with_rows[i]) {
        const bool down = ay < by;
        t.pixels[(down ? by : ay) * t.width + (down ? bx : ax)] = st_.color;
        t.written += static_cast<uint64_t>(std::llabs(by - ay) + 1);
      } else {
        t.written += raster::InsideLine<false>(t.pixels, t.width, ax, ay, bx, by, st_.color);
      }
    }
    return;
  }
  raster::Stroker stroke(t, st_, false);
  for (uint16_t i = 0; i < count; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[i + 1 < count ? i + 1 : 0];
    stroke.Segment(t.ox + a.x, t.oy + a.y, t.ox + b.x, t.oy + b.y);
  }
}

}  // namespace qdv
