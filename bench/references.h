// The references the library is timed against: for each operation the fastest plain code
// that writes the same pixels over a byte array, without the library's state: memset of
// rows, Bresenham's line split by octant with pointer stepping, a mask-table glyph loop,
// a pattern fill of 8-byte words, a row loop for exclusive-or images, the midpoint circle
// and ellipse, a span fill. Each returns the pixels it wrote.
#pragma once

#include <array>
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

// memset of each row of the box (x1, y1) - (x2, y2), clipped to the bitmap.
inline uint64_t RowMemsets(Bitmap& b, int x1, int y1, int x2, int y2, uint8_t color) {
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= b.w) x2 = b.w - 1;
  if (y2 >= b.h) y2 = b.h - 1;
  if (x1 > x2 || y1 > y2) return 0;
  const size_t n = static_cast<size_t>(x2 - x1 + 1);
  for (int y = y1; y <= y2; ++y) std::memset(b.Row(y) + x1, color, n);
  return n * static_cast<uint64_t>(y2 - y1 + 1);
}

// One octant's loop: `n` + 1 pixels from p, `major` bytes a step, `minor` more when the
// error term passes 2n. The minor coordinate is round(i * m / n), halves away from the
// first end.
template <bool kXor>
inline void OctantRun(uint8_t* p, int n, int m, int major, int minor, uint8_t color) {
  int error = n;
  const int two_n = 2 * n, two_m = 2 * m;
  for (int i = 0; i <= n; ++i) {
    if (kXor) *p ^= color;
    else *p = color;
    p += major;
    error += two_m;
    if (error >= two_n) {
      error -= two_n;
      p += minor;
    }
  }
}

// Bresenham's line from the first end to the second, both inside the bitmap, each octant
// its own loop with a constant major step; exclusive-or when kXor.
template <bool kXor = false>
inline uint64_t Bresenham(Bitmap& b, int x1, int y1, int x2, int y2, uint8_t color) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 <= x2 ? 1 : -1, sy = y1 <= y2 ? b.w : -b.w;
  uint8_t* p = b.Row(y1) + x1;
  if (dx >= dy) {
    if (dy == 0) {  // a row
      uint8_t* from = sx > 0 ? p : p - dx;
      if (kXor)
        for (int i = 0; i <= dx; ++i) from[i] ^= color;
      else std::memset(from, color, static_cast<size_t>(dx + 1));
    } else if (sx > 0) {
      OctantRun<kXor>(p, dx, dy, 1, sy, color);
    } else {
      OctantRun<kXor>(p, dx, dy, -1, sy, color);
    }
    return static_cast<uint64_t>(dx + 1);
  }
  if (sy > 0) OctantRun<kXor>(p, dy, dx, b.w, sx, color);
  else OctantRun<kXor>(p, dy, dx, -b.w, sx, color);
  return static_cast<uint64_t>(dy + 1);
}

// Each 8-bit glyph row as a word whose byte k is 0xFF where bit 7 - k is set.
inline const std::array<uint64_t, 256>& RowMasks() {
  static const std::array<uint64_t, 256> masks = [] {
    std::array<uint64_t, 256> m{};
    for (int bits = 0; bits < 256; ++bits)
      for (int k = 0; k < 8; ++k)
        if ((bits >> (7 - k)) & 1) m[bits] |= uint64_t{0xFF} << (8 * k);  // little-endian
    return m;
  }();
  return masks;
}

// An 8 x 8 glyph at (x, y), inside the bitmap: one masked blend of a word per row.
inline uint64_t MaskedGlyph(Bitmap& b, int x, int y, const uint8_t glyph[8], uint8_t color) {
  const std::array<uint64_t, 256>& masks = RowMasks();
  const uint64_t ink = 0x0101010101010101ull * color;
  uint64_t pixels = 0;
  uint8_t* p = b.Row(y) + x;
  for (int row = 0; row < 8; ++row, p += b.w) {
    const uint64_t m = masks[glyph[row]];
    uint64_t word;
    std::memcpy(&word, p, 8);
    word = (word & ~m) | (ink & m);
    std::memcpy(p, &word, 8);
    pixels += static_cast<uint64_t>(__builtin_popcount(glyph[row]));
  }
  return pixels;
}

// The bitmap filled with an 8 x 8 pattern (bit 7 the leftmost pixel, set bits in `color`,
// clear bits 0) aligned to its origin, eight pixels a word; the width a multiple of 8.
inline uint64_t PatternFill(Bitmap& b, const uint8_t pattern[8], uint8_t color) {
  const std::array<uint64_t, 256>& masks = RowMasks();
  const uint64_t ink = 0x0101010101010101ull * color;
  for (int y = 0; y < b.h; ++y) {
    const uint64_t word = ink & masks[pattern[y & 7]];
    uint8_t* p = b.Row(y);
    for (int x = 0; x < b.w; x += 8) std::memcpy(p + x, &word, 8);
  }
  return static_cast<uint64_t>(b.w) * b.h;
}

// An image of w x h pixels combined by exclusive-or at (x, y), inside the bitmap.
inline uint64_t XorImage(Bitmap& b, int x, int y, const uint8_t* image, int w, int h) {
  for (int row = 0; row < h; ++row, image += w) {
    uint8_t* p = b.Row(y + row) + x;
    for (int i = 0; i < w; ++i) p[i] ^= image[i];
  }
  return static_cast<uint64_t>(w) * h;
}

// A pixel, clipped to the bitmap.
inline uint64_t Plot(Bitmap& b, int x, int y, uint8_t color) {
  if (x < 0 || y < 0 || x >= b.w || y >= b.h) return 0;
  b.px[static_cast<size_t>(y) * b.w + x] = color;
  return 1;
}

// The midpoint circle, eight octants; a circle inside the bitmap is written without a
// clip test, any other pixel by pixel.
inline uint64_t MidpointCircle(Bitmap& b, int cx, int cy, int r, uint8_t color) {
  uint64_t pixels = 0;
  const bool inside = cx - r >= 0 && cy - r >= 0 && cx + r < b.w && cy + r < b.h;
  uint8_t* const c = b.px.data() + static_cast<size_t>(cy) * b.w + cx;
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    if (inside) {
      const int xw = x * b.w, yw = y * b.w;
      c[yw + x] = c[yw - x] = c[-yw + x] = c[-yw - x] = color;
      c[xw + y] = c[xw - y] = c[-xw + y] = c[-xw - y] = color;
      pixels += 8;
    } else {
      pixels += Plot(b, cx + x, cy + y, color) + Plot(b, cx - x, cy + y, color) + Plot(b, cx + x, cy - y, color) +
                Plot(b, cx - x, cy - y, color) + Plot(b, cx + y, cy + x, color) + Plot(b, cx - y, cy + x, color) +
                Plot(b, cx + y, cy - x, color) + Plot(b, cx - y, cy - x, color);
    }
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
