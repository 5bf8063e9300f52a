// The grid that both fill screens draw: twelve samples, three rows of four, numbered 0 to
// 11 left to right and top to bottom.
//
// From the work area's right and bottom screen edges x2 and y2 (not its width and height):
// cell width w = ((x2 + 1) / 13) * 2 and height h = ((y2 - 10) / 10) * 2, both even, so
// that their halves are exact. Each sample covers w + 1 by h + 1 pixels; the first starts
// half a cell in from the work area's corner and the pitch is one and a half cells.
#pragma once

#include "program/frame/frame.h"

namespace qdv {

struct FillGrid {
  uint16_t w = 0;  // cell width, even
  uint16_t h = 0;  // cell height, even
};

inline FillGrid MeasureFillGrid(const ViewPortInfo& view) {
  FillGrid grid;
  grid.w = static_cast<uint16_t>(((view.x2 + 1) / 13) * 2);
  grid.h = static_cast<uint16_t>(((view.y2 - 10) / 10) * 2);
  return grid;
}

// Calls sample(x, y) with the top-left corner of each of the twelve samples, in order.
template <class Sample>
void DrawFillGrid(const FillGrid& grid, Sample&& sample) {
  const int16_t first_x = static_cast<int16_t>(grid.w / 2u);
  int16_t x = first_x;
  int16_t y = static_cast<int16_t>(grid.h / 2u);
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 4; ++column) {
      sample(x, y);
      x = static_cast<int16_t>(x + (grid.w / 2u) * 3u);
    }
    x = first_x;
    y = static_cast<int16_t>(y + (grid.h / 2u) * 3u);
  }
}

}  // namespace qdv
