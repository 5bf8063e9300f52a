// LineRelDemo: a block figure, 5 cells wide and 6 high on a grid derived from the size of
// the viewport (widened by one pixel onto the window's border), cut out of a frame filled
// with a small diamond pattern by one FillPoly over two rings (the viewport's edges and the
// figure's outline, collected with MoveRel and GetX/GetY), and then its inner edges drawn
// with LineRel and MoveRel.
#include <array>

#include "program/demos/charts/chart_math.h"
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

// A small diamond outline, one byte per row from the top, the leftmost pixel the top bit.
const FillPatternType FigurePattern = {0x00, 0x10, 0x28, 0x44, 0x28, 0x10, 0x00, 0x00};

// Draws the figure into the active viewport.
void DrawRelativeFigure() {
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t width = static_cast<int16_t>(view.x2 - view.x1);
  const int16_t height = static_cast<int16_t>(view.y2 - view.y1);
  const int16_t u = static_cast<int16_t>(width / 9);
  const int16_t v = static_cast<int16_t>(height / 8);
  const int16_t x0 = static_cast<int16_t>(width / 2 - charts::RoundToPixel(2.5 * u));
  const int16_t y0 = static_cast<int16_t>(height / 2 - 3 * v);
  auto times = [](int k, int16_t cell) { return static_cast<int16_t>(k * cell); };

  std::array<PointType, 12> polygon;
  polygon[0] = {0, 0};
  polygon[1] = {width, 0};
  polygon[2] = {width, height};
  polygon[3] = {0, height};
  polygon[4] = {0, 0};

  // The figure's corners, one relative move each from (x0, y0), which is not a corner.
  struct Move {
    int du, dv;
  };
  constexpr Move kCorners[7] = {{0, 1}, {1, -1}, {4, 0}, {0, 5}, {-1, 1}, {-4, 0}, {0, -5}};
  MoveTo(x0, y0);
  for (int k = 0; k < 7; ++k) {
    MoveRel(times(kCorners[k].du, u), times(kCorners[k].dv, v));
    polygon[5 + k].x = GetX();
    polygon[5 + k].y = GetY();
  }

  SetFillPattern(FigurePattern, 15);
  FillPoly(static_cast<uint16_t>(polygon.size()), polygon.data());

  // The inner edges, from the last corner, where the current position still is.
  struct Edge {
    bool draw;
    int du, dv;
  };
  // clang-format off
  constexpr Edge kEdges[14] = {
      {false, 1, -1}, {true, 0, 5},  {true, 2, 0},    {true, 0, -3}, {true, 1, -1},
      {true, 0, 5},   {false, 0, -5}, {true, -2, 0},  {true, 0, 3},  {true, -1, 1},
      {false, 1, -1}, {true, 1, 0},  {false, 0, -2}, {true, -1, 0},
  };
  // clang-format on
  for (const Edge& edge : kEdges) {
    if (edge.draw) {
      LineRel(times(edge.du, u), times(edge.dv, v));
    } else {
      MoveRel(times(edge.du, u), times(edge.dv, v));
    }
  }
}

}  // namespace

void LineRelDemo() {
  OpenDemoWindow("LineRel / MoveRel demonstration");
  ViewPortInfo view;
  GetViewPort(view);
  SetViewPort(static_cast<int16_t>(view.x1 - 1), static_cast<int16_t>(view.y1 - 1), static_cast<int16_t>(view.x2 + 1),
              static_cast<int16_t>(view.y2 + 1), true);
  DrawRelativeFigure();
  WaitForKey();
}

}  // namespace qdv
