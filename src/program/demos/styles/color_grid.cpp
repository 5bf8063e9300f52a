// ColorGridDemo: all 256 colours as solid samples in a grid of 16 rows by 16 columns, colour
// k in row k / 16 and column k mod 16. Each sample is a bar outlined in its own colour; only
// colour 0, which would not show on the cleared screen, is outlined again in colour 15.
//
// Cell width w = ((x2 - x1 + 1) / 46) * 2 and height h = ((y2 - y1 + 1) / 47) * 2 of the
// work area. Each sample covers w + 1 by h + 1 pixels; the grid starts a third of a cell in
// from the work area's corner and its pitch is one and a half cells.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void ColorGridDemo() {
  OpenDemoWindow("256 Color demonstration");
  uint16_t n = 0;  // the next sample's colour
  ViewPortInfo view;
  GetViewPort(view);
  const uint16_t w = static_cast<uint16_t>(((view.x2 - view.x1 + 1) / 46) * 2);
  const uint16_t h = static_cast<uint16_t>(((view.y2 - view.y1 + 1) / 47) * 2);

  // One sample of colour n; the colour is read back from the library before moving on.
  auto DrawColorSample = [&](int16_t x, int16_t y) {
    SetFillStyle(SolidFill, n);
    SetColor(n);
    Bar(x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    Rectangle(x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    n = GetColor();
    if (n == 0) {
      SetColor(15);
      Rectangle(x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    }
    n = static_cast<uint16_t>(n + 1);
  };

  const int16_t first_x = static_cast<int16_t>(w / 3u);
  int16_t x = first_x;
  int16_t y = static_cast<int16_t>(h / 3u);
  for (int row = 1; row <= 16; ++row) {
    for (int column = 1; column <= 16; ++column) {
      DrawColorSample(x, y);
      x = static_cast<int16_t>(x + (w / 2u) * 3u);
    }
    x = first_x;
    y = static_cast<int16_t>(y + (h / 2u) * 3u);
  }
  WaitForKey();
}

}  // namespace qdv
