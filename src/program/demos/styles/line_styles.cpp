// PredefinedLineDemo: the four predefined line styles (solid, dotted, centre, dashed) as
// vertical lines, a group in normal width and a group in thick width, each line with its
// style number centred under it and each group labelled at its first line.
//
// Lines stand step = work-area width / 11 apart from x = 35, with two empty steps between
// the groups. They run from y = 30 to y2 - 40 and the numbers hang from y2 - 30, where y2
// is the work area's bottom edge in screen coordinates, used inside the work area. Colour
// and text settings are those the window leaves (15, default font at size 1).
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void PredefinedLineDemo() {
  OpenDemoWindow("Pre-defined line styles");
  ViewPortInfo view;
  GetViewPort(view);
  int16_t x = 35;
  const int16_t y = 10;
  const int16_t step = static_cast<int16_t>((view.x2 - view.x1) / 11);
  const int16_t line_end = static_cast<int16_t>(view.y2 - 40);
  const int16_t number_top = static_cast<int16_t>(view.y2 - 30);

  // One labelled group of the four styles in the given thickness.
  auto draw_group = [&](std::string_view label, uint16_t thickness) {
    SetTextJustify(LeftText, TopText);
    DrawTextAt(x, y, label);
    SetTextJustify(CenterText, TopText);
    for (uint16_t style = SolidLn; style <= DashedLn; ++style) {
      SetLineStyle(style, 0, thickness);
      Line(x, static_cast<int16_t>(y + 20), x, line_end);
      DrawTextAt(x, number_top, IntToText(style));
      x = static_cast<int16_t>(x + step);
    }
  };

  draw_group("NormWidth", NormWidth);
  x = static_cast<int16_t>(x + 2 * step);
  draw_group("ThickWidth", ThickWidth);
  WaitForKey();
}

}  // namespace qdv
