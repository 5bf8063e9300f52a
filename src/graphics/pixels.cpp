// Single pixels.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::PutPixel(int16_t x, int16_t y, uint16_t color) {}

uint16_t Graphics::GetPixel(int16_t x, int16_t y) const { return 0; }

}  // namespace qdv
