// The machine's screen as terminal cells, and the escape output that brings a terminal
// from one set of cells to the next.
//
// Text mode: the 80 x 25 cells with their attribute colours (through the attribute
// controller's palette into the DAC), code page 437 shown as Unicode, centred when the
// terminal is larger. A smaller terminal shows a view of the screen that follows the
// cursor, so the row being typed on is always in sight; when columns are cut, the last row
// of the terminal says which ones are shown.
//
// Graphics modes as cells (when the terminal shows no pictures): the picture scaled to
// the largest 4:3 area the cells allow (a cell counted as twice as high as wide), centred.
// The frame is first averaged in linear light to 8 x 8 samples per cell (term_scale.h);
// libchafa then chooses each cell's symbol and its two colours from the symbols the
// method allows (CellMethod), the symbol whose shape fits the cell's samples best: thin
// lines stay thin with the eighth blocks and box-drawing lines. Where libchafa cannot be
// loaded, every cell is the upper half block in the means of its upper and lower samples,
// whatever the method (CellsWithoutChafa says why, for the host's last message). A
// terminal too small for a picture shows one line that says so. The cells are capped
// (kMaxCols x kMaxRows), so a huge terminal costs no more than a large picture; they are
// centred in it.
//
// Colours are 0xRRGGBB; the output turns them into what the terminal can show (term_color.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/term_color.h"
#include "machine/video.h"

namespace qdv {

// The symbols a picture's cells may use, the richest first: the block elements and
// box-drawing lines with the sextants and wedges (fonts that have the legacy computing
// symbols), without them (nearly every monospace font), quadrants and half blocks only,
// the upper and lower half blocks only (the Linux console's fonts).
enum class CellMethod : uint8_t { Sextants, Blocks, Quadrants, HalfBlocks };

struct TermCell {
  // glyph: a code page 437 code (text), or kSymbol | a Unicode code point (pictures).
  static constexpr uint32_t kSymbol = 0x80000000u;
  uint32_t glyph = ' ';
  uint32_t fg = 0xAAAAAA;
  uint32_t bg = 0x000000;
  bool operator==(const TermCell&) const = default;
};

struct TermGrid {
  static constexpr int kMaxCols = 320, kMaxRows = 200;
  int term_cols = 0, term_rows = 0;  // the terminal
  int col0 = 0, row0 = 0;            // the terminal cell of cells[0]
  int cols = 0, rows = 0;
  std::vector<TermCell> cells;  // rows * cols, row by row
  // Where the terminal's cursor belongs, in terminal cells (-1: hidden).
  int cursor_row = -1, cursor_col = -1;
  bool SameShape(const TermGrid& o) const {
    return term_cols == o.term_cols && term_rows == o.term_rows && col0 == o.col0 && row0 == o.row0 && cols == o.cols &&
           rows == o.rows;
  }
  bool operator==(const TermGrid&) const = default;
};

// The part of the text screen a small terminal shows; kept from frame to frame.
struct TextView {
  int top = 0, left = 0;
};

// The 4:3 picture area of a graphics frame on a terminal: size in half-cell pixels and
// the top-left cell.
struct PictureArea {
  int width = 0, height = 0;  // pixels: one per column, two per row
  int col = 0, row = 0;
};
PictureArea FitPicture(int cols, int rows);

// The smallest terminal that shows a picture.
inline constexpr int kMinPictureCols = 16, kMinPictureRows = 6;

// Composes the cells of `frame` for a terminal of cols x rows. In graphics modes with
// `picture_elsewhere` (the picture is sent as pixels) the cells are left empty.
void ComposeGrid(const VideoSnapshot& frame, int cols, int rows, CellMethod method, TextView& view, TermGrid& out,
                 bool picture_elsewhere = false);
// The picture of a graphics frame in out's cells (already sized and placed).
void ComposeGraphicsCells(const VideoSnapshot& frame, CellMethod method, TermGrid& out);
// Why pictures were drawn in half blocks (libchafa could not be loaded: the loader's
// reason); empty while every picture in cells came from libchafa.
std::string CellsWithoutChafa();
// One line of `text` at the top left of an otherwise empty terminal.
void ComposeMessage(std::string_view text, int cols, int rows, TermGrid& out);

// The output that turns `before` into `after` (a different shape redraws everything),
// including the cursor's place and visibility.
std::string DiffGrids(const TermGrid& before, const TermGrid& after, ColorMapper& colors);

// The colour of text attribute colour index 0-15 through the default attribute palette.
uint32_t TextColor(const DacTable& dac, int index);
// DAC register `reg` as 0xRRGGBB.
uint32_t DacColor(const DacTable& dac, int reg);

}  // namespace qdv
