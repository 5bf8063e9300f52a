// The terminal's study panel and pixel cursor.
#include "hosts/terminal/term_study.h"

#include <algorithm>

namespace qdv {
namespace {

// Splits the terminal between picture and study panel, and keeps the pixel cursor of a held
// program. For each drawing, a layout is planned first; Due then reads the study into lines_ and
// drops the cursor if the program runs on. Compose puts those stored lines into the grid and
// records what it drew, which is what the next Due compares against. So Compose needs a Due with
// the same layout before it. The cursor is marked by Compose in cells, or by MarkPicture in
// pixels.
constexpr uint32_t kNoteFg = 0x000000, kNoteBg = 0xAAAAAA;
constexpr int kArmFrom = 2, kArmTo = 5;  // the cross's arms, in pixels from the one pointed at

// The note when the panel does not fit: what it needs, and what the terminal has.
std::string NeedsNote(int cols, int rows) {
  const int beside = kMinContentCols + kPanelCols, below = kMinContentRows + kPanelMinRows;
  std::string needs;
  // At 100 x 40 this gives "120 columns, or 51 rows"; at 100 x 25 it gives "120 columns and 30
  // rows", since more height alone is offered only from 30 rows up.
  if (cols < beside) needs = std::to_string(beside) + " columns";
  if (rows < kPanelMinRows) needs += (needs.empty() ? "" : " and ") + std::to_string(kPanelMinRows) + " rows";
  else if (cols >= kPanelCols) needs += ", or " + std::to_string(below) + " rows";
  return "The study panel needs " + needs + " (this terminal has " + std::to_string(cols) + " x " +
         std::to_string(rows) + ")";
}

// Pads short text with blanks to `cols` and cuts it at the grid's right edge. The row is not
// checked, so callers must pass one inside the grid.
void PutLine(TermGrid& grid, int row, int col, int cols, const std::string& text, uint32_t fg, uint32_t bg) {
  for (int c = 0; c < cols && col + c < grid.cols; ++c) {
    TermCell& cell = grid.cells[static_cast<size_t>(row) * grid.cols + col + c];
    cell.glyph = c < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(c)]) : ' ';
    cell.fg = fg;
    cell.bg = bg;
  }
}

// Red, green and blue weighted 2:4:1 and not divided back, so the results serve only for
// comparison with each other.
int Luminance(const DacTable& dac, int reg) { return 2 * dac[reg * 3] + 4 * dac[reg * 3 + 1] + dac[reg * 3 + 2]; }

}  // namespace

StudyLayout PlanTermStudy(int cols, int rows, bool wanted) {
  StudyLayout l;
  l.term_cols = l.cols = cols;
  l.term_rows = l.rows = rows;
  if (!wanted) return l;
  if (cols >= kMinContentCols + kPanelCols && rows >= kPanelMinRows) {
    l.cols = cols - kPanelCols;
    l.panel_col = l.cols;
    l.panel_cols = kPanelCols;
    l.panel_rows = rows;
  } else if (cols >= kPanelCols && rows >= kMinContentRows + kPanelMinRows) {
    // The picture as wide as the terminal (a cell is half as wide as high), the panel below.
    l.rows = std::clamp(cols * 3 / 8 + 1, kMinContentRows, rows - kPanelMinRows);
    // The condition above keeps the clamp's bounds in order. At 80 x 60 the width asks for 31
    // rows, the clamp gives 30, and the panel gets the other 30.
    l.panel_row = l.rows;
    l.panel_cols = cols;
    l.panel_rows = rows - l.rows;
  } else if (rows >= 2) {
    l.rows = rows - 1;
    l.note = NeedsNote(cols, rows);
  }
  return l;
}

void TermStudyPanel::Toggle() {
  wanted_ = !wanted_;
  study_.TrackChanges(wanted_);
}

bool TermStudyPanel::Move(uint16_t word, bool shift, int width, int height) {
  int dx = 0, dy = 0;
  switch (word) {
    case 0x4800: dy = -1; break;
    case 0x5000: dy = 1; break;
    case 0x4B00: dx = -1; break;
    case 0x4D00: dx = 1; break;
    default: return false;
  }
  if (width <= 0 || height <= 0) return true;  // text mode: no pixels to point at
  const int step = shift ? kBigStep : 1;
  // This press only places the cursor, at (160, 100) in a 320 x 200 picture; its direction is not
  // used.
  if (!cursor_) cursor_ = std::make_pair(width / 2, height / 2);  // the first press shows it
  else
    cursor_ = std::make_pair(std::clamp(cursor_->first + dx * step, 0, width - 1),
                             std::clamp(cursor_->second + dy * step, 0, height - 1));
  study_.Point(cursor_->first, cursor_->second);
  return true;
}

bool TermStudyPanel::Due(const StudyLayout& layout) {
  // With no panel and no cursor the study is not read, and only a changed layout calls for
  // drawing.
  if (!wanted_ && !cursor_) return layout != composed_layout_;
  const StudyView view = study_.View();
  if (!view.paused && cursor_) {  // running on: the cursor goes
    cursor_.reset();
    study_.Unpoint();
  }
  if (layout.panel_cols > 0)
    lines_ = StudyPanelLines(view, layout.panel_cols, layout.panel_rows, PanelPointer::ArrowKeys);
  else lines_.clear();
  return lines_ != composed_ || layout != composed_layout_ || cursor_ != composed_cursor_;
}

void TermStudyPanel::Compose(const StudyLayout& layout, const VideoSnapshot& frame, bool cells_picture,
                             TermGrid& grid) {
  // Recorded before the early return below, so that Due settles even when there is no panel or
  // note to add.
  composed_ = lines_;
  composed_layout_ = layout;
  composed_cursor_ = cursor_;
  // (A cursor placed in a taller mode may lie below a frame of another mode.)
  if (cursor_ && cells_picture && cursor_->first < frame.width && cursor_->second < frame.height && grid.rows > 1) {
    // Scales pixel to cell: in a 320 pixel wide picture on 80 columns, x = 163 falls in column 40.
    const int c = cursor_->first * grid.cols / frame.width, r = cursor_->second * grid.rows / frame.height;
    TermCell& cell = grid.cells[static_cast<size_t>(r) * grid.cols + c];
    cell.fg ^= 0xFFFFFF;
    cell.bg ^= 0xFFFFFF;
  }
  if (layout.panel_cols == 0 && layout.note.empty()) return;
  TermGrid full;
  full.term_cols = full.cols = layout.term_cols;
  full.term_rows = full.rows = layout.term_rows;
  full.cells.assign(static_cast<size_t>(full.cols) * full.rows, TermCell{' ', 0xAAAAAA, 0});
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.cols; ++c)
      full.cells[static_cast<size_t>(grid.row0 + r) * full.cols + grid.col0 + c] =
          grid.cells[static_cast<size_t>(r) * grid.cols + c];
  full.cursor_row = grid.cursor_row;
  full.cursor_col = grid.cursor_col;
  for (int r = 0; r < layout.panel_rows && r < static_cast<int>(lines_.size()); ++r) {
    const PanelLine& line = lines_[static_cast<size_t>(r)];
    PutLine(full, layout.panel_row + r, layout.panel_col, layout.panel_cols, line.text, line.fg, line.bg);
  }
  if (!layout.note.empty()) PutLine(full, full.rows - 1, 0, full.cols, layout.note, kNoteFg, kNoteBg);
  grid = std::move(full);
}

void TermStudyPanel::MarkPicture(VideoSnapshot& frame) const {
  if (!cursor_ || frame.width <= 0) return;
  // Finds the palette's darkest and lightest registers, because the frame holds register numbers
  // and the cross can use only colours already there.
  int dark = 0, light = 0;
  for (int reg = 1; reg < 256; ++reg) {
    if (Luminance(frame.dac, reg) < Luminance(frame.dac, dark)) dark = reg;
    if (Luminance(frame.dac, reg) > Luminance(frame.dac, light)) light = reg;
  }
  const int half = Luminance(frame.dac, light) / 2;
  const auto [x0, y0] = *cursor_;
  for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
    for (int d = kArmFrom; d <= kArmTo; ++d) {
      const int x = x0 + dx * d, y = y0 + dy * d;
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      uint8_t& p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
      // Chosen for each pixel, so the cross stands out over mixed areas: with a lightest value of
      // 400, a pixel of 250 turns dark and one of 200 turns light.
      p = static_cast<uint8_t>(Luminance(frame.dac, p) > half ? dark : light);
    }
}

}  // namespace qdv
