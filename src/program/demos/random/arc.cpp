// ArcDemo: circular arcs of random colour, angles, centre and radius, each with the two
// radii from its centre to its end points (taken from GetArcCoords), one per pass, until a
// key is waiting. Each pass makes six random draws in this order: colour, end angle E (0 to
// 359), centre x, centre y, start angle (below E; 0 when E is 0), radius.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void ArcDemo() {
  OpenDemoWindow("Arc / GetArcCoords demonstration");
  ShowStatusLine("Esc aborts or press a key");
  const uint16_t max_radius = ScreenMaxY / 10;
  ArcCoordsInfo arc;
  do {
    SetColor(RandomColor());
    const uint16_t end_angle = Random(360);
    SetLineStyle(SolidLn, 0, NormWidth);
    const int16_t x = static_cast<int16_t>(Random(ScreenMaxX));
    const int16_t y = static_cast<int16_t>(Random(ScreenMaxY));
    const uint16_t start_angle = Random(end_angle);
    const uint16_t radius = Random(max_radius);
    Arc(x, y, start_angle, end_angle, radius);
    GetArcCoords(arc);
    Line(arc.x, arc.y, arc.xstart, arc.ystart);
    Line(arc.x, arc.y, arc.xend, arc.yend);
  } while (!KeyPressed());
  WaitForKey();
}

}  // namespace qdv
