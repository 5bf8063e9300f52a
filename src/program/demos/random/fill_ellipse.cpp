// FillEllipseDemo: filled ellipses of random colour, fill pattern, centre and radii, one per
// pass, until a key is waiting. Each pass makes six random draws in this order: colour,
// pattern (0 to 11), centre x, centre y, x radius, y radius. Centres range over the whole
// screen's size in work-area coordinates; the viewport clips what lies beyond.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void FillEllipseDemo() {
  OpenDemoWindow("FillEllipse demonstration");
  ShowStatusLine("Esc aborts or press a key");
  const uint16_t max_radius = ScreenMaxY / 10;
  SetLineStyle(SolidLn, 0, NormWidth);
  do {
    const uint16_t color = RandomColor();
    SetColor(color);
    const uint16_t pattern = Random(12);
    SetFillStyle(pattern, color);
    const int16_t x = static_cast<int16_t>(Random(ScreenMaxX));
    const int16_t y = static_cast<int16_t>(Random(ScreenMaxY));
    const uint16_t x_radius = Random(max_radius);
    const uint16_t y_radius = Random(max_radius);
    FillEllipse(x, y, x_radius, y_radius);
  } while (!KeyPressed());
  WaitForKey();
}

}  // namespace qdv
