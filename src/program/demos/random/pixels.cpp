// PixelDemo: scatters up to 2000 random pixels over the work area, then removes them by
// replaying the same random sequence, clearing a pixel only where it still shows the colour
// plotted there; the two halves alternate until a key is waiting.
//
// Both halves set the generator to 1962 and make three draws per pixel in the same order:
// x, y, colour. The erase half reads the screen between the second and third draw. The key
// is polled before every pixel, so a key already waiting draws nothing and leaves the
// generator alone. Pixels stay one pixel clear of the work area's edges.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void PixelDemo() {
  constexpr uint32_t kSeed = 1962;
  constexpr uint16_t kPixels = 2000;
  OpenDemoWindow("PutPixel / GetPixel demonstration");
  ShowStatusLine("Esc aborts or press a key...");
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t x_range = static_cast<int16_t>(view.x2 - view.x1 - 1);
  const int16_t y_range = static_cast<int16_t>(view.y2 - view.y1 - 1);
  while (!KeyPressed()) {
    RandomSeed = kSeed;
    uint16_t count = 0;
    while (!KeyPressed() && count < kPixels) {
      ++count;
      const int16_t x = static_cast<int16_t>(Random(static_cast<uint16_t>(x_range)) + 1);
      const int16_t y = static_cast<int16_t>(Random(static_cast<uint16_t>(y_range)) + 1);
      const uint16_t color = RandomColor();
      PutPixel(x, y, color);
    }
    RandomSeed = kSeed;
    count = 0;
    while (!KeyPressed() && count < kPixels) {
      ++count;
      const int16_t x = static_cast<int16_t>(Random(static_cast<uint16_t>(x_range)) + 1);
      const int16_t y = static_cast<int16_t>(Random(static_cast<uint16_t>(y_range)) + 1);
      const uint16_t shown = GetPixel(x, y);
      const uint16_t color = RandomColor();
      if (color == shown) PutPixel(x, y, 0);
    }
  }
  WaitForKey();
}

}  // namespace qdv
