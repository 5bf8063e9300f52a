// Lines and rectangles in the line style and write mode.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}

void Graphics::LineTo(int16_t x, int16_t y) {}

void Graphics::LineRel(int16_t dx, int16_t dy) {}

void Graphics::Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}

void Graphics::DrawPoly(uint16_t count, const PointType* points) {}

}  // namespace qdv
