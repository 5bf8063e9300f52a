// The flood fill's map of open pixels: a bit per pixel of the clip rectangle (bit i of word
// k of a row is pixel 64k + i), set while the pixel is neither of the border colour nor
// visited. Each row is read from the screen the first time it is asked for. Every row
// ends with at least one clear bit after its last pixel, so scans to the right stop there,
// and rows -1 and height exist, all clear, so that a run's neighbours need no bounds test.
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
  FloodMap(const uint8_t* screen, int64_t pitch, int64_t width, int64_t height, uint8_t border, const uint8_t* end);

  // Row y, -1 <= y <= height.
  uint64_t* Row(int64_t y) {
    if (!ready_[y + 1]) Read(y);
    return bits_ + (y + 1) * words_;
  }

  // A row of scratch words, as long as a row.
  uint64_t* Scratch() { return scratch_; }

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

 private:
  void Read(int64_t y);

  const uint8_t* screen_;
  int64_t pitch_, width_, words_;
  uint8_t border_;
  const uint8_t* end_;
  // One block: the rows (each written when first read), the scratch row, a word per row
  // that is not 0 once the row is read.
  std::unique_ptr<uint64_t[]> block_;
  uint64_t* bits_;
  uint64_t* scratch_;
  uint64_t* ready_;
};

}  // namespace qdv::raster
