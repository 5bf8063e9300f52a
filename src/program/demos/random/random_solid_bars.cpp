// RandomSolidBarsDemo: flat solid bars in any of the 256 colours (0, the background,
// included), one per pass, until a key is waiting. Each pass makes five random draws in
// this order: colour (0 to 255), first corner x, first corner y, second corner x, second
// corner y. Corners range over the work area less its last column and row.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void RandomSolidBarsDemo() {
  OpenDemoWindow("Random Solid Bars");
  ShowStatusLine("Esc aborts or press a key");
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t width = static_cast<int16_t>(view.x2 - view.x1);
  const int16_t height = static_cast<int16_t>(view.y2 - view.y1);
  do {
    const uint16_t color = Random(256);
    SetColor(color);
    SetFillStyle(SolidFill, color);
    const int16_t x1 = static_cast<int16_t>(Random(static_cast<uint16_t>(width)));
    const int16_t y1 = static_cast<int16_t>(Random(static_cast<uint16_t>(height)));
    const int16_t x2 = static_cast<int16_t>(Random(static_cast<uint16_t>(width)));
    const int16_t y2 = static_cast<int16_t>(Random(static_cast<uint16_t>(height)));
    Bar3D(x1, y1, x2, y2, 0, false);
  } while (!KeyPressed());
  WaitForKey();
}

}  // namespace qdv
