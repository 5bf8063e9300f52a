// The machine's frame at the size a terminal shows it, keeping what every row and column
// holds: along an axis where the target is smaller than the frame each target pixel is
// the average, in linear light, of the source area it covers (a source pixel cut by the
// edge counts by its share), so a line one pixel thin becomes a fainter line instead of
// vanishing; along an axis where the target is not smaller, the nearest source pixel
// (sharp enlargement).
#pragma once

#include <cstdint>
#include <vector>

#include "machine/video.h"

namespace qdv {

// `out`: w x h colours 0xRRGGBB, row by row.
void ScaleFrame(const VideoSnapshot& frame, int w, int h, std::vector<uint32_t>& out);

// An 8-bit sRGB level in linear light (0 to 1), and back (rounded).
float ToLinear(uint8_t c);
uint8_t ToSrgb(float linear);

}  // namespace qdv
