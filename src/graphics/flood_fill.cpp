// Flood fill.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::FloodFill(int16_t x, int16_t y, uint16_t border) {}

}  // namespace qdv
