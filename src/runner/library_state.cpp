// The library's state for the study panel, and the changed-pixel box.
#include "runner/library_state.h"

#include <algorithm>
#include <cstring>

#include "graphics/graphics.h"
#include "machine/video.h"

namespace qdv {

// Copies plain values, so the record stays as it was when later calls change the library.
LibraryState ReadLibraryState(const Graphics& graphics) {
  const GraphState& st = graphics.state();
  LibraryState s;
  s.graphics = st.active && st.in_graphics;
  s.color = st.color;
  s.bk_color = st.bk_color;
  s.fill_pattern = st.fill.pattern;
  s.fill_color = st.fill.color;
  s.line_style = st.line.style;
  s.line_pattern = st.line.pattern;
  s.line_thickness = st.line.thickness;
  s.write_mode = st.write_mode;
  s.view_x1 = st.view.x1;
  s.view_y1 = st.view.y1;
  s.view_x2 = st.view.x2;
  s.view_y2 = st.view.y2;
  s.clip = st.view.clip;
  s.x = st.cp_x;
  s.y = st.cp_y;
  s.font = st.text.font;
  s.direction = st.text.direction;
  s.char_size = st.text.charsize;
  s.horiz = st.text.horiz;
  s.vert = st.text.vert;
  s.xasp = st.xasp;
  s.yasp = st.yasp;
  return s;
}

// An empty box is skipped because its default corners, 0 and -1, would pull the union to the
// screen's origin.
PixelBox PixelBox::United(const PixelBox& other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  return PixelBox{std::min(x1, other.x1), std::min(y1, other.y1), std::max(x2, other.x2), std::max(y2, other.y2)};
}

PixelBox ChangedPixels::Take(const Video& video, uint64_t writer) {
  const int w = video.Width(), h = video.Height();
  const uint8_t* screen = video.Pixels();
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (!valid_ || w != width_ || h != height_ || video.ModeSets() != mode_sets_) {
    // Read before valid_ is set below: a mode change after an earlier copy credits `writer` with
    // every pixel, while the first Take, or one after Reset, leaves 0.
    const bool mode_set = valid_;
    copy_.assign(screen, screen + bytes);
    writers_.assign(bytes, mode_set ? writer : 0);
    width_ = w;
    height_ = h;
    mode_sets_ = video.ModeSets();
    valid_ = true;
    return {};
  }
  PixelBox box;
  for (int y = 0; y < h; ++y) {
    const uint8_t* now = screen + static_cast<size_t>(y) * w;
    uint8_t* was = copy_.data() + static_cast<size_t>(y) * w;
    // Besides saving time, this guarantees that the two scans below meet a differing pixel and
    // stop inside the row.
    if (std::memcmp(now, was, static_cast<size_t>(w)) == 0) continue;
    int left = 0, right = w - 1;
    while (now[left] == was[left]) ++left;
    while (now[right] == was[right]) --right;
    box = box.United(PixelBox{left, y, right, y});
    uint64_t* writers = writers_.data() + static_cast<size_t>(y) * w;
    // Unchanged pixels between the ends keep their writer: with changes at x = 3 and 7 the box
    // spans 3 to 7, but 4 to 6 are not credited. This must run before the copy below, which erases
    // the difference.
    for (int x = left; x <= right; ++x)
      if (now[x] != was[x]) writers[x] = writer;
    std::memcpy(was + left, now + left, static_cast<size_t>(right - left + 1));
  }
  return box;
}

// After Reset this gives 0 until the next Take, although the old writers are still stored.
uint64_t ChangedPixels::WriterAt(int x, int y) const {
  if (!valid_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return writers_[static_cast<size_t>(y) * width_ + x];
}

}  // namespace qdv
