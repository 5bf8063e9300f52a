// Stroking line segments (see stroke.h).
#include "graphics/stroke.h"

#include <algorithm>

#include "graphics/line_trace.h"

namespace qdv::raster {

Stroker::Stroker(Target& target, const GraphState& st, bool use_write_mode)
    : t_(target),
      color_(st.color),
      pattern_(LinePatternBits(st.line)),
      thick_(st.line.thickness == ThickWidth),
      xor_(use_write_mode && st.write_mode == XorPut) {}

Stroker::~Stroker() {
  if (!xor_ || gathered_.empty()) return;
  std::sort(gathered_.begin(), gathered_.end());
  gathered_.erase(std::unique(gathered_.begin(), gathered_.end()), gathered_.end());
  for (uint32_t offset : gathered_) t_.pixels[offset] ^= color_;
  t_.written += gathered_.size();
}

void Stroker::Segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (xor_) {
    const int64_t width = t_.width;
    TraceLine(x1, y1, x2, y2, pattern_, thick_, t_.clip,
              [&](int64_t x, int64_t y) { gathered_.push_back(static_cast<uint32_t>(y * width + x)); });
    return;
  }
  uint8_t* const pixels = t_.pixels;
  const int64_t width = t_.width;
  const uint8_t color = color_;
  uint64_t count = 0;
  TraceLine(x1, y1, x2, y2, pattern_, thick_, t_.clip, [&](int64_t x, int64_t y) {
    pixels[y * width + x] = color;
    ++count;
  });
  t_.written += count;
}

}  // namespace qdv::raster
