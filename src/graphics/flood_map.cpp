// The flood fill's map of open pixels (see flood_map.h).
#include "graphics/flood_map.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qdv::raster {
namespace {

// Bit i set where p[i] == border, for the n <= 64 pixels from p; `end` bounds the reads.
uint64_t BorderBits(const uint8_t* p, int n, uint8_t border, const uint8_t* end) {
  uint64_t bits = 0;
  int i = 0;
#if defined(__SSE2__)
  const __m128i b = _mm_set1_epi8(static_cast<char>(border));
  auto sixteen = [&](int at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, b))));
  };
  // A full word takes four compares whose 16-bit masks land at bits 0, 16, 32 and 48: pixel 17 is
  // bit 1 of the second mask, so bit 17 here.
  if (n == 64 && p + 64 <= end) return sixteen(0) | sixteen(16) << 16 | sixteen(32) << 32 | sixteen(48) << 48;
  for (; i + 16 <= n && p + i + 16 <= end; i += 16) bits |= sixteen(i) << i;
#endif
  // The cast comes before the shift because i can reach 63, too far for the int that a bool is
  // promoted to.
  for (; i < n; ++i) bits |= static_cast<uint64_t>(p[i] == border) << i;
  return bits;
}

}  // namespace

FloodMap::FloodMap(const uint8_t* screen, int64_t pitch, int64_t width, int64_t height, uint8_t border,
                   const uint8_t* end)
    : screen_(screen),
      pitch_(pitch),
      width_(width),
      words_(width / 64 + 1),
      border_(border),
      end_(end),
      block_(new uint64_t[static_cast<size_t>((words_ + 1) * (height + 2) + words_)]),
      bits_(block_.get()),
      scratch_(bits_ + words_ * (height + 2)),
      ready_(scratch_ + words_) {
  // The block comes uninitialised from new, so the flags must be cleared before Row tests them;
  // the pixel rows can wait for Read.
  std::fill(ready_, ready_ + height + 2, uint64_t{0});
  for (int64_t y : {int64_t{-1}, height}) {
    std::fill(bits_ + (y + 1) * words_, bits_ + (y + 2) * words_, uint64_t{0});
    // Keeps Row from passing -1 or height to Read, which would take pixels from outside the clip
    // rectangle.
    ready_[y + 1] = 1;
  }
}

void FloodMap::Read(int64_t y) {
  const uint8_t* pixels = screen_ + y * pitch_;
  uint64_t* row = bits_ + (y + 1) * words_;
  for (int64_t k = 0; k < words_; ++k) {
    const int64_t first = k << 6;
    const int n = static_cast<int>(std::min<int64_t>(64, width_ - first));
    // Reached when the width is a multiple of 64: width 128 gives 3 words, the last with no
    // pixels.
    if (n <= 0) {
      row[k] = 0;
      continue;
    }
    // A shift by 64 is undefined, hence the separate case. With width 100, word 1 has n = 36 and
    // keeps bits 0 to 35.
    const uint64_t valid = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    row[k] = ~BorderBits(pixels + first, n, border_, end_) & valid;
  }
  ready_[y + 1] = 1;
}

}  // namespace qdv::raster
