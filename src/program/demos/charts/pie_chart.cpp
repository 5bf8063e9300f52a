// PieChartDemo: a pie of four slices (25 %, 37.5 %, 25 %, 12.5 %) sized by its visible
// height, slices 1 and 3 pulled out by 10 pixels, each labelled with its share in the
// triplex font. The aspect ratio turns horizontal lengths into the rows that look equally
// long, so the pull-out and the labels follow the pie as drawn. Labels stand one letter
// width ("H") beyond the slice's edge and grow away from the pie by their justification.
// The radius starts at a third of the height and grows until the pie's visible radius
// reaches the height / 3.6; where circles are taller than wide (the 320 x 400 mode) that
// pie would leave the work area, and the radius is searched from 0 instead (chart_math.h).
#include "program/demos/charts/chart_math.h"
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void PieChartDemo() {
  OpenDemoWindow("PieSlice / GetAspectRatio demonstration");
  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  auto AdjustForAspect = [xasp, yasp](int16_t value) { return charts::AdjustForAspect(value, xasp, yasp); };
  auto PolarToXY = [](uint16_t angle, uint16_t radius, int16_t& x, int16_t& y) {
    charts::PolarToXY(angle, radius, x, y);
  };
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t width = static_cast<int16_t>(view.x2 - view.x1);
  const int16_t height = static_cast<int16_t>(view.y2 - view.y1);

  const int16_t cx = static_cast<int16_t>(width / 2);
  const int16_t cy = static_cast<int16_t>(height / 2 + 20);
  const int16_t radius = charts::PieRadius(width, height, xasp, yasp);
  const uint16_t r = static_cast<uint16_t>(radius);

  SetTextStyle(TriplexFont, HorizDir, 4);
  SetTextJustify(CenterText, TopText);
  DrawTextAt(cx, 0, "This is a pie chart!");
  SetTextStyle(TriplexFont, HorizDir, 3);

  auto at = [](int value) { return static_cast<int16_t>(value); };
  int16_t X = 0, Y = 0;

  // Slice 1, the upper right quarter, pulled out to the right and up.
  SetFillStyle(SolidFill, RandomColor());
  PieSlice(at(cx + 10), at(cy - AdjustForAspect(10)), 0, 90, r);
  PolarToXY(45, r, X, Y);
  SetTextJustify(LeftText, BottomText);
  DrawTextAt(at(cx + 10 + X + TextWidth("H")), at(cy - AdjustForAspect(at(Y + 10))), "25 %");

  // Slice 2, the lower right.
  SetFillStyle(HatchFill, RandomColor());
  PieSlice(cx, cy, 225, 360, r);
  PolarToXY(293, r, X, Y);
  SetTextJustify(LeftText, TopText);
  DrawTextAt(at(cx + X + TextWidth("H")), at(cy - AdjustForAspect(Y)), "37.5 %");

  // Slice 3, the left quarter, pulled out to the left.
  SetFillStyle(InterleaveFill, RandomColor());
  PieSlice(at(cx - 10), cy, 135, 225, r);
  PolarToXY(180, r, X, Y);
  SetTextJustify(RightText, CenterText);
  DrawTextAt(at(cx - 10 + X - TextWidth("H")), at(cy - AdjustForAspect(Y)), "25 %");

  // Slice 4, the upper left eighth.
  SetFillStyle(WideDotFill, RandomColor());
  PieSlice(cx, cy, 90, 135, r);
  PolarToXY(112, r, X, Y);
  SetTextJustify(RightText, BottomText);
  DrawTextAt(at(cx + X - TextWidth("H")), at(cy - AdjustForAspect(Y)), "12.5 %");

  WaitForKey();
}

}  // namespace qdv
