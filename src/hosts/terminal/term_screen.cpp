// Terminal cells from the machine's text screen, one-line messages, and the escape output
// between two grids. (The graphics cells are in term_cells.cpp.)
#include "hosts/terminal/term_screen.h"

#include <algorithm>
#include <cstdio>

#include "hosts/common/cp437.h"

namespace qdv {
namespace {

// Turns a machine frame into a grid of terminal cells and writes the escape sequences that change
// one grid into another. ComposeGrid clears the grid first, then sends text mode to ComposeText, a
// terminal too small for a picture to ComposeMessage and other frames to ComposeGraphicsCells,
// unless the picture is shown elsewhere. Resize centres by the terminal size that Clear stored, so
// Clear must run before it. DiffGrids compares the finished grid with the previous one, and relies
// on that earlier grid being what the terminal shows.
void Clear(TermGrid& out, int cols, int rows) {
  out.term_cols = std::max(0, cols);
  out.term_rows = std::max(0, rows);
  out.col0 = out.row0 = out.cols = out.rows = 0;
  out.cells.clear();
  out.cursor_row = out.cursor_col = -1;
}

void Resize(TermGrid& out, int cols, int rows) {
  out.cols = cols;
  out.rows = rows;
  // An odd leftover goes to the right and the bottom: 80 columns in 85 start at column 2.
  out.col0 = (out.term_cols - cols) / 2;
  out.row0 = (out.term_rows - rows) / 2;
  out.cells.assign(static_cast<size_t>(cols) * rows, TermCell{' ', 0xAAAAAA, 0});
}

// Moves `first` (of a window of `size` over `total`) so that `at` is inside, if it can.
int Follow(int first, int size, int total, int at, bool visible) {
  if (visible) {
    if (at < first) first = at;
    // A window of 10 rows with the cursor on row 24 starts at 24 - 10 + 1 = 15, which makes the
    // cursor's row the last one shown.
    if (at >= first + size) first = at - size + 1;
  }
  return std::clamp(first, 0, std::max(0, total - size));
}

void PutText(TermGrid& out, int row, std::string_view text, uint32_t fg, uint32_t bg) {
  for (int c = 0; c < out.cols; ++c) {
    TermCell& t = out.cells[static_cast<size_t>(row) * out.cols + c];
    t.glyph = c < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[c]) : ' ';
    t.fg = fg;
    t.bg = bg;
  }
}

void ComposeText(const VideoSnapshot& frame, TextView& view, TermGrid& out) {
  const bool cut_columns = out.term_cols < Video::kTextCols;
  const int view_cols = std::min(out.term_cols, Video::kTextCols);
  // Cut columns cost one row for the note, so a narrow terminal of one row has none left and gets
  // the message.
  const int view_rows = std::min(out.term_rows - (cut_columns ? 1 : 0), Video::kTextRows);
  if (view_cols < 1 || view_rows < 1) {
    ComposeMessage("qdvdemo: terminal too small", out.term_cols, out.term_rows, out);
    return;
  }
  const bool cursor_on = frame.cursor_visible && frame.cursor_row >= 0 && frame.cursor_row < Video::kTextRows &&
                         frame.cursor_col >= 0 && frame.cursor_col < Video::kTextCols;
  view.top = Follow(view.top, view_rows, Video::kTextRows, frame.cursor_row, cursor_on);
  view.left = Follow(view.left, view_cols, Video::kTextCols, frame.cursor_col, cursor_on);
  Resize(out, view_cols, view_rows + (cut_columns ? 1 : 0));
  for (int r = 0; r < view_rows; ++r) {
    for (int c = 0; c < view_cols; ++c) {
      const uint16_t cell = frame.text[(view.top + r) * Video::kTextCols + view.left + c];
      // The attribute is the high byte: 0x1F41 is glyph 0x41 in colour 15 on colour 1.
      const uint8_t attr = static_cast<uint8_t>(cell >> 8);
      TermCell& t = out.cells[static_cast<size_t>(r) * out.cols + c];
      t.glyph = static_cast<uint8_t>(cell);
      t.fg = TextColor(frame.dac, attr & 0x0F);
      t.bg = TextColor(frame.dac, (attr >> 4) & 0x07);  // bit 7 is blink, not brightness
    }
  }
  if (cut_columns) {
    char note[96];
    std::snprintf(note, sizeof note, "columns %d-%d of 80 (widen the terminal)", view.left + 1, view.left + view_cols);
    PutText(out, view_rows, note, 0x000000, 0xAAAAAA);
  }
  const int cr = frame.cursor_row - view.top, cc = frame.cursor_col - view.left;
  if (cursor_on && cr >= 0 && cr < view_rows && cc >= 0 && cc < view_cols) {
    out.cursor_row = out.row0 + cr;
    out.cursor_col = out.col0 + cc;
  }
}

void MoveTo(std::string& s, int row, int col) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  s += buf;
}

}  // namespace

uint32_t DacColor(const DacTable& dac, int reg) {
  return static_cast<uint32_t>(Expand6To8(dac[reg * 3])) << 16 |
         static_cast<uint32_t>(Expand6To8(dac[reg * 3 + 1])) << 8 | Expand6To8(dac[reg * 3 + 2]);
}

// Text attribute colours are DAC registers 0 to 15, where the machine keeps the EGA colours.
uint32_t TextColor(const DacTable& dac, int index) { return DacColor(dac, index & 15); }

PictureArea FitPicture(int cols, int rows) {
  PictureArea a;
  if (cols <= 0 || rows <= 0) return a;
  const int max_h = rows * 2;
  // For 80 x 24 cells max_h is 48, which allows width 64 and height 48, placed at column 8. For 40
  // x 50 cells the width 40 is the limit, and height 30 fills 15 rows from row 17.
  a.width = std::min(cols, max_h * 4 / 3);
  a.height = std::min(max_h, (a.width * 3 + 2) / 4);
  a.col = (cols - a.width) / 2;
  a.row = (rows - (a.height + 1) / 2) / 2;
  return a;
}

void ComposeMessage(std::string_view text, int cols, int rows, TermGrid& out) {
  Clear(out, cols, rows);
  if (cols < 1 || rows < 1) return;
  out.cols = std::min<int>(cols, static_cast<int>(text.size()));
  out.rows = 1;
  out.cells.assign(out.cols, TermCell{});
  PutText(out, 0, text, 0xAAAAAA, 0x000000);
}

void ComposeGrid(const VideoSnapshot& frame, int cols, int rows, CellMethod method, TextView& view, TermGrid& out,
                 bool picture_elsewhere) {
  Clear(out, cols, rows);
  if (frame.mode == VideoMode::Text80x25) {
    ComposeText(frame, view, out);
    return;
  }
  if (cols < kMinPictureCols || rows < kMinPictureRows) {
    char text[96];
    std::snprintf(text, sizeof text, "qdvdemo: terminal too small for the picture (%d x %d, needs %d x %d)", cols, rows,
                  kMinPictureCols, kMinPictureRows);
    ComposeMessage(text, cols, rows, out);
    return;
  }
  // Clear has stored the terminal's size already, so DiffGrids still redraws when it changes.
  if (picture_elsewhere) return;
  const PictureArea area = FitPicture(std::min(cols, TermGrid::kMaxCols), std::min(rows, TermGrid::kMaxRows));
  // Only the area's size is used: it was fitted to the capped size, while Resize centres it in the
  // whole terminal.
  Resize(out, area.width, (area.height + 1) / 2);
  ComposeGraphicsCells(frame, method, out);
}

std::string DiffGrids(const TermGrid& before, const TermGrid& after, ColorMapper& colors) {
  std::string s;
  // The size check keeps before.cells[i] in range when cells are compared below.
  const bool full = !before.SameShape(after) || before.cells.size() != after.cells.size();
  s += "\x1b[?2026h\x1b[?25l";
  // Colours are reset before the erase, since many terminals erase with the current background.
  if (full) s += "\x1b[0m\x1b[2J";
  int at_row = -1, at_col = -1;
  // The colours left by earlier output are not assumed; the first cell written sets both.
  bool have_color = false;
  uint32_t cur_fg = 0, cur_bg = 0;
  for (int r = 0; r < after.rows; ++r) {
    for (int c = 0; c < after.cols; ++c) {
      const size_t i = static_cast<size_t>(r) * after.cols + c;
      const TermCell& cell = after.cells[i];
      if (!full && before.cells[i] == cell) continue;
      // The cursor moves on by itself after a cell, so a run of changed cells needs one move. A
      // new row gets its own move, so nothing depends on line wrap.
      if (at_row != r || at_col != c) MoveTo(s, after.row0 + r, after.col0 + c);
      const bool blank = cell.glyph == ' ' || cell.glyph == (TermCell::kSymbol | ' ');
      // A blank cell needs only its background.
      if (!have_color || cell.bg != cur_bg || (!blank && cell.fg != cur_fg)) {
        s += "\x1b[";
        colors.AppendSgr(s, true, cell.fg);
        s += ';';
        colors.AppendSgr(s, false, cell.bg);
        s += 'm';
        have_color = true;
        cur_fg = cell.fg;
        cur_bg = cell.bg;
      }
      if (cell.glyph & TermCell::kSymbol) {
        AppendUtf8(s, cell.glyph & ~TermCell::kSymbol);
      } else {
        s += Cp437ToUtf8(static_cast<uint8_t>(cell.glyph));
      }
      at_row = r;
      at_col = c + 1;
    }
  }
  // A hidden cursor needs no output here, as the start of the string hid it already.
  if (after.cursor_row >= 0) {
    MoveTo(s, after.cursor_row, after.cursor_col);
    s += "\x1b[?25h";
  }
  s += "\x1b[?2026l";
  return s;
}

}  // namespace qdv
