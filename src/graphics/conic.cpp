// Ellipse outlines and arcs by rows (see conic.h); fills are in conic_fill.cpp.
#include "graphics/conic.h"

#include <algorithm>
#include <cmath>

#include "graphics/conic_rows.h"
#include "graphics/line_trace.h"

namespace qdv::raster {
namespace {

// A clipped round outline up to this radius is stepped by its octant, pixel by pixel; a
// larger one by its visible rows, so that its work stays bounded by the clip rectangle.
constexpr int64_t kClippedOctantRadius = 256;

// One pixel of the outline, widened for a thick outline.
void OutlinePixel(Target& t, int64_t x, int64_t y, bool thick, uint8_t color) {
  if (!thick) return t.Plot(x, y, color);
  for (int64_t yy = y - 1; yy <= y + 1; ++yy) t.SolidSpan(yy, x - 1, x + 1, color);
}

// The thin outline of a whole ellipse: each row's runs straight into the row.
template <class Rows>
void ThinOutline(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, uint8_t color) {
  Rows rows(rx, ry);
  const Rect clip = t.clip;
  uint8_t* const pixels = t.pixels;
  const int64_t width = t.width;
  uint64_t written = 0;
  if (cx - rx >= clip.x1 && cx + rx <= clip.x2 && cy - ry >= clip.y1 && cy + ry <= clip.y2) {
    // Inside the clip rectangle: the rows a below and above the centre at once, unclipped.
    uint8_t* below = pixels + cy * width + cx;
    uint8_t* above = below;
    for (int64_t a = 0; a < ry; ++a, below += width, above -= width) {
      int64_t inner = 0, outer = 0;
      rows.At(a, inner, outer);
      const size_t n = static_cast<size_t>(outer - inner + 1);
      if (a > 0) FillBytesAt(n, color, below - outer, below + inner, above - outer, above + inner);
      else FillBytesAt(n, color, below - outer, below + inner);
      written += (a > 0 ? 4 : 2) * n;
    }
    int64_t inner = 0, outer = 0;
    rows.At(ry, inner, outer);  // the top and bottom rows: one run each
    const size_t n = static_cast<size_t>(2 * outer + 1);
    FillBytes(below - outer, n, color);
    if (ry > 0) FillBytes(above - outer, n, color);
    t.written += written + (ry > 0 ? 2 : 1) * n;
    return;
  }
  const RowRange visible(cy, ry, clip.y1, clip.y2);
  for (int64_t a = visible.first; a <= visible.last; ++a) {
    int64_t inner = 0, outer = 0, ys[2], runs[2][2], spans[2][2];
    rows.At(a, inner, outer);
    int count = 0;
    for (int k = 0, n = OutlineRuns(inner, outer, runs); k < n; ++k) {
      const int64_t xa = std::max(cx + runs[k][0], clip.x1), xb = std::min(cx + runs[k][1], clip.x2);
      if (xa <= xb) spans[count][0] = xa, spans[count][1] = xb, ++count;
    }
    for (int i = 0, n = visible.Rows(a, ys); i < n; ++i) {
      uint8_t* row = pixels + ys[i] * width;
      for (int k = 0; k < count; ++k) {
        FillBytes(row + spans[k][0], static_cast<size_t>(spans[k][1] - spans[k][0] + 1), color);
        written += static_cast<uint64_t>(spans[k][1] - spans[k][0] + 1);
      }
    }
  }
  t.written += written;
}

// A round thin outline (rx == ry == r, r >= 2) by one octant: row a's pixels from
// max(a, inner) to outer, each with its mirror images (the outline is symmetric about the
// diagonals as well as the axes, so they are its other pixels), while outer >= a. The rows
// are those of EllipseRowsOf, stepped here for one radius: x = round(W((2a + 1) / 2)) and
// slack = 4 r^2 - (2a + 1)^2 - (2x - 1)^2. Row 0 is the four pixels at distance r on the
// axes; a row's pixel on the diagonal is the octant's last. put(dx, dy) writes one pixel,
// eight(p, a) the eight images of (p, a); returns the pixels written.
template <class Put, class Eight>
uint64_t RoundOctant(int64_t r, Put&& put, Eight&& eight) {
  put(r, 0), put(-r, 0), put(0, r), put(0, -r);
  uint64_t written = 4;
  int64_t outer = r, x = r, slack = 4 * r - 2;
  for (int64_t a = 1; outer >= a; ++a) {
    slack -= 8 * a;  // from row a - 1's lower edge to row a's
    while (slack < 0 && x > 0) slack += 8 * x - 8, --x;
    if (outer == a) {
      put(a, a), put(-a, a), put(a, -a), put(-a, -a);
      return written + 4;
    }
    eight(outer, a);
    written += 8;
    for (int64_t p = std::max(x + 1, a); p < outer; ++p) {  // a row of more than one pixel: rare
      if (p > a) {
        eight(p, a);
        written += 8;
      } else {
        put(a, a), put(-a, a), put(a, -a), put(-a, -a);
        written += 4;
      }
    }
    outer = x;
  }
  return written;
}

// The round outline inside the clip rectangle, unclipped.
[[gnu::noinline]] void RoundOutlineInside(Target& t, int64_t cx, int64_t cy, int64_t r, uint8_t color) {
  const int64_t width = t.width;
  uint8_t* const c = t.pixels + cy * width + cx;
  t.written += RoundOctant(
      r, [&](int64_t dx, int64_t dy) { c[dy * width + dx] = color; },
      [&](int64_t p, int64_t a) {
        uint8_t *down = c + a * width, *up = c - a * width, *below = c + p * width, *above = c - p * width;
        down[p] = down[-p] = up[p] = up[-p] = color;
        below[a] = below[-a] = above[a] = above[-a] = color;
      });
}

// The same over the clip rectangle, each pixel tested; only those inside are counted.
[[gnu::noinline]] void RoundOutlineClipped(Target& t, int64_t cx, int64_t cy, int64_t r, uint8_t color) {
  const Rect clip = t.clip;  // in locals: the stores could otherwise change them
  uint8_t* const pixels = t.pixels;
  const int64_t width = t.width;
  uint64_t outside = 0;
  // Inside when both offsets from the clip rectangle's corner are at most its extent (one
  // unsigned comparison each).
  const uint64_t x_span = static_cast<uint64_t>(clip.x2 - clip.x1), y_span = static_cast<uint64_t>(clip.y2 - clip.y1);
  const int64_t x0 = cx - clip.x1, y0 = cy - clip.y1;
  auto put = [&](int64_t dx, int64_t dy) {
    if (static_cast<uint64_t>(x0 + dx) <= x_span && static_cast<uint64_t>(y0 + dy) <= y_span)
      pixels[(cy + dy) * width + cx + dx] = color;
    else ++outside;
  };
  const uint64_t all = RoundOctant(r, put, [&](int64_t p, int64_t a) {
    put(p, a), put(-p, a), put(p, -a), put(-p, -a);
    put(a, p), put(-a, p), put(a, -p), put(-a, -p);
  });
  t.written += all - outside;
}

// A thick outline, or the arc of a range.
template <class Rows>
void Outline(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range, bool thick,
             uint8_t color) {
  Rows rows(rx, ry);
  const int64_t pad = thick ? 1 : 0;
  const int64_t x_lo = t.clip.x1 - pad, x_hi = t.clip.x2 + pad;
  WedgeRows wedge(rx, ry, range);
  const RowRange visible(cy, ry, t.clip.y1 - pad, t.clip.y2 + pad);
  for (int64_t a = visible.first; a <= visible.last; ++a) {
    int64_t inner = 0, outer = 0, ys[2], runs[2][2];
    rows.At(a, inner, outer);
    const int run_count = OutlineRuns(inner, outer, runs);
    for (int i = 0, n = visible.Rows(a, ys); i < n; ++i) {
      const int64_t y = ys[i];
      WedgeRow in_range;
      if (!range.full) in_range = wedge.Row(y - cy, false);
      for (int k = 0; k < run_count; ++k) {
        const int64_t xa = std::max(cx + runs[k][0], x_lo), xb = std::min(cx + runs[k][1], x_hi);
        if (xa > xb) continue;
        if (range.full) {  // thick
          for (int64_t yy = y - 1; yy <= y + 1; ++yy) t.SolidSpan(yy, xa - 1, xb + 1, color);
          continue;
        }
        ForEachRun(in_range, xa - cx, xb - cx, [&](int64_t lo, int64_t hi) {
          if (!thick) return t.SolidSpan(y, cx + lo, cx + hi, color);
          for (int64_t x = cx + lo; x <= cx + hi; ++x) OutlinePixel(t, x, y, thick, color);
        });
      }
    }
  }
}

}  // namespace

void EllipsePoint(int64_t cx, int64_t cy, int64_t rx, int64_t ry, int degrees, int64_t& x, int64_t& y) {
  if (degrees % 90 == 0) {  // on an axis: exact
    const int quarter = (degrees / 90) % 4;
    x = cx + (quarter == 0 ? rx : quarter == 2 ? -rx : 0);
    y = cy + (quarter == 1 ? -ry : quarter == 3 ? ry : 0);
    return;
  }
  double c = 1, s = 0;
  CosSinDeg(degrees, c, s);
  x = RoundHalfAway(static_cast<double>(cx) + static_cast<double>(rx) * c);
  y = RoundHalfAway(static_cast<double>(cy) - static_cast<double>(ry) * s);
}

const RadiusSteps& RadiusStepsOf(int64_t dx, int64_t dy, int64_t width) {
  thread_local RadiusSteps slots[8];  // zeroed: no slot holds steps yet
  // |dx|, |dy| < 2^20 and width < 2^16: every field within its bits, and the key not 0.
  const uint64_t key = static_cast<uint64_t>(dx + (1 << 20)) << 40 | static_cast<uint64_t>(dy + (1 << 20)) << 16 |
                       static_cast<uint64_t>(width);
  RadiusSteps& slot = slots[static_cast<uint64_t>(3 * dx + dy) & 7];
  if (slot.key == key) return slot;
  slot.count = 0;
  LineOffsets(0, 0, dx, dy, width,
              [&slot](int64_t offset) { slot.offsets[slot.count++] = static_cast<int32_t>(offset); });
  slot.key = key;
  return slot;
}

void DrawEllipseOutline(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range, bool thick,
                        uint8_t color) {
  if (t.clip.Empty()) return;
  const Rect& clip = t.clip;
  if (range.full && !thick && rx == ry && rx >= 2) {
    if (cx - rx >= clip.x1 && cx + rx <= clip.x2 && cy - ry >= clip.y1 && cy + ry <= clip.y2)
      return RoundOutlineInside(t, cx, cy, rx, color);
    if (rx <= kClippedOctantRadius) return RoundOutlineClipped(t, cx, cy, rx, color);
  }
  if (!range.point) {
    WithEllipseRows(rx, ry, [&](auto kind) {
      using Rows = typename decltype(kind)::type;
      if (range.full && !thick) return ThinOutline<Rows>(t, cx, cy, rx, ry, color);
      Outline<Rows>(t, cx, cy, rx, ry, range, thick, color);
    });
  }
  if (!range.full) {
    int64_t x = 0, y = 0;
    EllipsePoint(cx, cy, rx, ry, range.start, x, y);
    OutlinePixel(t, x, y, thick, color);
    EllipsePoint(cx, cy, rx, ry, range.end, x, y);
    OutlinePixel(t, x, y, thick, color);
  }
}

}  // namespace qdv::raster
