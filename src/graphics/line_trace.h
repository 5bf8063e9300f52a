// Pixel stepping of straight lines, clipped before stepping.
//
// A line from (x1, y1) to (x2, y2) steps one pixel at a time along its major axis (the
// axis with the larger extent; x when both are equal), from the first end to the second.
// At step i the minor coordinate is the first end's plus round(i * minor extent / major
// extent), halves rounded away from the first end, so every line is the same pixels each
// time it is drawn. Only the steps whose pixel lies in the clip rectangle are visited: the
// range of steps is found first (by bisection, since both coordinates move monotonically),
// so the work is bounded by the clipped length, not by the line's length. Coordinates
// may be any 64-bit values up to 2^60 in magnitude (internal callers scale far beyond the
// 16-bit interface); lines beyond that are not drawn.
//
// A thick line is three such lines, offset by one pixel to either side across the major
// axis; they never share a pixel. The dash pattern applies per step: bit 15 - (i mod 16).
//
// ClipLine gives the clipped steps to callers that walk the framebuffer themselves (the
// stroker, in its hot loop); TraceThinLine and TraceLine hand each pixel to a callback.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "graphics/raster.h"

namespace qdv::raster {

// The clipped steps of one thin line: steps first..last (counted from the first end)
// lie in the clip rectangle; (x, y) is the pixel of step `first`. From one step to the
// next the major coordinate moves by one; the minor one moves when the error term
// `error` (kept in [0, two_n)) reaches two_n after adding two_m.
struct LineSteps {
  bool x_major = true;
  int64_t first = 0, last = -1;
  int64_t x = 0, y = 0;
  int64_t major_step = 1, minor_step = 1;  // signed unit steps along x or y
  int64_t error = 0, two_m = 0, two_n = 1;
};

// Coordinates beyond this magnitude are refused (no line is drawn), so that no
// difference or error term can overflow.
constexpr int64_t kMaxLineCoordinate = int64_t{1} << 60;

// Clips a thin line; false when no pixel of it lies in `clip`.
inline bool ClipLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Rect& clip, LineSteps& out) {
  if (clip.Empty()) return false;
  for (int64_t v : {x1, y1, x2, y2})
    if (v > kMaxLineCoordinate || v < -kMaxLineCoordinate) return false;
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  // Major coordinate a, minor coordinate b.
  const int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  const int64_t da = x_major ? x2 - x1 : y2 - y1, db = x_major ? y2 - y1 : x2 - x1;
  const int64_t amin = x_major ? clip.x1 : clip.y1, amax = x_major ? clip.x2 : clip.y2;
  const int64_t bmin = x_major ? clip.y1 : clip.x1, bmax = x_major ? clip.y2 : clip.x2;
  const int64_t sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
  const int64_t n = std::llabs(da), m = std::llabs(db);
  const int64_t two_n = n > 0 ? 2 * n : 1;
  if (clip.Contains(x1, y1) && clip.Contains(x2, y2)) {  // inside: every step, no division
    out = LineSteps{x_major, 0, n, x1, y1, sa, sb, n, 2 * m, two_n};
    return true;
  }
  // Minor offset (in steps of sb) at step i. The product needs more than 64 bits only
  // when the extents exceed 2^30 (then GCC's and Clang's 128-bit integers).
  const bool narrow = n <= (int64_t{1} << 30);
  auto minor = [&](int64_t i) {
    if (narrow) return (2 * i * m + n) / two_n;
    return static_cast<int64_t>((static_cast<__int128>(2) * i * m + n) / two_n);
  };

  // Steps whose major coordinate is inside the clip rectangle.
  int64_t lo = 0, hi = n;
  if (sa > 0) {
    lo = std::max(lo, amin - a1);
    hi = std::min(hi, amax - a1);
  } else {
    lo = std::max(lo, a1 - amax);
    hi = std::min(hi, a1 - amin);
  }
  if (lo > hi) return false;
  // Minor offsets allowed by the clip rectangle.
  const int64_t qlo = sb > 0 ? bmin - b1 : b1 - bmax;
  const int64_t qhi = sb > 0 ? bmax - b1 : b1 - bmin;
  if (minor(lo) < qlo) {  // first step with minor(i) >= qlo
    int64_t l = lo, h = hi + 1;
    while (l < h) {
      const int64_t mid = l + (h - l) / 2;
      if (minor(mid) >= qlo) h = mid;
      else l = mid + 1;
    }
    lo = l;
  }
  if (lo > hi) return false;
  if (minor(hi) > qhi) {  // last step with minor(i) <= qhi
    int64_t l = lo - 1, h = hi;
    while (l < h) {
      const int64_t mid = l + (h - l + 1) / 2;
      if (minor(mid) <= qhi) l = mid;
      else h = mid - 1;
    }
    hi = l;
  }
  if (lo > hi || minor(lo) > qhi || minor(lo) < qlo) return false;

  const __int128 num = narrow ? static_cast<__int128>(2 * lo * m + n) : static_cast<__int128>(2) * lo * m + n;
  const int64_t q = narrow ? static_cast<int64_t>(num) / two_n : static_cast<int64_t>(num / two_n);
  const int64_t a = a1 + sa * lo, b = b1 + sb * q;
  out.x_major = x_major;
  out.first = lo;
  out.last = hi;
  out.x = x_major ? a : b;
  out.y = x_major ? b : a;
  out.major_step = sa;
  out.minor_step = sb;
  out.error = narrow ? static_cast<int64_t>(num) % two_n : static_cast<int64_t>(num % two_n);
  out.two_m = 2 * m;
  out.two_n = two_n;
  return true;
}

// A shallow thin solid line (two pixels a row or more, dx >= 2 dy > 0) with both ends
// inside the clip rectangle, copied: each row's pixels as one run, written by FillBytes.
// Step i lies floor((2 i dy + dx) / 2 dx) rows from the first end, so the row k >= 1 starts
// at step ceil((2k - 1) dx / 2 dy); those starts are stepped by additions.
inline void RowRuns(uint8_t* p, int64_t dx, int64_t dy, int64_t sx, int64_t minor, uint8_t color) {
  const int64_t two_dy = 2 * dy, whole = dx / two_dy, part = dx % two_dy;
  const int64_t carry = 2 * part >= two_dy, step = 2 * whole + carry, step_part = 2 * part - carry * two_dy;
  int64_t next = whole, next_part = part;  // (2k - 1) dx / 2 dy = next + next_part / 2 dy, from k = 1
  int64_t start = 0;
  auto run = [&](int64_t length) {
    FillBytes(sx > 0 ? p : p - length + 1, static_cast<size_t>(length), color);
    p += sx * length + minor;
  };
  for (int64_t k = 1; k <= dy; ++k) {
    const int64_t end = next + (next_part != 0);  // the first step of row k
    run(end - start);
    start = end;
    next += step;
    next_part += step_part;
    if (next_part >= two_dy) next_part -= two_dy, ++next;
  }
  run(dx + 1 - start);
}

// Copied shallow lines at least this long go by their rows' runs (shorter ones spend more on
// the run's set-up than on their pixels).
constexpr int64_t kRowRunsFrom = 16;

// The n + 1 steps of a line whose major extent is n and minor extent m (n >= m >= 0), from
// position p on, as ClipLine's steps go: put(p) at each step, then p moves by `major`, and
// by `minor` too when the error term overflows. p is a framebuffer address or an offset.
template <class Position, class Put>
inline void OctantWalk(Position p, int64_t n, int64_t m, int64_t major, int64_t minor, Put&& put) {
  // The error term less 2n, so that the sign of the sum decides the minor step and the
  // count runs down to zero: no comparison of its own for either.
  int64_t error = -n;
  const int64_t two_n = 2 * n, two_m = 2 * m;
  for (int64_t left = n + 1; left != 0; --left) {
    put(p);
    p += major;
    error += two_m;
    if (error >= 0) {
      error -= two_n;
      p += minor;
    }
  }
}

template <bool kXor>
inline void OctantSteps(uint8_t* p, int64_t n, int64_t m, int64_t major, int64_t minor, uint8_t color) {
  OctantWalk(p, n, m, major, minor, [color](uint8_t* q) {
    if (kXor) *q ^= color;
    else *q = color;
  });
}

// The steps of the thin line (x1, y1)-(x2, y2) as offsets in a framebuffer `stride` pixels
// wide: put(offset) at each, in order from the first end (the pixels InsideLine writes).
template <class Put>
inline void LineOffsets(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t stride, Put&& put) {
  const int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  const int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? stride : -stride, start = y1 * stride + x1;
  if (dx >= dy) OctantWalk(start, dx, dy, sx, sy, put);
  else OctantWalk(start, dy, dx, sy, sx, put);
}

// A thin solid line with both ends inside the clip rectangle, stepped as ClipLine's steps go
// but without clipping: each octant its own loop with a constant step, a shallow copied one
// by its rows' runs (RowRuns), a row with one FillBytes (copy) or one loop (exclusive-or).
// Returns the pixels written.
template <bool kXor>
inline uint64_t InsideLine(uint8_t* pixels, int64_t width, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                           uint8_t color) {
  const int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  uint8_t* p = pixels + y1 * width + x1;
  if (dx >= dy) {
    if (dy == 0) {
      uint8_t* from = pixels + y1 * width + std::min(x1, x2);
      if (kXor)
        for (int64_t i = 0; i <= dx; ++i) from[i] ^= color;
      else FillBytes(from, static_cast<size_t>(dx + 1), color);
    } else {
      const int64_t minor = y2 > y1 ? width : -width;
      if (!kXor && dx >= 2 * dy && dx >= kRowRunsFrom) RowRuns(p, dx, dy, x2 > x1 ? 1 : -1, minor, color);
      else if (x2 > x1) OctantSteps<kXor>(p, dx, dy, 1, minor, color);
      else OctantSteps<kXor>(p, dx, dy, -1, minor, color);
    }
    return static_cast<uint64_t>(dx + 1);
  }
  const int64_t major = y2 > y1 ? width : -width;
  if (x2 >= x1) OctantSteps<kXor>(p, dy, dx, major, 1, color);
  else OctantSteps<kXor>(p, dy, dx, major, -1, color);
  return static_cast<uint64_t>(dy + 1);
}

// The thin lines that make a line of thickness 1 or 3: the line itself and, for a thick
// line, its two neighbours across the major axis. Returns how many were stored.
inline int ThickLineParts(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool thick, int64_t parts[3][4]) {
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  int count = 0;
  for (int64_t off : {int64_t{0}, int64_t{-1}, int64_t{1}}) {
    if (off != 0 && !thick) break;
    const int64_t ox = x_major ? 0 : off, oy = x_major ? off : 0;
    parts[count][0] = x1 + ox;
    parts[count][1] = y1 + oy;
    parts[count][2] = x2 + ox;
    parts[count][3] = y2 + oy;
    ++count;
  }
  return count;
}

// Visits (x, y) of each pixel of one thin line that lies in `clip` and whose pattern bit
// is set, in order from the first end.
template <class Visit>
void TraceThinLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, const Rect& clip, Visit&& visit) {
  LineSteps line;
  if (pattern == 0 || !ClipLine(x1, y1, x2, y2, clip, line)) return;
  int64_t x = line.x, y = line.y, error = line.error;
  for (int64_t i = line.first; i <= line.last; ++i) {
    if ((pattern >> (15 - (i & 15))) & 1) visit(x, y);
    if (line.x_major) x += line.major_step;
    else y += line.major_step;
    error += line.two_m;
    if (error >= line.two_n) {
      error -= line.two_n;
      if (line.x_major) y += line.minor_step;
      else x += line.minor_step;
    }
  }
}

// Visits the pixels of a line of thickness 1 or 3 (see above).
template <class Visit>
void TraceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, bool thick, const Rect& clip,
               Visit&& visit) {
  int64_t parts[3][4];
  const int count = ThickLineParts(x1, y1, x2, y2, thick, parts);
  for (int k = 0; k < count; ++k)
    TraceThinLine(parts[k][0], parts[k][1], parts[k][2], parts[k][3], pattern, clip, visit);
}

}  // namespace qdv::raster
