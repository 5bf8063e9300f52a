// Circles, arcs and ellipse outlines.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::Circle(int16_t x, int16_t y, uint16_t radius) {}

void Graphics::Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {}

void Graphics::Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {}

void Graphics::GetArcCoords(ArcCoordsInfo& info) const { info = st_.arc; }

}  // namespace qdv
