// PredefinedFillDemo: the predefined fill styles 0 (empty) to 11 (close dots) in the fill
// grid, each sample filled in colour 15, outlined in the drawing colour 15 with the solid
// thin line the window leaves, and its style number centred 4 pixels below it in the
// default font.
#include "program/demos/demos.h"
#include "program/demos/styles/fill_grid.h"
#include "program/frame/frame.h"

namespace qdv {

void PredefinedFillDemo() {
  OpenDemoWindow("Pre-defined fill styles");
  ViewPortInfo view;
  GetViewPort(view);
  const FillGrid grid = MeasureFillGrid(view);
  const uint16_t w = grid.w;
  const uint16_t h = grid.h;
  uint16_t n = 0;  // the next sample's style

  // One sample of style n with its number under it; moves on to the next style.
  auto DrawFillSample = [&](int16_t x, int16_t y) {
    SetFillStyle(n, 15);
    Bar(x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    Rectangle(x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    DrawTextAt(static_cast<int16_t>(x + w / 2u), static_cast<int16_t>(y + h + 4), IntToText(n));
    n = static_cast<uint16_t>(n + 1);
  };

  DrawFillGrid(grid, DrawFillSample);
  WaitForKey();
}

}  // namespace qdv
