// Single pixels. PutPixel is clipped like every drawing call and ignores the write mode;
// GetPixel reads any screen pixel (viewport-relative, not clipped), 0 outside the screen
// or when graphics is not running.
#include "graphics/graphics.h"
#include "graphics/raster.h"
#include "machine/machine.h"

namespace qdv {

void Graphics::PutPixel(int16_t x, int16_t y, uint16_t color) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  t.Plot(t.ox + x, t.oy + y, static_cast<uint8_t>(color));
}

uint16_t Graphics::GetPixel(int16_t x, int16_t y) const {
  const Video& video = machine_.video();
  if (!st_.active || !st_.in_graphics || !video.IsGraphics()) return 0;
  const int64_t ax = int64_t{st_.view.x1} + x, ay = int64_t{st_.view.y1} + y;
  if (ax < 0 || ay < 0 || ax >= video.Width() || ay >= video.Height()) return 0;
  return video.Pixels()[ay * video.Width() + ax];
}

}  // namespace qdv
