// The character generator: 8 x 16 glyphs for text mode and 8 x 8 glyphs for the BIOS in
// graphics modes (and the graphics library's default font), code page 437, all 256 codes.
// Each glyph row is a byte, most significant bit leftmost.
#pragma once

#include <cstdint>

namespace qdv {

extern const uint8_t kRomFont8x8[256][8];
extern const uint8_t kRomFont8x16[256][16];

}  // namespace qdv
