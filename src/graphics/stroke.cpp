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
  // Each distinct pixel once: a short list is sorted, a long one (a figure across the
  // screen) is checked against a bit per framebuffer pixel.
  constexpr size_t kSortLimit = 256;
  if (gathered_.size() < kSortLimit) {
    std::sort(gathered_.begin(), gathered_.end());
    gathered_.erase(std::unique(gathered_.begin(), gathered_.end()), gathered_.end());
    for (uint32_t offset : gathered_) t_.pixels[offset] ^= color_;
    t_.written += gathered_.size();
    return;
  }
  std::vector<uint64_t> flipped(static_cast<size_t>((t_.width * t_.height + 63) / 64), 0);
  for (uint32_t offset : gathered_) {
    uint64_t& word = flipped[offset >> 6];
    const uint64_t bit = uint64_t{1} << (offset & 63);
    if (word & bit) continue;
    word |= bit;
    t_.pixels[offset] ^= color_;
    ++t_.written;
  }
}

void Stroker::Segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  int64_t parts[3][4];
  const int count = ThickLineParts(x1, y1, x2, y2, thick_, parts);
  for (int k = 0; k < count; ++k) {
    LineSteps line;
    if (!ClipLine(parts[k][0], parts[k][1], parts[k][2], parts[k][3], t_.clip, line)) continue;
    // Walk the framebuffer by offsets: one step along the major axis per pixel.
    const int64_t width = t_.width;
    const int64_t major = line.x_major ? line.major_step : line.major_step * width;
    const int64_t minor = line.x_major ? line.minor_step * width : line.minor_step;
    uint8_t* const base = t_.pixels;
    int64_t p = line.y * width + line.x;
    int64_t error = line.error;
    const int64_t two_m = line.two_m, two_n = line.two_n;
    const uint16_t pattern = pattern_;
    const uint8_t color = color_;
    const bool gather = xor_;
    uint64_t written = 0;
    if (pattern == 0xFFFF && !gather) {  // the common case: solid, copy
      for (int64_t i = line.first; i <= line.last; ++i) {
        base[p] = color;
        p += major;
        error += two_m;
        if (error >= two_n) {
          error -= two_n;
          p += minor;
        }
      }
      written = static_cast<uint64_t>(line.last - line.first + 1);
    } else {
      if (gather) gathered_.reserve(gathered_.size() + static_cast<size_t>(line.last - line.first + 1));
      for (int64_t i = line.first; i <= line.last; ++i) {
        if ((pattern >> (15 - (i & 15))) & 1) {
          if (gather) gathered_.push_back(static_cast<uint32_t>(p));
          else base[p] = color;
          ++written;
        }
        p += major;
        error += two_m;
        if (error >= two_n) {
          error -= two_n;
          p += minor;
        }
      }
    }
    if (!gather) t_.written += written;
  }
}

}  // namespace qdv::raster
