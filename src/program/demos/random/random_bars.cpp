// RandomBarsDemo: flat patterned bars of random colour, pattern and corners, one per pass,
// until a key is waiting. Each pass makes six random draws in this order: colour, pattern
// (1 to 11), first corner x, first corner y, second corner x, second corner y. Corners range
// over the work area less its last column and row, and go to Bar3D in the order drawn.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void RandomBarsDemo() {
  OpenDemoWindow("Random Bars");
  ShowStatusLine("Esc aborts or press a key");
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t width = static_cast<int16_t>(view.x2 - view.x1);
  const int16_t height = static_cast<int16_t>(view.y2 - view.y1);
  do {
    const uint16_t color = RandomColor();
    SetColor(color);
    const uint16_t pattern = static_cast<uint16_t>(Random(11) + 1);
    SetFillStyle(pattern, color);
    const int16_t x1 = static_cast<int16_t>(Random(static_cast<uint16_t>(width)));
    const int16_t y1 = static_cast<int16_t>(Random(static_cast<uint16_t>(height)));
    const int16_t x2 = static_cast<int16_t>(Random(static_cast<uint16_t>(width)));
    const int16_t y2 = static_cast<int16_t>(Random(static_cast<uint16_t>(height)));
    Bar3D(x1, y1, x2, y2, 0, false);
  } while (!KeyPressed());
  WaitForKey();
}

}  // namespace qdv
