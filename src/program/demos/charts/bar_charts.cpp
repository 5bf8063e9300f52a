// The bar chart shared by BarDemo and Bar3DDemo (see bar_charts.h). m is three times the
// height of "M" in the default font; the axes run m pixels inside the chart viewport; every
// tick is rounded from the previous rounded tick, not from the origin; only the 3-D depth
// is truncated.
#include "program/demos/charts/bar_charts.h"

#include "program/demos/charts/chart_math.h"
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv::charts {
namespace {

int16_t At(int value) { return static_cast<int16_t>(value); }

}  // namespace

void DrawBarChart(const BarChartKind& kind) {
  OpenDemoWindow(kind.title);
  const uint16_t m = static_cast<uint16_t>(3 * TextHeight("M"));
  ViewPortInfo view;
  GetViewPort(view);

  SetTextJustify(CenterText, TopText);
  SetTextStyle(TriplexFont, HorizDir, 4);
  DrawTextAt(At(ScreenMaxX / 2), 6, kind.heading);
  SetTextStyle(DefaultFont, HorizDir, 1);

  SetViewPort(At(view.x1 + 50), At(view.y1 + kind.top_margin), At(view.x2 - 50), At(view.y2 - 10), true);
  GetViewPort(view);
  const int16_t width = At(view.x2 - view.x1);
  const int16_t height = At(view.y2 - view.y1);
  const int16_t baseline = At(height - m);
  const uint16_t half_m = static_cast<uint16_t>(m / 2);

  Line(At(m), At(m), At(m), baseline);
  Line(At(m), baseline, At(width - m), baseline);

  const double ys = (height - 2 * m) / 5.0;
  const double xs = static_cast<double>(width - 2 * m) / kind.x_divisor;

  int16_t y = baseline;
  SetTextJustify(CenterText, CenterText);
  for (int i = 0; i <= 5; ++i) {
    Line(At(half_m), y, At(m), y);
    DrawTextAt(0, y, IntToText(i));
    y = NextTick(y, -ys);
  }

  const uint16_t depth = kind.three_d ? static_cast<uint16_t>(static_cast<int32_t>(xs * 0.25)) : 0;

  SetTextJustify(CenterText, TopText);
  int16_t x = At(m);
  for (int k = 1; k <= kind.ticks; ++k) {
    SetColor(15);
    Line(x, baseline, x, At((height - 3) - half_m));
    DrawTextAt(x, At(height - half_m), IntToText(k - 1 + kind.first_label));
    if (k < kind.ticks) {
      const uint16_t color = RandomColor();
      SetFillStyle(kind.patterns ? kind.patterns[k - 1] : static_cast<uint16_t>(k), color);
      SetColor(color);
      const int16_t top = RoundToPixel(baseline - kind.heights[k - 1] * ys);
      const int16_t bottom = At(baseline - 1);
      if (kind.three_d) {
        const int16_t right = RoundToPixel((x + xs) - depth);
        Bar3D(x, top, right, bottom, depth, true);
      } else {
        const int16_t right = RoundToPixel(x + xs);
        Bar(x, top, right, bottom);
        Rectangle(x, top, right, bottom);
      }
    }
    x = NextTick(x, xs);
  }
  WaitForKey();
}

}  // namespace qdv::charts
