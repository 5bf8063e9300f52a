// Terminal cells from the machine's frame, and the escape output between two grids.
#include "hosts/term_screen.h"

#include <algorithm>
#include <cstdio>

#include "hosts/cp437.h"

namespace qdv {
namespace {


// Each register is three consecutive components, so register 2 reads dac[6] to dac[8], and the
// widened bytes are packed as 0xRRGGBB.
uint32_t DacColor(const DacTable& dac, int reg) {
  return static_cast<uint32_t>(Expand6To8(dac[reg * 3])) << 16 | static_cast<uint32_t>(Expand6To8(dac[reg * 3 + 1])) << 8 |
         Expand6To8(dac[reg * 3 + 2]);
}

void ComposeText(const VideoSnapshot& frame, TermGrid& out) {
  // Centres with whole-cell margins: 100 columns around the 80 of text give ox = 10. On a smaller
  // terminal the margin is 0, and the loop bounds cut the right and bottom edges.
  const int ox = std::max(0, (out.cols - Video::kTextCols) / 2);
  const int oy = std::max(0, (out.rows - Video::kTextRows) / 2);
  for (int r = 0; r < Video::kTextRows && oy + r < out.rows; ++r) {
    for (int c = 0; c < Video::kTextCols && ox + c < out.cols; ++c) {
      const uint16_t cell = frame.text[r * Video::kTextCols + c];
      const uint8_t attr = static_cast<uint8_t>(cell >> 8);
      TermCell& t = out.cells[(oy + r) * out.cols + ox + c];
      t.glyph = static_cast<uint8_t>(cell);
      t.fg = TextColor(frame.dac, attr & 0x0F);
      t.bg = TextColor(frame.dac, (attr >> 4) & 0x07);  // bit 7 is blink, not brightness
    }
  }
  const int cr = oy + frame.cursor_row, cc = ox + frame.cursor_col;
  // ComposeGrid has already set the cursor to -1, so one that is cut off or lies outside the text
  // page simply stays hidden.
  if (frame.cursor_visible && cr < out.rows && cc < out.cols && frame.cursor_row < Video::kTextRows &&
      frame.cursor_col < Video::kTextCols) {
    out.cursor_row = cr;
    out.cursor_col = cc;
  }
}

// Average colour of the source pixels [x0, x1) x [y0, y1).
uint32_t AverageColor(const VideoSnapshot& frame, const uint32_t* rgb, int x0, int x1, int y0, int y1) {
  // Adding n / 2 before dividing rounds to nearest: a sum of 3 over 2 pixels gives 2. A mean
  // cannot exceed 255, so the packed channels never spill into each other.
  uint32_t r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* row = frame.pixels.data() + y * frame.width;
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = rgb[row[x]];
      r += c >> 16;
      g += (c >> 8) & 0xFF;
      b += c & 0xFF;
      ++n;
    }
  }
  if (n == 0) return 0;
  return ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n);
}

void ComposeGraphics(const VideoSnapshot& frame, TermGrid& out) {
  if (frame.width <= 0 || frame.height <= 0) return;
  uint32_t rgb[256];
  // Converts the whole DAC once per frame, so averaging needs only a table lookup per pixel; a
  // pixel is one byte and cannot index past 256 entries.
  for (int i = 0; i < 256; ++i) rgb[i] = DacColor(frame.dac, i);
  const PictureArea area = FitPicture(out.cols, out.rows);
  // Source span of target pixel i of n over a source of s pixels (at least one pixel).
  auto span = [](int i, int n, int s, int& a, int& b) {
    // Neighbouring spans share an edge, so shrinking skips no source pixel and counts none twice:
    // 320 pixels over 80 give target pixel 1 the span 4 to 8. When enlarging, a span can come out
    // empty and is widened to one pixel.
    a = static_cast<int>(static_cast<int64_t>(i) * s / n);
    b = static_cast<int>(static_cast<int64_t>(i + 1) * s / n);
    if (b <= a) b = std::min(a + 1, s);
  };
  for (int py = 0; py < area.height; py += 2) {
    const int row = area.row + py / 2;
    if (row >= out.rows) break;
    int ya0, ya1, yb0 = 0, yb1 = 0;
    span(py, area.height, frame.height, ya0, ya1);
    // An odd picture height leaves the last cell row with an upper pixel only; its lower half is
    // then black.
    const bool has_lower = py + 1 < area.height;
    if (has_lower) span(py + 1, area.height, frame.height, yb0, yb1);
    for (int px = 0; px < area.width; ++px) {
      const int col = area.col + px;
      if (col >= out.cols) break;
      int x0, x1;
      span(px, area.width, frame.width, x0, x1);
      TermCell& t = out.cells[row * out.cols + col];
      t.glyph = TermCell::kUpperHalf;
      t.fg = AverageColor(frame, rgb, x0, x1, ya0, ya1);
      t.bg = has_lower ? AverageColor(frame, rgb, x0, x1, yb0, yb1) : 0;
    }
  }
}

// The top channel is not masked, so bits 24 to 31 of c must be zero. 0xAA5500 with "38" appends
// "38;2;170;85;0".
void AppendColor(std::string& s, const char* which, uint32_t c) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s;2;%u;%u;%u", which, c >> 16, (c >> 8) & 0xFF, c & 0xFF);
  s += buf;
}

}  // namespace

// Text attribute colours are DAC registers 0 to 15, where the machine keeps the EGA colours.
uint32_t TextColor(const DacTable& dac, int index) { return DacColor(dac, index & 15); }

// Height is counted in half cells. 80 x 25 cells allow 50 pixels of height, so the width is 66 and
// the area starts at column 7, row 0. The height + 1 in the row formula counts a half-filled last
// row as a whole one.
PictureArea FitPicture(int cols, int rows) {
  PictureArea a;
  if (cols <= 0 || rows <= 0) return a;
  const int max_h = rows * 2;
  a.width = std::min(cols, max_h * 4 / 3);
  a.height = std::min(max_h, (a.width * 3 + 2) / 4);
  a.col = (cols - a.width) / 2;
  a.row = (rows - (a.height + 1) / 2) / 2;
  return a;
}

void ComposeGrid(const VideoSnapshot& frame, int cols, int rows, TermGrid& out) {
  out.cols = std::max(0, cols);
  out.rows = std::max(0, rows);
  // Every cell is reset to a blank first, because the composers write only the cells they cover
  // and the margins must not keep an earlier frame.
  out.cells.assign(static_cast<size_t>(out.cols) * out.rows, TermCell{' ', 0xAAAAAA, 0});
  out.cursor_row = out.cursor_col = -1;
  if (frame.mode == VideoMode::Text80x25) {
    ComposeText(frame, out);
  } else {
    ComposeGraphics(frame, out);
  }
}

std::string DiffGrids(const TermGrid& before, const TermGrid& after) {
  std::string s;
  // On any size mismatch the old cells are never indexed below, since the same index would mean
  // another place or lie past the end.
  const bool full = before.cols != after.cols || before.rows != after.rows || before.cells.size() != after.cells.size();
  // Mode 2026 asks the terminal to hold its painting until the closing sequence, so a half-written
  // frame is not shown. The cursor is hidden meanwhile.
  s += "\x1b[?2026h\x1b[?25l";
  // Attributes are reset before the erase because many terminals fill erased cells with the
  // current background.
  if (full) s += "\x1b[0m\x1b[2J";
  int at_row = -1, at_col = -1;
  bool have_color = false;
  uint32_t cur_fg = 0, cur_bg = 0;
  for (int r = 0; r < after.rows; ++r) {
    for (int c = 0; c < after.cols; ++c) {
      const size_t i = static_cast<size_t>(r) * after.cols + c;
      const TermCell& cell = after.cells[i];
      if (!full && before.cells[i] == cell) continue;
      // A run of changed cells needs one move only, as each glyph advances the cursor. After the
      // last column at_col equals cols, which matches no cell, so the next row gets its own move
      // and nothing depends on line wrap.
      if (at_row != r || at_col != c) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", r + 1, c + 1);
        s += buf;
      }
      // The terminal's colours are unknown at the start, so the first written cell sets both;
      // later ones do so only on a change.
      if (!have_color || cell.fg != cur_fg || cell.bg != cur_bg) {
        s += "\x1b[";
        AppendColor(s, "38", cell.fg);
        s += ';';
        AppendColor(s, "48", cell.bg);
        s += 'm';
        have_color = true;
        cur_fg = cell.fg;
        cur_bg = cell.bg;
      }
      s += cell.glyph == TermCell::kUpperHalf ? "\u2580" : Cp437ToUtf8(static_cast<uint8_t>(cell.glyph));
      at_row = r;
      at_col = c + 1;
    }
  }
  // The cursor is placed after all cells, since writing them moves it. With -1 it stays hidden
  // from the opening sequence.
  if (after.cursor_row >= 0) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", after.cursor_row + 1, after.cursor_col + 1);
    s += buf;
    s += "\x1b[?25h";
  }
  s += "\x1b[?2026l";
  return s;
}

}  // namespace qdv
