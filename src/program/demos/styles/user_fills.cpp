// UserFillDemo: the program's twelve 8 x 8 patterns in the fill grid, each sample filled in
// colour 15 and outlined in the drawing colour 15, without numbers. A pattern is one byte
// per row, top row first; set bits are painted in the fill colour.
#include "program/demos/demos.h"
#include "program/demos/styles/fill_grid.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

const FillPatternType UserPatterns[12] = {
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // one-pixel checkerboard
    {0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC},  // two-pixel checkerboard
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},  // four-pixel checkerboard
    {0x00, 0x10, 0x28, 0x44, 0x28, 0x10, 0x00, 0x00},  // small diamond outline
    {0x00, 0x6C, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00},  // small heart
    {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00},  // two-by-two dot in the middle
    {0x00, 0x00, 0x3C, 0x3C, 0x3C, 0x3C, 0x00, 0x00},  // four-by-four square
    {0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00},  // six-by-six square
    {0x00, 0x00, 0x22, 0x08, 0x00, 0x22, 0x1C, 0x00},  // face: eyes, nose, smiling mouth
    {0xFF, 0x7E, 0x3C, 0x18, 0x18, 0x3C, 0x7E, 0xFF},  // hourglass
    {0x00, 0x10, 0x10, 0x7C, 0x10, 0x10, 0x00, 0x00},  // plus sign
    {0x00, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x00},  // diagonal cross
};

}  // namespace

void UserFillDemo() {
  OpenDemoWindow("User defined fill styles");
  ViewPortInfo view;
  GetViewPort(view);
  const FillGrid grid = MeasureFillGrid(view);
  const uint16_t w = grid.w;
  const uint16_t h = grid.h;
  uint16_t n = 0;  // the next sample's pattern

  // One sample in pattern n; moves on to the next pattern.
  auto DrawPatternSample = [&](int16_t x, int16_t y) {
    SetFillPattern(UserPatterns[n], 15);
    Bar(x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    Rectangle(x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
    n = static_cast<uint16_t>(n + 1);
  };

  DrawFillGrid(grid, DrawPatternSample);
  WaitForKey();
}

}  // namespace qdv
