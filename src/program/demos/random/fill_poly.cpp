// FillPolyDemo: filled five-cornered polygons of random colour, pattern and vertices, one
// per pass, until a key is waiting. Each pass makes twelve random draws in this order:
// colour, pattern (1 to 11), then x and y of each of the five vertices. Vertices range over
// the whole screen's size in work-area coordinates; the viewport clips what lies beyond.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void FillPolyDemo() {
  constexpr uint16_t kCorners = 5;
  OpenDemoWindow("FillPoly demonstration");
  ShowStatusLine("Esc aborts or press a key...");
  PointType points[kCorners];
  do {
    const uint16_t color = RandomColor();
    const uint16_t pattern = static_cast<uint16_t>(Random(11) + 1);
    SetFillStyle(pattern, color);
    SetColor(color);
    for (PointType& point : points) {
      point.x = static_cast<int16_t>(Random(ScreenMaxX));
      point.y = static_cast<int16_t>(Random(ScreenMaxY));
    }
    FillPoly(kCorners, points);
  } while (!KeyPressed());
  WaitForKey();
}

}  // namespace qdv
