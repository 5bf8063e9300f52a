// LineToDemo: fifteen points evenly spaced (24 degrees apart) on an aspect-corrected circle
// in the middle of the work area, the circle itself, and a chord from every point to every
// point of equal or higher index (MoveTo, then LineTo), 120 lines with the 15 zero-length
// ones. The radius is the smallest from half the height upwards whose corrected height
// reaches to within 20 pixels of the work area's bottom; where circles are taller than wide
// (the 320 x 400 mode) that one would leave the work area, and the smallest from 0 upwards
// is taken instead (see chart_math.h).
#include <cmath>
#include <numbers>

#include "program/demos/charts/chart_math.h"
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void LineToDemo() {
  constexpr int kPoints = 15;
  constexpr int kStepDegrees = 24;

  OpenDemoWindow("MoveTo, LineTo demonstration");
  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  auto AdjustForAspect = [xasp, yasp](int16_t value) { return charts::AdjustForAspect(value, xasp, yasp); };

  ViewPortInfo view;
  GetViewPort(view);
  const int16_t width = static_cast<int16_t>(view.x2 - view.x1);
  const int16_t height = static_cast<int16_t>(view.y2 - view.y1);
  const int16_t cx = static_cast<int16_t>(width / 2);
  const int16_t cy = static_cast<int16_t>(height / 2);
  const int16_t r = charts::ChordStarRadius(width, height, xasp, yasp);

  int16_t x[kPoints], y[kPoints];
  for (int i = 0; i < kPoints; ++i) {
    const double angle = (kStepDegrees * i) * std::numbers::pi / 180.0;
    x[i] = static_cast<int16_t>(cx + charts::RoundToPixel(r * std::cos(angle)));
    y[i] = static_cast<int16_t>(cy - AdjustForAspect(charts::RoundToPixel(r * std::sin(angle))));
  }

  Circle(cx, cy, static_cast<uint16_t>(r));
  for (int i = 0; i < kPoints; ++i) {
    for (int j = i; j < kPoints; ++j) {
      MoveTo(x[i], y[i]);
      LineTo(x[j], y[j]);
    }
  }
  WaitForKey();
}

}  // namespace qdv
