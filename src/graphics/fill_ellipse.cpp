// Filled ellipses, sectors and pie slices.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry) {}

void Graphics::Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {}

void Graphics::PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {}

}  // namespace qdv
