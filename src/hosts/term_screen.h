// The machine's screen as terminal cells, and the escape output that brings a terminal
// from one set of cells to the next.
//
// Text mode: the 80 x 25 cells with their attribute colours (through the attribute
// controller's palette into the DAC), code page 437 shown as Unicode, centred when the
// terminal is larger, cut at its edges when smaller. Graphics modes: upper half blocks,
// each cell two pixels (foreground the upper, background the lower), the picture scaled
// to the largest 4:3 area the cells allow (a cell counted as twice as high as wide),
// centred, each half-cell the average colour of the pixels it covers.
//
// Colours are 24-bit truecolor (0xRRGGBB); the output uses SGR 38;2 and 48;2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/video.h"

namespace qdv {

struct TermCell {
  static constexpr uint16_t kUpperHalf = 0x100;  // glyph: the upper half block
  uint16_t glyph = ' ';  // code page 437 code, or kUpperHalf
  uint32_t fg = 0xAAAAAA;
  uint32_t bg = 0x000000;
  bool operator==(const TermCell&) const = default;
};

struct TermGrid {
  int cols = 0, rows = 0;
  std::vector<TermCell> cells;  // rows * cols, row by row
  // Where the terminal's cursor belongs (-1: hidden).
  int cursor_row = -1, cursor_col = -1;
};

// The 4:3 picture area of a graphics frame on a terminal: size in half-cell pixels and
// the top-left cell.
struct PictureArea {
  int width = 0, height = 0;  // pixels: one per column, two per row
  int col = 0, row = 0;
};
PictureArea FitPicture(int cols, int rows);

// Composes the cells of `frame` for a terminal of cols x rows.
void ComposeGrid(const VideoSnapshot& frame, int cols, int rows, TermGrid& out);

// The output that turns `before` into `after` (same size; an empty `before` redraws
// everything), including the cursor's place and visibility.
std::string DiffGrids(const TermGrid& before, const TermGrid& after);

// The colour of text attribute colour index 0-15 through the default attribute palette.
uint32_t TextColor(const DacTable& dac, int index);

}  // namespace qdv
