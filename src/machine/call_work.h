// What one call did, in the units the pace of a period machine charges (machine/pacer.h).
// The graphics library and the video hardware each keep a running total; a call's work is
// the difference of the totals across it.
#pragma once

#include <cstdint>

namespace qdv {

struct CallWork {
  uint64_t drawings = 0;       // drawing operations set up (one per figure, fill or image)
  uint64_t figure_pixels = 0;  // pixels of lines, rectangles, text, single pixels
  uint64_t curve_pixels = 0;   // pixels of circles, arcs and elliptic arcs (computed points)
  uint64_t fill_rows = 0;      // rows of scan-converted fills (polygons, ellipses, sectors)
  uint64_t block_bytes = 0;    // bytes of block transfers: bars, clears, images, flood fills
  uint64_t dac_registers = 0;  // DAC registers written

  friend CallWork operator+(const CallWork& a, const CallWork& b) {
    // clang-format off
    return {a.drawings + b.drawings,       a.figure_pixels + b.figure_pixels, a.curve_pixels + b.curve_pixels,
            a.fill_rows + b.fill_rows,   a.block_bytes + b.block_bytes,     a.dac_registers + b.dac_registers};
    // clang-format on
  }
  friend CallWork operator-(const CallWork& a, const CallWork& b) {
    // clang-format off
    return {a.drawings - b.drawings,       a.figure_pixels - b.figure_pixels, a.curve_pixels - b.curve_pixels,
            a.fill_rows - b.fill_rows,   a.block_bytes - b.block_bytes,     a.dac_registers - b.dac_registers};
    // clang-format on
  }
};

}  // namespace qdv
