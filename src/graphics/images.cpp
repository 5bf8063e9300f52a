// Saving and restoring screen rectangles.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

uint16_t Graphics::ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { return 0; }

void Graphics::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer) {}

void Graphics::PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode) {}

}  // namespace qdv
