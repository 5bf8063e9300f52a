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

// Orders crossings as far as the pixels care (at: a crossing in fixed point): a crossing on
// a pixel's centre before one past it (both fill that pixel), crossings within one gap in any
// order.
int64_t Key(int64_t at) { return (at >> kFraction) + ((at + kCeil) >> kFraction); }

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
  // When its side's line is written with the rows: that line's pixels in a row it crosses
  // run from (floor + low) >> kFraction to (floor + high) >> kFraction, kept to the side's
  // columns x_min..x_max (see LineOffsets).
  int64_t low, high, x_min, x_max;
  uint16_t side;
  bool down;     // the side is drawn downwards
  bool shallow;  // the side's line has several pixels in a row (|dx| >= |dy|)

  Edge() = default;
  // Made with its first row's crossing and its step (the divisions, done for all edges
  // together, overlap), for side `i` drawn from (ax, ay) to (bx, by).
  Edge(int64_t xa, int64_t ya, int64_t xb, int64_t yb, uint16_t i, int64_t ax, int64_t ay, int64_t bx, int64_t by)
      : x0(xa), y0(ya), x1(xb), y1(yb), floor(xa * kOne), step(-FloorDiv((xa - xb) * kOne, yb - ya)), side(i) {
    LineOffsets(ax, ay, bx, by);
  }
  // Moves its first row down to y, as the clip rectangle's top cuts it: c = x0 + q + rem / den.
  void StartAt(int64_t y) {
    if (y <= y0) return;
    const int64_t den = y1 - y0, num = (y - y0) * (x1 - x0), q = FloorDiv(num, den), rem = num - q * den;
    floor += q * kOne + (rem * kOne + den - 1) / den;
  }
  void Advance(int64_t rows) { floor += rows * step; }

  // Sets low and high for the side's line drawn from (ax, ay) to (bx, by). A steep line has
  // one pixel a row, the crossing rounded as the line rounds it. A shallow one (|dx| >= |dy|)
  // has in row y the steps between its crossings of y - 1/2 and y + 1/2, the one nearer the
  // first end included, the other not: c less half the step (that half rounded down, by
  // less than two units of the last place) and c plus half the step (rounded up, by less
  // than one), so they lie above the exact ones by less than k + 3 units; their fractions
  // are multiples of 1 / 2 (y1 - y0), so the exactness bound above holds for them.
  void LineOffsets(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    x_min = std::min(ax, bx), x_max = std::max(ax, bx);
    down = by > ay;
    shallow = std::llabs(bx - ax) >= std::llabs(by - ay);
    if (!shallow) {
      low = high = bx > ax ? kRoundRight : kRoundLeft;
      return;
    }
    const int64_t minus = -((step - 2) >> 1), plus = (step + 1) >> 1;
    const int64_t near = down ? minus : plus, far = down ? plus : minus;
    if (bx > ax) low = near + kCeil, high = far - kSlack;  // ceil(near) .. ceil(far) - 1
    else low = far + kOne, high = near;                    // floor(far) + 1 .. floor(near)
  }
  // The side's line's pixels in a row the edge crosses, its floor at that row being `at`.
  int64_t LineLow(int64_t at) const { return std::max((at + low) >> kFraction, x_min); }
  int64_t LineHigh(int64_t at) const { return std::min((at + high) >> kFraction, x_max); }
};

// 1 when a's crossings of the rows y1 and y2 are at or left of b's, -1 when at or right of
// them, 0 when the edges cross between them: compared exactly, as fractions over the
// product of the edges' heights.
inline int Order(const Edge& a, const Edge& b, int64_t y1, int64_t y2) {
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
  std::vector<Edge> sides;   // a polygon of many sides' edges, by side
  std::vector<Edge> edges;   // by first row
  std::vector<Edge> active;  // the edges crossing the current row
  std::vector<int64_t> keys;
  std::vector<uint8_t> with_rows;  // a polygon of many sides' marks
};

template <class T, class Less>
void SortFew(T* first, T* last, Less less) {
  if (last - first < 2) return;  // an empty vector's data() may be null
  if (last - first > 16) return std::sort(first, last, less);
  for (T* i = first + 1; i < last; ++i)
    for (T* j = i; j > first && less(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
}

// Four keys sorted by five exchanges of no branch (the rows of a band of four edges).
inline void SortFour(int64_t* k) {
  auto exchange = [k](int i, int j) {
    const int64_t a = k[i], b = k[j];
    k[i] = std::min(a, b);
    k[j] = std::max(a, b);
  };
  exchange(0, 1);
  exchange(2, 3);
  exchange(0, 2);
  exchange(1, 3);
  exchange(1, 2);
}

// The rows y..end - 1 of a band whose edge l lies left of r all through: each row from l's
// ceiling to r's floor (kMerge 0), or widened to the pixels of the sides' lines in that row:
// each line holds a pixel next to its crossing, so l's starts the run and r's ends it, but
// for a shallow line (kMerge 2 or 3: l's, r's or both), which may reach past the other end.
// A row between whose crossings no pixel centre lies gets only the lines' pixels. Returns
// the pixels of the fill alone.
template <int kMerge, class Put>
uint64_t LeftRightRows(const Edge& l, const Edge& r, uint8_t* row, int64_t width, int64_t x_lo, int64_t x_hi, int64_t y,
                       int64_t end, Put put) {  // put by value: a local the pixels cannot change
  constexpr bool kShallowLeft = kMerge == 2 || kMerge == 4, kShallowRight = kMerge == 3 || kMerge == 4;
  int64_t left = l.floor, right = r.floor;  // in locals: the stores to the pixels could otherwise change them
  const int64_t left_step = l.step, right_step = r.step;
  const int64_t l_low = l.low, l_high = l.high, r_low = r.low, r_high = r.high;
  uint64_t written = 0;
  // A shallow line's run needs its columns' bounds only in its edge's first row (where the
  // crossing of the row's upper half lies past its end): the band's first row is peeled.
  auto one = [&](auto bounded) {
    auto low = [&](const Edge& e, int64_t at, int64_t offset) {
      return bounded ? e.LineLow(at) : (at + offset) >> kFraction;
    };
    auto high = [&](const Edge& e, int64_t at, int64_t offset) {
      return bounded ? e.LineHigh(at) : (at + offset) >> kFraction;
    };
    int64_t xa = (left + kCeil) >> kFraction, xb = right >> kFraction;
    if (kMerge == 0) xa = std::max(xa, x_lo), xb = std::min(xb, x_hi);  // a merged figure lies inside
    if (xa <= xb) {
      written += static_cast<uint64_t>(xb - xa + 1);
      if (kMerge == 0) return put(row, y, xa, xb);
      int64_t from = low(l, left, l_low), to = high(r, right, r_high);
      if (kShallowRight) from = std::min(from, low(r, right, r_low));
      if (kShallowLeft) to = std::max(to, high(l, left, l_high));
      put(row, y, from, to);
    } else if (kMerge != 0) {
      put(row, y, l.LineLow(left), l.LineHigh(left));
      put(row, y, r.LineLow(right), r.LineHigh(right));
    }
  };
  constexpr bool kPeel = kShallowLeft || kShallowRight;
  if (kPeel && y < end) {
    one(std::true_type{});
    ++y, row += width, left += left_step, right += right_step;
  }
  for (; y < end; ++y, row += width, left += left_step, right += right_step) one(std::false_type{});
  return written;
}

// Where a call's rows go: the pixels from row 0, its width, the clip rectangle's columns (a
// merged figure lies inside them) and put(row, y, xa, xb), which writes a run.
template <class Put>
struct Rows {
  uint8_t* pixels;
  int64_t width, x_lo, x_hi;
  bool merge;
  Put& put;
  uint8_t* with_rows;    // by side: its pixels were written with the rows
  uint64_t written = 0;  // the pixels of the fill alone

  // The rows y..end - 1 of a band of the two edges a and b, which it moves on to end: one
  // run a row with no sort when one lies left of the other all through, else each row's
  // crossings ordered (and then neither side's line is written with the rows).
  void Band(Edge& a, Edge& b, int64_t y, int64_t end) {
    uint8_t* row = pixels + y * width;
    const int order = Order(a, b, y, end - 1);
    if (order != 0) {
      const Edge& l = order > 0 ? a : b;
      const Edge& r = order > 0 ? b : a;
      const int kind = merge ? 1 + l.shallow + 2 * r.shallow : 0;
      written += kind == 0   ? LeftRightRows<0>(l, r, row, width, x_lo, x_hi, y, end, put)
                 : kind == 1 ? LeftRightRows<1>(l, r, row, width, x_lo, x_hi, y, end, put)
                 : kind == 2 ? LeftRightRows<2>(l, r, row, width, x_lo, x_hi, y, end, put)
                 : kind == 3 ? LeftRightRows<3>(l, r, row, width, x_lo, x_hi, y, end, put)
                             : LeftRightRows<4>(l, r, row, width, x_lo, x_hi, y, end, put);
      a.Advance(end - y);
      b.Advance(end - y);
      return;
    }
    with_rows[a.side] = with_rows[b.side] = 0;
    Edge* both[2] = {&a, &b};
    SortedRows<2>(both, y, end);
  }
  // The rows y..end - 1 of a band of the kN edges e, which it moves on to end: each row's
  // crossings sorted, and the pixels between the first and the second, the third and the
  // fourth ... (in locals: the stores to the pixels could otherwise change them).
  template <size_t kN>
  [[gnu::noinline]] void SortedRows(Edge* const* e, int64_t y, int64_t end) {  // out of the bands' way
    int64_t at[kN], step[kN];
    for (size_t i = 0; i < kN; ++i) at[i] = e[i]->floor, step[i] = e[i]->step;
    Put local = put;
    uint64_t count = 0;
    for (uint8_t* row = pixels + y * width; y < end; ++y, row += width) {
      int64_t keys[kN];
      for (size_t i = 0; i < kN; ++i) keys[i] = Key(at[i]), at[i] += step[i];
      if (kN == 4) SortFour(keys);
      else if (keys[1] < keys[0]) std::swap(keys[0], keys[1]);
      for (size_t k = 0; k < kN; k += 2) count += Run(local, row, y, keys[k], keys[k + 1]);
    }
    for (size_t i = 0; i < kN; ++i) e[i]->floor = at[i];
    written += count;
  }
  // The pixels whose centres lie from the crossing of key ka to that of kb; returns how many.
  uint64_t Run(Put& to, uint8_t* row, int64_t y, int64_t ka, int64_t kb) const {
    const int64_t xa = std::max((ka + 1) >> 1, x_lo), xb = std::min(kb >> 1, x_hi);
    if (xa > xb) return 0;
    to(row, y, xa, xb);
    return static_cast<uint64_t>(xb - xa + 1);
  }
};

// The rows y_first..y_last (inside the clip rectangle) of a polygon whose edges, in the
// order of its sides, are one chain drawn downwards and one drawn upwards (every convex
// polygon): each row of ymin..ymax - 1 is crossed by one edge of each, so each band is the
// two chains' current edges, and the edge after one that ends starts at its last row + 1.
// Returns false, doing nothing, for any other polygon.
template <class Put>
bool ChainRows(Edge* edges, size_t n, Rows<Put>& rows, int64_t y_first, int64_t y_last, int64_t ymax) {
  size_t first_down = n, turns = 0;  // first_down: the first edge of the downward chain
  for (size_t i = 0; i < n; ++i) {
    const bool down = edges[i].down, before = edges[i == 0 ? n - 1 : i - 1].down;
    if (down != before) ++turns;
    if (down && !before) first_down = i;
  }
  if (turns != 2) return false;
  const int64_t stop = std::min(y_last + 1, ymax);
  if (y_first >= stop) return true;
  size_t a = first_down, b = first_down == 0 ? n - 1 : first_down - 1;  // each chain's edge at the top
  auto next = [n](size_t i, bool forward) { return forward ? (i + 1 == n ? 0 : i + 1) : (i == 0 ? n - 1 : i - 1); };
  while (edges[a].y1 <= y_first) a = next(a, true);
  while (edges[b].y1 <= y_first) b = next(b, false);
  edges[a].StartAt(y_first);
  edges[b].StartAt(y_first);
  for (int64_t y = y_first; y < stop;) {
    const int64_t end = std::min({edges[a].y1, edges[b].y1, stop});
    rows.Band(edges[a], edges[b], y, end);
    y = end;
    if (edges[a].y1 == y) a = next(a, true);
    if (edges[b].y1 == y) b = next(b, false);
  }
  return true;
}

// Fills the rows y_first..y_last (inside the clip rectangle) by the crossings of the n
// edges, in bands of rows that the same edges cross: edges join at their first row and leave
// after their last. A side keeps with_rows only if all its rows were in bands of two edges,
// one left of the other.
template <class Put>
void ScanRows(Scratch& s, Edge* sides, size_t n_sides, Rows<Put>& rows, int64_t y_first, int64_t y_last, int64_t ymax) {
  if (ChainRows(sides, n_sides, rows, y_first, y_last, ymax)) return;
  std::vector<Edge>& edges = s.edges;
  edges.assign(sides, sides + n_sides);
  std::erase_if(edges, [&](const Edge& e) { return e.y1 <= y_first || e.y0 > y_last; });
  SortFew(edges.data(), edges.data() + edges.size(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<Edge>& active = s.active;
  active.clear();
  s.keys.resize(edges.size());
  int64_t* const keys = s.keys.data();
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
    if (active.size() == 2) {
      rows.Band(active[0], active[1], y, end);
      y = end;
      continue;
    }
    for (const Edge& e : active) rows.with_rows[e.side] = 0;
    const size_t n = active.size();
    if (n == 4) {
      Edge* four[4] = {&active[0], &active[1], &active[2], &active[3]};
      rows.template SortedRows<4>(four, y, end);
      y = end;
      continue;
    }
    for (; y < end; ++y) {
      uint8_t* const row = rows.pixels + y * rows.width;
      for (size_t i = 0; i < n; ++i) {
        keys[i] = Key(active[i].floor);
        active[i].Advance(1);
      }
      SortFew(keys, keys + n, std::less<int64_t>());
      for (size_t k = 0; k + 1 < n; k += 2) rows.written += rows.Run(rows.put, row, y, keys[k], keys[k + 1]);
    }
  }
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
  // A solid fill in a thin solid outline's colour, all inside the clip rectangle: the sides'
  // pixels are written with the rows.
  bool inside = true;
  thread_local Scratch scratch;
  // A few sides' edges and marks on the stack, more in the scratch vectors (which only grow).
  constexpr uint16_t kFew = 16;
  Edge few_edges[kFew];
  uint8_t few_marks[kFew];
  const bool few = count <= kFew;
  if (!few && scratch.sides.size() < count) scratch.sides.resize(count), scratch.with_rows.resize(count);
  size_t n_edges = 0;
  int64_t ymin = INT64_MAX, ymax = INT64_MIN;
  for (uint16_t i = 0; i < count; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[i + 1 < count ? i + 1 : 0];
    const int64_t ax = t.ox + a.x, ay = t.oy + a.y, bx = t.ox + b.x, by = t.oy + b.y;
    ymin = std::min(ymin, ay);
    ymax = std::max(ymax, ay);
    inside = inside && t.clip.Contains(ax, ay);
    if (ay == by) continue;
    const Edge e = ay < by ? Edge(ax, ay, bx, by, i, ax, ay, bx, by) : Edge(bx, by, ax, ay, i, ax, ay, bx, by);
    if (few) few_edges[n_edges++] = e;
    else scratch.sides[n_edges++] = e;
  }
  Edge* const sides = few ? few_edges : scratch.sides.data();
  uint8_t* const with_rows = few ? few_marks : scratch.with_rows.data();
  std::memset(with_rows, 0, count);
  const bool merge = inside && solid && thin_solid_line && fill_color == st_.color;
  if (merge)
    for (size_t i = 0; i < n_edges; ++i) with_rows[sides[i].side] = 1;

  t.FillRows(ymin, ymax);
  const int64_t y_first = std::max(ymin, t.clip.y1), y_last = std::min(ymax, t.clip.y2);
  auto scan = [&](auto put, bool merged) {
    Rows<decltype(put)> r{t.pixels, t.width, t.clip.x1, t.clip.x2, merged, put, with_rows};
    ScanRows(scratch, sides, n_edges, r, y_first, y_last, ymax);
    t.written += r.written;
  };
  if (solid) {
    scan([color = fill_color](uint8_t* row, int64_t, int64_t xa,
                              int64_t xb) { raster::FillBytes(row + xa, static_cast<size_t>(xb - xa + 1), color); },
         merge);
  } else {
    const raster::Fill fill = raster::CurrentFill(*this);
    scan([&fill](uint8_t* row, int64_t y, int64_t xa, int64_t xb) { raster::PatternRun(row, y, xa, xb, fill); }, false);
  }

  // The outline: inside the clip rectangle, thin and solid, each side through the unclipped
  // line (a side written with the rows needs only its pixels in the row of its lower end,
  // which it does not cross); else through the stroker.
  if (inside && thin_solid_line) {
    for (size_t i = 0; i < n_edges; ++i) {
      const Edge& e = sides[i];
      if (!with_rows[e.side]) continue;
      const int64_t at = e.x1 * kOne, xa = e.LineLow(at);
      raster::FillBytes(t.pixels + e.y1 * t.width + xa, static_cast<size_t>(e.LineHigh(at) - xa + 1), st_.color);
      t.written += static_cast<uint64_t>(std::max(e.x_max - e.x_min, e.y1 - e.y0) + 1);
    }
    for (uint16_t i = 0; i < count; ++i) {
      if (with_rows[i]) continue;
      const PointType& a = points[i];
      const PointType& b = points[i + 1 < count ? i + 1 : 0];
      t.written +=
          raster::InsideLine<false>(t.pixels, t.width, t.ox + a.x, t.oy + a.y, t.ox + b.x, t.oy + b.y, st_.color);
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
