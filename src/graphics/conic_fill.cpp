// Filled ellipses and wedges by rows (see conic.h).
#include <algorithm>
#include <cstring>

#include "graphics/conic.h"
#include "graphics/conic_rows.h"

namespace qdv::raster {
namespace {

template <class Rows>
void FillArea(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range, const Fill& fill) {
  Rows rows(rx, ry);
  WedgeRows wedge(rx, ry, range);
  const RowRange visible(cy, ry, t.clip.y1, t.clip.y2);
  for (int64_t a = visible.first; a <= visible.last; ++a) {
    int64_t inner = 0, outer = 0, ys[2];
    rows.At(a, inner, outer);
    const int64_t xa = std::max(cx - outer, t.clip.x1), xb = std::min(cx + outer, t.clip.x2);
    if (xa > xb) continue;
    for (int i = 0, n = visible.Rows(a, ys); i < n; ++i) {
      const int64_t y = ys[i];
      if (range.full) {
        t.FillSpan(y, xa, xb, fill);
        continue;
      }
      // Runs of pixels inside the wedge. The centre pixel always belongs to it.
      ForEachRun(wedge.Row(y - cy, true), xa - cx, xb - cx,
                 [&](int64_t lo, int64_t hi) { t.FillSpan(y, cx + lo, cx + hi, fill); });
    }
  }
}

// Whether row y's fill pattern paints every pixel in `color`: the outline's runs in that
// colour, which lie within the row's fill, then change nothing. They are still counted, so
// that a call's work is the same either way.
inline bool CoversOutline(const Fill& fill, int64_t y, uint8_t color) {
  return fill.rows[y & 7] == 0xFF && fill.color == color;
}

template <class Rows>
void FillAndOutline(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const Fill& fill, uint8_t color) {
  Rows rows(rx, ry);
  const Rect& clip = t.clip;
  if (cx - rx >= clip.x1 && cx + rx <= clip.x2 && cy - ry >= clip.y1 && cy + ry <= clip.y2) {
    // Inside the clip rectangle: the rows a below and above the centre, unclipped (the
    // framebuffer in locals, as the stores could otherwise change them).
    uint8_t* const pixels = t.pixels;
    const int64_t width = t.width;
    uint64_t written = 0;
    if (fill.rows == FillPatternType{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF} && fill.color == color) {
      // Filled in the outline's colour: one run a row, the rows below and above at once.
      uint8_t* const centre = pixels + cy * width + cx;
      for (int64_t a = 0; a <= ry; ++a) {
        int64_t inner = 0, outer = 0;
        rows.At(a, inner, outer);
        const auto n = static_cast<size_t>(2 * outer + 1);
        const uint64_t ring = inner == 0 ? n : 2 * static_cast<uint64_t>(outer - inner + 1);
        if (a == 0) {
          FillBytes(centre - outer, n, color);
          written += n + ring;
        } else {
          FillBytesAt(n, color, centre + a * width - outer, centre - a * width - outer);
          written += 2 * (n + ring);
        }
      }
      t.written += written;
      return;
    }
    for (int64_t a = 0; a <= ry; ++a) {
      int64_t inner = 0, outer = 0, runs[2][2];
      rows.At(a, inner, outer);
      const int run_count = OutlineRuns(inner, outer, runs);
      for (int64_t y : {cy + a, cy - a}) {
        uint8_t* row = pixels + y * width;
        const bool covered = CoversOutline(fill, y, color);
        if (covered) FillBytes(row + cx - outer, static_cast<size_t>(2 * outer + 1), color);
        else PatternRun(row, y, cx - outer, cx + outer, fill);
        written += static_cast<uint64_t>(2 * outer + 1);
        for (int k = 0; k < run_count; ++k) {
          const auto n = static_cast<size_t>(runs[k][1] - runs[k][0] + 1);
          if (!covered) FillBytes(row + cx + runs[k][0], n, color);
          written += n;
        }
        if (a == 0) break;
      }
    }
    t.written += written;
    return;
  }
  const RowRange visible(cy, ry, clip.y1, clip.y2);
  for (int64_t a = visible.first; a <= visible.last; ++a) {
    int64_t inner = 0, outer = 0, ys[2], runs[2][2];
    rows.At(a, inner, outer);
    const int run_count = OutlineRuns(inner, outer, runs);
    for (int i = 0, n = visible.Rows(a, ys); i < n; ++i) {
      t.FillSpan(ys[i], cx - outer, cx + outer, fill);
      for (int k = 0; k < run_count; ++k) t.SolidSpan(ys[i], cx + runs[k][0], cx + runs[k][1], color);
    }
  }
}

// How many of the offsets lo..hi (within -outer..outer) the outline's runs of a row cover:
// all but those in the hole between them, -inner < x < inner.
inline uint64_t RingPixels(int64_t lo, int64_t hi, int64_t inner) {
  const int64_t hole = std::min(hi, inner - 1) - std::max(lo, 1 - inner) + 1;
  return static_cast<uint64_t>(hi - lo + 1 - std::max<int64_t>(hole, 0));
}

// Wedges inside the clip rectangle have at most this many rows above the centre (a screen
// is at most 400 rows high); their rows' offsets are found first, for each half to use.
constexpr int64_t kInsideRadius = 255;

// The outline offsets [inner[a], outer[a]] of the rows a = 0 .. ry of an ellipse with
// ry <= kInsideRadius and rx <= kNarrowRadius. `key` is 0 while the slot holds none.
struct InsideRows {
  uint64_t key;
  int16_t inner[kInsideRadius + 1], outer[kInsideRadius + 1];
};

// The rows of the radii, kept for the last radii of each of a few slots: the slices of a pie
// chart, or a figure drawn again, share their rows.
const InsideRows& RowsOf(int64_t rx, int64_t ry) {
  thread_local InsideRows slots[4];  // zeroed: no slot holds rows yet
  const uint64_t key = static_cast<uint64_t>(rx + 1) << 32 | static_cast<uint64_t>(ry + 1);
  InsideRows& slot = slots[(rx ^ ry) & 3];
  if (slot.key != key) {
    EllipseRowsOf<int64_t> rows(rx, ry);
    for (int64_t a = 0; a <= ry; ++a) {
      int64_t inner = 0, outer = 0;
      rows.At(a, inner, outer);
      slot.inner[a] = static_cast<int16_t>(inner);
      slot.outer[a] = static_cast<int16_t>(outer);
    }
    slot.key = key;
  }
  return slot;
}

// The bounds of one ray's side over the rows of its half (WedgeSweep::Bounds) for a wedge
// inside the clip rectangle. `key` is 0 while the slot holds none.
struct RayBounds {
  uint64_t key;
  int16_t bounds[kInsideRadius + 1];
};

// The bounds of the ray, kept for the last ray of each of a few slots: a wedge drawn again
// and wedges of one radius sharing an angle on the same side find them there. The sides
// (-inf, t] and [t, inf) have slots of their own, so that a half's two rays never share one.
const int16_t* BoundsOf(const WedgeRows& wedge, const WedgeSweep& sweep, const WedgeSweep::Ray& ray, bool up,
                        int64_t rx, int64_t ry, const int16_t* outer) {
  thread_local RayBounds slots[2][4];  // zeroed: no slot holds bounds yet
  // Every field is within its bits: degrees < 360, rx <= kNarrowRadius, ry <= kInsideRadius.
  const uint64_t key = 1 + (static_cast<uint64_t>(ray.degrees) | uint64_t{ray.start} << 9 | uint64_t{up} << 10 |
                            static_cast<uint64_t>(ry) << 11 | static_cast<uint64_t>(rx) << 19);
  RayBounds& slot = slots[up][(static_cast<uint64_t>(ray.degrees) + static_cast<uint64_t>(rx + ry)) & 3];
  if (slot.key != key) {
    WedgeSweep::Ray crossed = ray;  // the wedge leaves the crossings to those not kept
    wedge.FindCrossing(crossed);
    sweep.Bounds(
        crossed, up, ry, [&](int64_t a) { return outer[a]; }, slot.bounds);
    slot.key = key;
  }
  return slot.bounds;
}

// A wedge inside the clip rectangle: each row's runs in the wedge, filled and then given
// the outline's pixels that lie in them, written straight into the row (the framebuffer in
// locals, as the stores could otherwise change them).
void WedgeInside(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range, const Fill& fill,
                 uint8_t color) {
  const InsideRows& rows = RowsOf(rx, ry);
  const int16_t *const inner = rows.inner, *const outer = rows.outer;
  WedgeRows wedge(rx, ry, range, false);
  uint8_t* const centre = t.pixels + cy * t.width + cx;
  const int64_t width = t.width;
  uint64_t pattern = 0;  // the eight rows as one word: no library call to compare them
  std::memcpy(&pattern, fill.rows.data(), sizeof(pattern));
  const bool solid = pattern == ~uint64_t{0} && fill.color == color;
  uint64_t written = 0;
  // The centre row's runs and then the other rows' (a = |dy|), each through run(a, dy, lo, hi).
  auto sweep = [&](auto&& run) {
    bool has_centre = false;
    ForEachRun(wedge.Row(0, false), -outer[0], outer[0], [&](int64_t lo, int64_t hi) {
      run(0, 0, lo, hi);
      has_centre = has_centre || (lo <= 0 && hi >= 0);
    });
    if (!has_centre) PatternRun(centre - cx, cy, cx, cx, fill), ++written;  // the centre belongs
    const WedgeSweep halves(wedge);
    halves.Rows(
        ry, [&](int64_t a) { return outer[a]; },
        [&](const WedgeSweep::Ray& ray, bool up) { return BoundsOf(wedge, halves, ray, up, rx, ry, outer); }, run);
  };
  if (solid) {  // filled in the outline's colour: its pixels among the runs are only counted
    sweep([&](int64_t a, int64_t dy, int64_t lo, int64_t hi) {
      const auto n = static_cast<size_t>(hi - lo + 1);
      written += n + RingPixels(lo, hi, inner[a]);
      FillBytes(centre + dy * width + lo, n, color);
    });
  } else {  // filled, then given the outline's pixels among the runs
    sweep([&](int64_t a, int64_t dy, int64_t lo, int64_t hi) {
      written += static_cast<uint64_t>(hi - lo + 1) + RingPixels(lo, hi, inner[a]);
      uint8_t* const row = centre + dy * width;
      const int64_t y = cy + dy;
      PatternRun(row - cx, y, cx + lo, cx + hi, fill);
      if (CoversOutline(fill, y, color)) return;
      int64_t ring[2][2];
      for (int j = 0, m = OutlineRuns(inner[a], outer[a], ring); j < m; ++j) {
        const int64_t from = std::max(ring[j][0], lo), to = std::min(ring[j][1], hi);
        if (from <= to) FillBytes(row + from, static_cast<size_t>(to - from + 1), color);
      }
    });
  }
  t.written += written;
}

template <class Rows>
void FillAndOutlineRange(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range,
                         const Fill& fill, uint8_t color) {
  Rows rows(rx, ry);
  WedgeRows wedge(rx, ry, range);
  const RowRange visible(cy, ry, t.clip.y1, t.clip.y2);
  for (int64_t a = visible.first; a <= visible.last; ++a) {
    int64_t inner = 0, outer = 0, ys[2], ring[2][2];
    rows.At(a, inner, outer);
    const int ring_count = OutlineRuns(inner, outer, ring);
    const int64_t xa = std::max(cx - outer, t.clip.x1), xb = std::min(cx + outer, t.clip.x2);
    if (xa > xb) continue;
    for (int i = 0, n = visible.Rows(a, ys); i < n; ++i) {
      const int64_t y = ys[i];
      // The row's runs in the wedge.
      int64_t runs[2][2];
      int count = 0;
      bool has_centre = false;
      ForEachRun(wedge.Row(y - cy, false), xa - cx, xb - cx, [&](int64_t lo, int64_t hi) {
        runs[count][0] = lo, runs[count][1] = hi, ++count;
        has_centre = has_centre || (lo <= 0 && hi >= 0);
      });
      for (int k = 0; k < count; ++k) t.FillSpan(y, cx + runs[k][0], cx + runs[k][1], fill);
      if (y == cy && !has_centre && cx >= xa && cx <= xb) t.FillSpan(y, cx, cx, fill);  // the centre belongs
      // The outline's runs, where they lie in the wedge.
      const bool covered = CoversOutline(fill, y, color);
      for (int j = 0; j < ring_count; ++j)
        for (int k = 0; k < count; ++k) {
          const int64_t lo = std::max(ring[j][0], runs[k][0]), hi = std::min(ring[j][1], runs[k][1]);
          if (lo > hi) continue;
          if (!covered) t.SolidSpan(y, cx + lo, cx + hi, color);
          else t.written += static_cast<uint64_t>(hi - lo + 1);  // inside the clip rectangle, as the runs are
        }
    }
  }
}

}  // namespace

void FillEllipseArea(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range,
                     const Fill& fill) {
  if (t.clip.Empty() || range.point) return;
  WithEllipseRows(rx, ry, [&](auto kind) { FillArea<typename decltype(kind)::type>(t, cx, cy, rx, ry, range, fill); });
}

void FillAndOutlineEllipse(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const Fill& fill, uint8_t color) {
  if (t.clip.Empty()) return;
  WithEllipseRows(rx, ry,
                  [&](auto kind) { FillAndOutline<typename decltype(kind)::type>(t, cx, cy, rx, ry, fill, color); });
}

void FillAndOutlineWedge(Target& t, int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& range,
                         const Fill& fill, uint8_t color, const int64_t ends[2][2]) {
  if (t.clip.Empty()) return;
  const Rect& clip = t.clip;
  if (!range.point && rx <= kNarrowRadius && ry <= kInsideRadius && cx - rx >= clip.x1 && cx + rx <= clip.x2 &&
      cy - ry >= clip.y1 && cy + ry <= clip.y2) {
    WedgeInside(t, cx, cy, rx, ry, range, fill, color);
  } else if (!range.point) {
    WithEllipseRows(rx, ry, [&](auto kind) {
      FillAndOutlineRange<typename decltype(kind)::type>(t, cx, cy, rx, ry, range, fill, color);
    });
  }
  t.Plot(ends[0][0], ends[0][1], color);
  t.Plot(ends[1][0], ends[1][1], color);
}

}  // namespace qdv::raster
