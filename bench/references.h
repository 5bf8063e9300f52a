// The reference loops the benchmarks time beside the library: what a programmer writes from
// a textbook over a plain byte array, without the library's state, clipping rectangle or
// patterns: row memsets, Bresenham's line, the midpoint circle and ellipse, a span fill.
// Each returns the pixels it wrote, so that the counters read alike.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qdv::ref {

// A byte array of w x h pixels.
struct Bitmap {
  int w, h;
  std::vector<uint8_t> px;
  Bitmap(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
  uint8_t* Row(int y) { return px.data() + static_cast<size_t>(y) * w; }
};

// memset of each row of the box (x1, y1) - (x2, y2), clipped to the bitmap; the width is
// not known to the compiler, as it is not to the library.
inline uint64_t RowMemsets(Bitmap& b, int x1, int y1, int x2, int y2, uint8_t color) {
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= b.w) x2 = b.w - 1;
  if (y2 >= b.h) y2 = b.h - 1;
  if (x1 > x2 || y1 > y2) return 0;
  size_t n = static_cast<size_t>(x2 - x1 + 1);
  benchmark::DoNotOptimize(n);
  for (int y = y1; y <= y2; ++y) std::memset(b.Row(y) + x1, color, n);
  return n * static_cast<uint64_t>(y2 - y1 + 1);
}

// Bresenham's line, every octant, both ends inside the bitmap; exclusive-or when `xor_mode`.
inline uint64_t Bresenham(Bitmap& b, int x1, int y1, int x2, int y2, uint8_t color, bool xor_mode = false) {
  uint64_t pixels = 0;
  int x = x1, y = y1;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    uint8_t& p = b.px[static_cast<size_t>(y) * b.w + x];
    p = xor_mode ? static_cast<uint8_t>(p ^ color) : color;
    ++pixels;
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  return pixels;
}

// A pixel, clipped to the bitmap.
inline uint64_t Plot(Bitmap& b, int x, int y, uint8_t color) {
  if (x < 0 || y < 0 || x >= b.w || y >= b.h) return 0;
  b.px[static_cast<size_t>(y) * b.w + x] = color;
  return 1;
}

// The midpoint circle: eight octants, each pixel clipped.
inline uint64_t MidpointCircle(Bitmap& b, int cx, int cy, int r, uint8_t color) {
  uint64_t pixels = 0;
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    pixels += Plot(b, cx + x, cy + y, color) + Plot(b, cx - x, cy + y, color) + Plot(b, cx + x, cy - y, color) +
              Plot(b, cx - x, cy - y, color) + Plot(b, cx + y, cy + x, color) + Plot(b, cx - y, cy + x, color) +
              Plot(b, cx + y, cy - x, color) + Plot(b, cx - y, cy - x, color);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  return pixels;
}

// The midpoint ellipse: two regions, four quadrants, each pixel clipped.
inline uint64_t MidpointEllipse(Bitmap& b, int cx, int cy, int rx, int ry, uint8_t color) {
  uint64_t pixels = 0;
  auto four = [&](int x, int y) {
    pixels += Plot(b, cx + x, cy + y, color) + Plot(b, cx - x, cy + y, color) + Plot(b, cx + x, cy - y, color) +
              Plot(b, cx - x, cy - y, color);
  };
  const int64_t a2 = int64_t{rx} * rx, b2 = int64_t{ry} * ry;
  int64_t x = 0, y = ry, px = 0, py = 2 * a2 * y;
  int64_t p = b2 - a2 * ry + a2 / 4;
  while (px < py) {  // region 1: steps in x
    four(static_cast<int>(x), static_cast<int>(y));
    ++x;
    px += 2 * b2;
    if (p < 0) {
      p += b2 + px;
    } else {
      --y;
      py -= 2 * a2;
      p += b2 + px - py;
    }
  }
  p = b2 * (2 * x + 1) * (2 * x + 1) / 4 + a2 * (y - 1) * (y - 1) - a2 * b2;
  while (y >= 0) {  // region 2: steps in y
    four(static_cast<int>(x), static_cast<int>(y));
    --y;
    py -= 2 * a2;
    if (p > 0) {
      p += a2 - py;
    } else {
      ++x;
      px += 2 * b2;
      p += a2 - py + px;
    }
  }
  return pixels;
}

// The scanline span fill with a stack of seeds: the region of pixels that are neither of
// the border colour nor of the fill colour (the bitmap itself marks what is filled).
struct Seed {
  int x, y;
};
inline uint64_t SpanFill(Bitmap& b, int sx, int sy, uint8_t border, uint8_t color, std::vector<Seed>& stack) {
  auto inside = [&](const uint8_t* row, int x) { return row[x] != border && row[x] != color; };
  uint64_t pixels = 0;
  stack.clear();
  stack.push_back({sx, sy});
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    uint8_t* row = b.Row(y);
    if (!inside(row, x)) continue;
    int l = x, r = x;
    while (l > 0 && inside(row, l - 1)) --l;
    while (r < b.w - 1 && inside(row, r + 1)) ++r;
    for (int i = l; i <= r; ++i) row[i] = color;
    pixels += static_cast<uint64_t>(r - l + 1);
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= b.h) continue;
      const uint8_t* next = b.Row(ny);
      bool in_run = false;
      for (int i = l; i <= r; ++i) {
        const bool in = inside(next, i);
        if (in && !in_run) stack.push_back({i, ny});
        in_run = in;
      }
    }
  }
  return pixels;
}

}  // namespace qdv::ref
