// Pixel stepping of straight lines, clipped before stepping.
//
// A line from (x1, y1) to (x2, y2) steps one pixel at a time along its major axis (the
// axis with the larger extent; x when both are equal), from the first end to the second.
// At step i the minor coordinate is the first end's plus round(i * minor extent / major
// extent), halves rounded away from the first end, so every line is the same pixels each
// time it is drawn. Only the steps whose pixel lies in the clip rectangle are visited: the
// range of steps is found first (by bisection, since both coordinates move monotonically),
// so the work is bounded by the clipped length, not by the line's length.
//
// A thick line is three such lines, offset by one pixel to either side across the major
// axis; they never share a pixel. The dash pattern applies per step: bit 15 - (i mod 16).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "graphics/raster.h"

namespace qdv::raster {

// Visits (x, y) of each pixel of one thin line that lies in `clip` and whose pattern bit
// is set, in order from the first end.
template <class Visit>
void TraceThinLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern,
                   const Rect& clip, Visit&& visit) {
  if (clip.Empty() || pattern == 0) return;
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  // Major coordinate a, minor coordinate b.
  const int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  const int64_t da = x_major ? x2 - x1 : y2 - y1, db = x_major ? y2 - y1 : x2 - x1;
  const int64_t amin = x_major ? clip.x1 : clip.y1, amax = x_major ? clip.x2 : clip.y2;
  const int64_t bmin = x_major ? clip.y1 : clip.x1, bmax = x_major ? clip.y2 : clip.x2;
  const int64_t sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
  const int64_t n = std::llabs(da), m = std::llabs(db);
  const int64_t two_n = n > 0 ? 2 * n : 1;
  // Minor offset (in steps of sb) at step i.
  auto minor = [&](int64_t i) { return (2 * i * m + n) / two_n; };

  // Steps whose major coordinate is inside the clip rectangle.
  int64_t lo = 0, hi = n;
  if (sa > 0) {
    lo = std::max(lo, amin - a1);
    hi = std::min(hi, amax - a1);
  } else {
    lo = std::max(lo, a1 - amax);
    hi = std::min(hi, a1 - amin);
  }
  if (lo > hi) return;
  // Minor offsets allowed by the clip rectangle.
  const int64_t qlo = sb > 0 ? bmin - b1 : b1 - bmax;
  const int64_t qhi = sb > 0 ? bmax - b1 : b1 - bmin;
  if (minor(lo) < qlo) {  // first step with minor(i) >= qlo
    int64_t l = lo, h = hi + 1;
    while (l < h) {
      const int64_t mid = l + (h - l) / 2;
      if (minor(mid) >= qlo) h = mid; else l = mid + 1;
    }
    lo = l;
  }
  if (lo > hi) return;
  if (minor(hi) > qhi) {  // last step with minor(i) <= qhi
    int64_t l = lo - 1, h = hi;
    while (l < h) {
      const int64_t mid = l + (h - l + 1) / 2;
      if (minor(mid) <= qhi) l = mid; else h = mid - 1;
    }
    hi = l;
  }
  if (lo > hi || minor(lo) > qhi || minor(lo) < qlo) return;

  // Step from lo to hi with an error term.
  int64_t num = 2 * lo * m + n;
  int64_t q = num / two_n;
  int64_t r = num % two_n;
  int64_t a = a1 + sa * lo;
  for (int64_t i = lo; i <= hi; ++i) {
    if ((pattern >> (15 - (i & 15))) & 1) {
      const int64_t b = b1 + sb * q;
      if (x_major) visit(a, b); else visit(b, a);
    }
    a += sa;
    r += 2 * m;
    if (r >= two_n) {
      r -= two_n;
      ++q;
    }
  }
}

// Visits the pixels of a line of thickness 1 or 3 (see above).
template <class Visit>
void TraceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, bool thick,
               const Rect& clip, Visit&& visit) {
  TraceThinLine(x1, y1, x2, y2, pattern, clip, visit);
  if (!thick) return;
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  for (int64_t off : {-1, 1}) {
    if (x_major) TraceThinLine(x1, y1 + off, x2, y2 + off, pattern, clip, visit);
    else TraceThinLine(x1 + off, y1, x2 + off, y2, pattern, clip, visit);
  }
}

}  // namespace qdv::raster
