// Stroking line segments in the current colour, line pattern and thickness.
//
// In copy mode each pixel is written as it is stepped. In exclusive-or mode the pixels of
// all segments of one call are gathered first and each distinct pixel is flipped once, so
// that shared corners and crossings of one figure are not flipped twice.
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

 private:
  Target& t_;
  uint8_t color_;
  uint16_t pattern_;
  bool thick_;
  bool xor_;
  std::vector<uint32_t> gathered_;  // framebuffer offsets, exclusive-or mode
};

}  // namespace qdv::raster
