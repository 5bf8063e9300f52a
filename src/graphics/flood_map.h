// The flood fill's map of open pixels: a bit per pixel of the clip rectangle (bit i of word
// k of a row is pixel 64k + i), set while the pixel is neither of the border colour nor
// visited. Each row is read from the screen the first time it is asked for. Every row
// ends with at least one clear bit after its last pixel, so scans to the right stop there.
// Offsets are clip-relative.
// DEPENDENCIES: none (SSE2 where the compiler has it).
#pragma once

#include <bit>
#include <cstdint>
#include <memory>

namespace qdv::raster {

class FloodMap {
 public:
  // `screen`: the clip rectangle's first pixel; rows `pitch` bytes apart; `end`: the end of
  // the framebuffer (no read goes beyond it).
  FloodMap(const uint8_t* screen, int64_t pitch, int64_t width, int64_t height, uint8_t border,
           const uint8_t* end);

  uint64_t* Row(int64_t y) {
    if (!ready_[y]) Read(y);
    return bits_.get() + y * words_;
  }

  static bool Open(const uint64_t* row, int64_t x) { return (row[x >> 6] >> (x & 63)) & 1; }

  // The first open pixel of x .. limit, or -1.
  static int64_t NextOpen(const uint64_t* row, int64_t x, int64_t limit) {
    if (x > limit) return -1;
    int64_t k = x >> 6;
    uint64_t open = row[k] & (~uint64_t{0} << (x & 63));
    while (open == 0) {
      if (++k > (limit >> 6)) return -1;
      open = row[k];
    }
    const int64_t p = (k << 6) + std::countr_zero(open);
    return p <= limit ? p : -1;
  }
  // The last pixel of the open run through x (x open).
  static int64_t RunEnd(const uint64_t* row, int64_t x) {
    int64_t k = x >> 6;
    uint64_t closed = ~row[k] & (~uint64_t{0} << (x & 63));
    while (closed == 0) closed = ~row[++k];
    return (k << 6) + std::countr_zero(closed) - 1;
  }
  // The first pixel of the open run through x (x open).
  static int64_t RunStart(const uint64_t* row, int64_t x) {
    int64_t k = x >> 6;
    uint64_t closed = ~row[k] & ((uint64_t{1} << (x & 63)) - 1);
    while (closed == 0) {
      if (k == 0) return 0;
      closed = ~row[--k];
    }
    return (k << 6) + 64 - std::countl_zero(closed);
  }
  // Marks l .. r visited.
  static void Close(uint64_t* row, int64_t l, int64_t r) {
    const int64_t kl = l >> 6, kr = r >> 6;
    const uint64_t from_l = ~uint64_t{0} << (l & 63), to_r = ~uint64_t{0} >> (63 - (r & 63));
    if (kl == kr) {
      row[kl] &= ~(from_l & to_r);
      return;
    }
    row[kl] &= ~from_l;
    for (int64_t k = kl + 1; k < kr; ++k) row[k] = 0;
    row[kr] &= ~to_r;
  }

 private:
  void Read(int64_t y);

  const uint8_t* screen_;
  int64_t pitch_, width_, words_;
  uint8_t border_;
  const uint8_t* end_;
  std::unique_ptr<uint64_t[]> bits_;  // rows are written when first read
  std::unique_ptr<bool[]> ready_;
};

}  // namespace qdv::raster
