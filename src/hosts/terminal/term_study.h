// Study mode in the terminal: the study panel as text cells at the right of the picture (or
// below it on a tall, narrow terminal), and a pixel cursor moved with the arrow keys while
// the program is held.
//
// The panel's lines are the window's and the page's (StudyPanelLines), 64 columns wide.
// Beside the picture it needs kPanelCols columns more than the smallest picture it leaves
// (kMinContentCols), so a terminal of at least 120 x 30 shows it at the right; a terminal
// narrower than that but at least 64 columns wide and 51 rows tall shows it below the
// picture; any other shows one line on its last row that says how many columns and rows
// the panel needs, and the panel appears once the terminal is resized to that. The picture
// (or the text screen) keeps its own fit in the area left to it.
//
// While the program is held, the arrow keys move a cursor over the picture, one pixel at a
// time (Shift: kBigStep pixels); the panel then says where the pixel is, its colour, and
// the call that last drew it (marked in the list), from the last-writer map that is kept
// while the panel is wanted. The cursor is a small cross around the pixel, drawn into the
// copy of the frame that is sent (the pixel itself and its neighbours stay as they are),
// or, in cells, the cell that holds the pixel in inverted colours. It goes away when the
// program runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/common/study_panel.h"
#include "hosts/terminal/term_screen.h"
#include "runner/study.h"

namespace qdv {

// Where the panel and the picture go in a terminal of a given size.
struct StudyLayout {
  int term_cols = 0, term_rows = 0;
  int cols = 0, rows = 0;  // the area for the picture or the text screen, at the top left
  int panel_col = 0, panel_row = 0, panel_cols = 0, panel_rows = 0;  // none: panel_cols 0
  std::string note;                                                  // on the last row, when the panel does not fit
  bool operator==(const StudyLayout&) const = default;
};

inline constexpr int kPanelCols = 64;
inline constexpr int kPanelMinRows = 30;    // the fixed lines and a few calls
inline constexpr int kMinContentCols = 56;  // the picture beside the panel: 56 x 21 cells at least
inline constexpr int kMinContentRows = 21;  // the picture above the panel
inline constexpr int kBigStep = 8;          // pixels of a Shift+arrow

// The layout for a terminal of cols x rows; `wanted`: Ctrl+F1 asked for the panel.
StudyLayout PlanTermStudy(int cols, int rows, bool wanted);

class TermStudyPanel {
 public:
  explicit TermStudyPanel(Study& study) : study_(study) {}

  // Ctrl+F1: the panel wanted or not.
  void Toggle();
  bool Wanted() const { return wanted_; }
  StudyLayout Plan(int cols, int rows) const { return PlanTermStudy(cols, rows, wanted_); }
  // An arrow key (BIOS word) while the program is held: moves the cursor (or shows it where
  // it was). False when the word is no arrow.
  bool Move(uint16_t word, bool shift, int width, int height);
  // Reads what the panel shows now: true when it differs from what was composed last (the
  // host then draws). Call it before taking the frame, so that a held program's panel
  // never names a call later than the picture shows.
  bool Due(const StudyLayout& layout);
  // The cursor moved, showed or went since the last Compose (the picture is marked anew).
  bool CursorMoved() const { return cursor_ != composed_cursor_; }
  // Makes `grid`, composed for layout's area, the whole terminal's grid with the panel (or
  // the note) in it; in a picture of cells (`cells_picture`) the cursor's cell is marked.
  void Compose(const StudyLayout& layout, const VideoSnapshot& frame, bool cells_picture, TermGrid& grid);
  // Draws the cursor into a frame that is sent as pixels.
  void MarkPicture(VideoSnapshot& frame) const;

 private:
  Study& study_;
  bool wanted_ = false;
  std::optional<std::pair<int, int>> cursor_;  // screen pixel, shown while the program is paused
  std::vector<PanelLine> lines_;               // from the last Due
  std::vector<PanelLine> composed_;            // from the last Compose
  StudyLayout composed_layout_;
  std::optional<std::pair<int, int>> composed_cursor_;
};

}  // namespace qdv
