// What the study panel shows of the graphics library besides its calls: the library's
// drawing state after a call, and the box of the screen pixels a call changed.
//
// DEPENDENCIES: the graphics library's state (read on the program thread only); hosts see
// these records, never the library itself.
#pragma once

#include <cstdint>
#include <vector>

namespace qdv {

class Graphics;
class Video;

// The library's drawing state, in the program's units: the viewport in absolute screen
// pixels, the current position relative to the viewport.
struct LibraryState {
  bool graphics = false;  // a graphics mode is showing (false before InitGraph, in text mode)
  uint16_t color = 15, bk_color = 0;
  uint16_t fill_pattern = 1, fill_color = 15;
  uint16_t line_style = 0, line_pattern = 0, line_thickness = 1;
  uint16_t write_mode = 0;
  int16_t view_x1 = 0, view_y1 = 0, view_x2 = 0, view_y2 = 0;
  bool clip = false;
  int16_t x = 0, y = 0;
  uint16_t font = 0, direction = 0, char_size = 1, horiz = 0, vert = 2;
  uint16_t xasp = 10000, yasp = 10000;

  bool operator==(const LibraryState&) const = default;
};

// The library's state now (program thread).
LibraryState ReadLibraryState(const Graphics& graphics);

// A box of screen pixels, inclusive; empty when x2 < x1.
struct PixelBox {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < x1 || y2 < y1; }
  // The smallest box holding both.
  PixelBox United(const PixelBox& other) const;
  bool operator==(const PixelBox&) const = default;
};

// The box of the pixels that changed since the last look: keeps a copy of the graphics
// screen and compares the screen with it, and for each pixel the number of the call that
// last changed it. A mode set (a cleared screen of another size) takes a new copy, reports
// no box and makes its call the writer of every pixel.
class ChangedPixels {
 public:
  // Program thread: the box of what changed since the previous call (or since Reset), the
  // copy brought up to date, and `writer` the last writer of each changed pixel.
  PixelBox Take(const Video& video, uint64_t writer);
  // The next Take only takes a copy; the pixels' writers are unknown (0) until changed.
  void Reset() { valid_ = false; }
  // The call that last changed pixel (x, y) since the copy was taken (0: none, or outside).
  uint64_t WriterAt(int x, int y) const;
  // Every writer some pixel still names.
  const std::vector<uint64_t>& Writers() const { return writers_; }

 private:
  std::vector<uint8_t> copy_;
  std::vector<uint64_t> writers_;
  int width_ = 0, height_ = 0;
  uint32_t mode_sets_ = 0;
  bool valid_ = false;
};

}  // namespace qdv
