// Stroking line segments in the current colour, line pattern and thickness.
//
// In copy mode each pixel is written as it is stepped. In exclusive-or mode each distinct
// pixel of one call is flipped once, so that shared corners and crossings of one figure are
// not flipped twice: where the figure cannot visit a pixel twice (one segment; the outline
// of a thin solid rectangle) its pixels are flipped as they are stepped, else they are
// gathered first and flipped once each.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/raster.h"
#include "graphics/state.h"

namespace qdv::raster {

class Stroker {
 public:
  // `use_write_mode` false: always copy (outlines of filled figures).
  Stroker(Target& target, const GraphState& st, bool use_write_mode);
  ~Stroker();  // flips the gathered pixels in exclusive-or mode
  Stroker(const Stroker&) = delete;
  Stroker& operator=(const Stroker&) = delete;

  // One segment between absolute pixels, pattern restarting at its first end.
  void Segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // The call's only segment. NOTE: no other Segment of this stroker may follow.
  void Lone(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // The four sides of the rectangle left..right x top..bottom (ordered), as four Segments.
  void Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom);

 private:
  Target& t_;
  uint8_t color_;
  uint16_t pattern_;
  bool thick_;
  bool xor_;
  bool direct_ = false;             // exclusive-or mode, flipped as stepped
  std::vector<uint32_t> gathered_;  // framebuffer offsets, exclusive-or mode
};

}  // namespace qdv::raster
