// Bars and 3-D bars.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}

void Graphics::Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top) {}

}  // namespace qdv
