// Clipped pixel, span and rectangle writing (see raster.h).
#include "graphics/raster.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "graphics/graphics.h"
#include "machine/machine.h"

namespace qdv::raster {

// The clip test comes first because the pixel address is computed without a check of its own.
// Pixel x = 10 has x & 7 = 2, so bit 5 of the pattern row decides between the fill colour and 0.
// Both outcomes count as a written pixel.
void Target::PlotFill(int64_t x, int64_t y, const Fill& fill) {
  if (!clip.Contains(x, y)) return;
  const bool set = (fill.rows[y & 7] >> (7 - (x & 7))) & 1;
  pixels[y * width + x] = set ? fill.color : 0;
  ++written;
}

void Target::FillSpan(int64_t y, int64_t xa, int64_t xb, const Fill& fill) {
  if (xa > xb) std::swap(xa, xb);
  if (y < clip.y1 || y > clip.y2) return;
  xa = std::max(xa, clip.x1);
  xb = std::min(xb, clip.x2);
  if (xa > xb) return;
  // Row(y) is formed after the clip tests, so PatternRun gets a row and ends that lie inside the
  // clip rectangle.
  PatternRun(Row(y), y, xa, xb, fill);
  written += static_cast<uint64_t>(xb - xa + 1);
}

void Target::FillRect(int64_t xa, int64_t ya, int64_t xb, int64_t yb, const Fill& fill) {
  if (xa > xb) std::swap(xa, xb);
  if (ya > yb) std::swap(ya, yb);
  xa = std::max(xa, clip.x1);
  xb = std::min(xb, clip.x2);
  ya = std::max(ya, clip.y1);
  yb = std::min(yb, clip.y2);
  if (xa > xb || ya > yb) return;
  const bool solid = fill.rows == FillPatternType{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const uint64_t rows = static_cast<uint64_t>(yb - ya + 1), n = static_cast<uint64_t>(xb - xa + 1);
  written += rows * n;
  // Full-width rows follow one another in memory without gaps, so one memset covers them: 200 rows
  // of 320 pixels are 64000 bytes. A narrower rectangle has to go row by row, or the pixels beside
  // it would be overwritten.
  if (solid && xa == 0 && xb == width - 1) {  // whole rows: one block
    std::memset(Row(ya), fill.color, static_cast<size_t>(rows * n));
    return;
  }
  uint8_t* row = Row(ya);
  for (int64_t y = ya; y <= yb; ++y, row += width) {
    if (solid) {
      FillBytes(row + xa, static_cast<size_t>(n), fill.color);
    } else {
      PatternRun(row, y, xa, xb, fill);
    }
  }
}

void PatternRun(uint8_t* row, int64_t y, int64_t xa, int64_t xb, const Fill& fill) {
  const uint8_t bits = fill.rows[y & 7];
  if (bits == 0xFF || bits == 0x00) {
    FillBytes(row + xa, static_cast<size_t>(xb - xa + 1), bits ? fill.color : 0);
    return;
  }
  // The word for eight pixels from x on.
  const uint64_t tile = fill.words[y & 7];
  // Turns the row's word so that the pixel for x lands in the first byte of memory. At x = 3 the
  // shift is 24 bits, which brings byte 3 to the front; the direction depends on the byte order.
  auto from = [tile](int64_t x) {
    const int shift = static_cast<int>(8 * (x & 7));
    return std::endian::native == std::endian::little ? std::rotr(tile, shift) : std::rotl(tile, shift);
  };
  // `bytes` pixels from x on.
  auto put = [&](int64_t x, auto bytes) {
    const uint64_t word = from(x);
    std::memcpy(row + x, &word, decltype(bytes)::value);
  };
  const int64_t n = xb - xa + 1;
  if (n < 8) {  // overlapping stores, as FillBytes does
    if (n >= 4) {
      put(xa, std::integral_constant<size_t, 4>{});
      put(xb - 3, std::integral_constant<size_t, 4>{});
    } else if (n >= 2) {
      put(xa, std::integral_constant<size_t, 2>{});
      put(xb - 1, std::integral_constant<size_t, 2>{});
    } else {
      put(xa, std::integral_constant<size_t, 1>{});
    }
    return;
  }
  // Steps of 16 and 8 leave x & 7 unchanged, so one rotated word serves the whole run.
  const uint64_t words[2] = {from(xa), from(xa)};
  int64_t x = xa;
  for (; x + 16 <= xb + 1; x += 16) std::memcpy(row + x, words, 16);
  if (x + 8 <= xb + 1) std::memcpy(row + x, words, 8), x += 8;
  // With n = 21, 16 bytes are stored and 5 remain; this store covers offsets 13 to 20. It cannot
  // start before xa, as n is at least 8, and its word is rotated for its own start, so the overlap
  // repeats the same pixels.
  if (x <= xb) put(xb - 7, std::integral_constant<size_t, 8>{});  // the last eight, overlapping
}

}  // namespace qdv::raster
