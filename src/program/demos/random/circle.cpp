// CircleDemo: circles of random colour, centre and radius, one per pass, until a key is
// waiting. Each pass makes four random draws in this order: colour, centre x, centre y,
// radius.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void CircleDemo() {
  OpenDemoWindow("Circle demonstration");
  ShowStatusLine("Esc aborts or press a key");
  const uint16_t max_radius = ScreenMaxY / 10;
  SetLineStyle(SolidLn, 0, NormWidth);
  do {
    SetColor(RandomColor());
    const int16_t x = static_cast<int16_t>(Random(ScreenMaxX));
    const int16_t y = static_cast<int16_t>(Random(ScreenMaxY));
    const uint16_t radius = Random(max_radius);
    Circle(x, y, radius);
  } while (!KeyPressed());
  WaitForKey();
}

}  // namespace qdv
