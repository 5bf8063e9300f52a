// The texts drawn in the bitmap font as terminal characters (see term_readable.h).
#include "hosts/terminal/term_readable.h"

#include <algorithm>
#include <array>
#include <string>

namespace qdv {
namespace {

// The pixel value most of the box holds besides the text's own colour (the text's own when
// it holds nothing else).
uint8_t BackgroundOf(const DrawnText& t) {
  std::array<int, 256> count{};
  for (uint8_t p : t.pixels) ++count[p];
  int best = -1;
  for (int v = 0; v < 256; ++v) {
    if (v != t.colour && count[v] > 0 && (best < 0 || count[v] > count[best])) best = v;
  }
  return static_cast<uint8_t>(best < 0 ? t.colour : best);
}

}  // namespace

bool CellsTooCoarseForText(const VideoSnapshot& frame, const TermGrid& grid) {
  if (grid.cols <= 0 || grid.rows <= 0 || frame.width <= 0) return false;
  return grid.cols * 8 < frame.width * 4 || grid.rows * 8 < frame.height * 2;
}

void OverlayTexts(const VideoSnapshot& frame, const std::vector<DrawnText>& texts, TermGrid& grid) {
  if (grid.cols <= 0 || grid.rows <= 0 || frame.width <= 0 || frame.height <= 0) return;
  const size_t cells = grid.cells.size();
  std::vector<bool> taken(cells, false);  // a text's character is there
  // How much of each cell's height shown texts' boxes cover, and the background there.
  std::vector<float> covered(cells, 0.0f);
  std::vector<uint32_t> blank(cells, 0);
  for (const DrawnText& t : texts) {
    if (!StillShows(t, frame.pixels.data(), frame.width, frame.height)) continue;
    // The characters whose glyphs lie on the screen, and the cells their box covers.
    std::string shown;
    for (size_t i = 0; i < t.text.size(); ++i) {
      const int x = t.x + static_cast<int>(i) * 8 * t.size;
      if (x >= 0 && x + 8 * t.size <= frame.width) shown += t.text[i];
    }
    const int c0 = t.x0 * grid.cols / frame.width;
    const int c1 = std::min(grid.cols, ((t.x0 + t.w) * grid.cols + frame.width - 1) / frame.width);
    const int n = std::min<int>(static_cast<int>(shown.size()), grid.cols - c0);
    if (n <= 0) continue;
    // Its row is the one of the box's middle; where another text is there already (rows
    // of text closer than the cells), the nearest free row below or above, two at most.
    const int middle = (t.y + 4 * t.size) * grid.rows / frame.height;
    const auto free = [&](int r) {
      if (r < 0 || r >= grid.rows) return false;
      for (int c = c0; c < c0 + n; ++c) {
        if (taken[static_cast<size_t>(r) * grid.cols + c]) return false;
      }
      return true;
    };
    int row = -1;
    for (int shift : {0, 1, -1, 2, -2}) {
      if (free(middle + shift)) {
        row = middle + shift;
        break;
      }
    }
    if (row < 0) continue;
    const uint32_t fg = DacColor(frame.dac, t.colour), bg = DacColor(frame.dac, BackgroundOf(t));
    for (int c = c0; c < c0 + n; ++c) {
      const size_t i = static_cast<size_t>(row) * grid.cols + c;
      grid.cells[i] = TermCell{static_cast<uint8_t>(shown[static_cast<size_t>(c - c0)]), fg, bg};
      taken[i] = true;
    }
    for (int r = t.y0 * grid.rows / frame.height; r <= (t.y0 + t.h - 1) * grid.rows / frame.height; ++r) {
      const float top = static_cast<float>(r) * frame.height / grid.rows;
      const float bottom = static_cast<float>(r + 1) * frame.height / grid.rows;
      const float part = (std::min<float>(bottom, t.y0 + t.h) - std::max<float>(top, t.y0)) / (bottom - top);
      for (int c = c0; c < std::max(c1, c0 + n); ++c) {
        covered[static_cast<size_t>(r) * grid.cols + c] += part;
        blank[static_cast<size_t>(r) * grid.cols + c] = bg;
      }
    }
  }
  // Cells mostly under text boxes show no pieces of the texts' pixels: blank.
  for (size_t i = 0; i < cells; ++i) {
    if (!taken[i] && covered[i] >= 0.5f) grid.cells[i] = TermCell{' ', blank[i], blank[i]};
  }
}

}  // namespace qdv
