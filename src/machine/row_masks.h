// A row of eight 1-bit pixels (a glyph's or a fill pattern's) widened to eight bytes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace qdv {

// Each row of eight pixels (bit 7 the leftmost) as a word in memory order: byte k is 0xFF
// where bit 7 - k is set. Glyph rows and pattern rows are blended through it.
inline constexpr std::array<uint64_t, 256> kRowMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int k = 0; k < 8; ++k) {
      const int shift = std::endian::native == std::endian::little ? 8 * k : 8 * (7 - k);
      if ((bits >> (7 - k)) & 1) masks[bits] |= uint64_t{0xFF} << shift;
    }
  return masks;
}();

}  // namespace qdv
