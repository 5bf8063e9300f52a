// The study panel: what study mode shows beside the picture, as lines of text and as
// pixels in the VGA's own fonts (8 x 16 where the panel is tall enough for it, else 8 x 8,
// enlarged by whole multiples on tall windows). No SDL: the window shows the pixels as a
// texture, tests read the lines.
//
// Top to bottom: whether the program runs or is held; the page's title; the last calls,
// newest at the bottom (as many as fit, about 30), each with its number; the call about to
// run while the program is held; the library's state after the newest call; the keys.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/study.h"

namespace qdv {

struct PanelGeometry {
  int cell_w = 8, cell_h = 16;  // one character, before the enlargement
  int scale = 1;
  int cols = 0, rows = 0;
  int width = 0, height = 0;  // in pixels
};

// The panel for a picture `height` pixels tall: as tall as the picture, 64 characters wide.
PanelGeometry PlanStudyPanel(int height);
// The panel in a box of `width` x `height` pixels (below the picture, on a narrow screen):
// the largest characters with which its 64 columns fit the width and at least 24 rows the
// height; the smallest, with fewer columns, when none does.
PanelGeometry PlanStudyPanelIn(int width, int height);

struct PanelLine {
  std::string text;         // code page 437 bytes
  uint32_t fg = 0, bg = 0;  // 0xRRGGBB
  bool operator==(const PanelLine&) const = default;
};

// How a host points at a pixel of the held picture: the mouse (or a finger), or the arrow
// keys that move a cursor (the terminal).
enum class PanelPointer : uint8_t { Mouse, ArrowKeys };

// The panel's lines (exactly `rows`, each at most `cols` characters).
std::vector<PanelLine> StudyPanelLines(const StudyView& view, int cols, int rows,
                                       PanelPointer pointer = PanelPointer::Mouse);
// The panel's pixels as 0xAARRGGBB, geometry.width x geometry.height.
void RenderStudyPanel(const StudyView& view, const PanelGeometry& geometry, std::vector<uint32_t>& argb);

// The panel's pixels kept from one paint to the next: only the lines that changed are
// painted again (a run of key polls changes one number of one line).
class PanelPainter {
 public:
  struct Rows {
    int y1 = 0, y2 = 0;  // the pixel rows painted again: y1 <= y < y2 (none: y1 == y2)
  };
  Rows Paint(const StudyView& view, const PanelGeometry& geometry);
  const std::vector<uint32_t>& pixels() const { return argb_; }
  // The next Paint paints every line.
  void Invalidate() { argb_.clear(); }

 private:
  void PaintLine(const PanelLine& line, int top);

  PanelGeometry geometry_;
  std::vector<PanelLine> lines_;
  std::vector<uint32_t> argb_;
};

// Which pixels to outline on the picture: while the program is held, those the newest call
// changed; while it runs, those of the latest call that changed any, for a moment after it
// was first seen.
class ChangeOutline {
 public:
  static constexpr std::chrono::milliseconds kShown{400};
  PixelBox Box(const StudyView& view, std::chrono::steady_clock::time_point now);

 private:
  uint64_t number_ = 0;
  std::chrono::steady_clock::time_point seen_{};
};

}  // namespace qdv
