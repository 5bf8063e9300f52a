// SectorDemo: filled elliptical sectors of random colour, pattern, angles, centre and radii,
// one per pass, until a key is waiting. Each pass makes eight random draws in this order:
// colour, pattern (0 to 11), end angle E (0 to 359), centre x, centre y, start angle (below
// E; 0 when E is 0), x radius, y radius.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void SectorDemo() {
  OpenDemoWindow("Sector demonstration");
  ShowStatusLine("Esc aborts or press a key");
  const uint16_t max_radius = ScreenMaxY / 10;
  SetLineStyle(SolidLn, 0, NormWidth);
  do {
    const uint16_t color = RandomColor();
    SetColor(color);
    const uint16_t pattern = Random(12);
    SetFillStyle(pattern, color);
    const uint16_t end_angle = Random(360);
    const int16_t x = static_cast<int16_t>(Random(ScreenMaxX));
    const int16_t y = static_cast<int16_t>(Random(ScreenMaxY));
    const uint16_t start_angle = Random(end_angle);
    const uint16_t x_radius = Random(max_radius);
    const uint16_t y_radius = Random(max_radius);
    Sector(x, y, start_angle, end_angle, x_radius, y_radius);
  } while (!KeyPressed());
  WaitForKey();
}

}  // namespace qdv
