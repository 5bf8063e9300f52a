// Filled polygons.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::FillPoly(uint16_t count, const PointType* points) {}

}  // namespace qdv
