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

namespace {

// The steps of a clipped line over the framebuffer: `put` takes each pixel's offset whose
// pattern bit is set; returns how many it took.
template <class Put>
uint64_t Walk(const LineSteps& line, int64_t width, uint16_t pattern, Put&& put) {
  // One step along the major axis per pixel, and one along the minor one when the error
  // term overflows.
  const int64_t major = line.x_major ? line.major_step : line.major_step * width;
  const int64_t minor = line.x_major ? line.minor_step * width : line.minor_step;
  int64_t p = line.y * width + line.x;
  int64_t error = line.error;
  const int64_t two_m = line.two_m, two_n = line.two_n;
  if (pattern == 0xFFFF) {
    for (int64_t i = line.first; i <= line.last; ++i) {
      put(p);
      p += major;
      error += two_m;
      if (error >= two_n) {
        error -= two_n;
        p += minor;
      }
    }
    return static_cast<uint64_t>(line.last - line.first + 1);
  }
  uint64_t taken = 0;
  for (int64_t i = line.first; i <= line.last; ++i) {
    if ((pattern >> (15 - (i & 15))) & 1) {
      put(p);
      ++taken;
    }
    p += major;
    error += two_m;
    if (error >= two_n) {
      error -= two_n;
      p += minor;
    }
  }
  return taken;
}

}  // namespace

void Stroker::Segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (!thick_ && pattern_ == 0xFFFF && !(xor_ && !direct_) && t_.clip.Contains(x1, y1) && t_.clip.Contains(x2, y2)) {
    // Thin, solid and inside: the same steps, unclipped.
    t_.written += xor_ ? InsideLine<true>(t_.pixels, t_.width, x1, y1, x2, y2, color_)
                       : InsideLine<false>(t_.pixels, t_.width, x1, y1, x2, y2, color_);
    return;
  }
  int64_t parts[3][4];
  const int count = ThickLineParts(x1, y1, x2, y2, thick_, parts);
  uint8_t* const base = t_.pixels;
  const uint8_t color = color_;
  for (int k = 0; k < count; ++k) {
    LineSteps line;
    if (!ClipLine(parts[k][0], parts[k][1], parts[k][2], parts[k][3], t_.clip, line)) continue;
    if (!xor_) {
      t_.written += Walk(line, t_.width, pattern_, [&](int64_t p) { base[p] = color; });
    } else if (direct_) {
      t_.written += Walk(line, t_.width, pattern_, [&](int64_t p) { base[p] ^= color; });
    } else {
      gathered_.reserve(gathered_.size() + static_cast<size_t>(line.last - line.first + 1));
      Walk(line, t_.width, pattern_, [&](int64_t p) { gathered_.push_back(static_cast<uint32_t>(p)); });
    }
  }
}

void Stroker::Lone(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  direct_ = true;  // one line, or three beside each other: no pixel twice
  Segment(x1, y1, x2, y2);
}

void Stroker::Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (!xor_ || thick_ || pattern_ != 0xFFFF) {
    Segment(left, top, right, top);
    Segment(right, top, right, bottom);
    Segment(left, bottom, right, bottom);
    Segment(left, top, left, bottom);
    return;
  }
  // Thin and solid: the sides are whole rows and columns, the corners shared. Each pixel
  // of the border once: the top and bottom rows, then the columns between them.
  const Rect& c = t_.clip;
  const uint8_t color = color_;  // a local: the stores to the rows cannot change it
  auto row = [&](int64_t y) {
    if (y < c.y1 || y > c.y2) return;
    const int64_t xa = std::max(left, c.x1), xb = std::min(right, c.x2);
    uint8_t* pixels = t_.Row(y);
    for (int64_t x = xa; x <= xb; ++x) pixels[x] ^= color;
    if (xa <= xb) t_.written += static_cast<uint64_t>(xb - xa + 1);
  };
  auto column = [&](int64_t x) {
    if (x < c.x1 || x > c.x2) return;
    const int64_t ya = std::max(top + 1, c.y1), yb = std::min(bottom - 1, c.y2);
    uint8_t* p = t_.pixels + ya * t_.width + x;
    const int64_t width = t_.width;
    for (int64_t y = ya; y <= yb; ++y, p += width) *p ^= color;
    if (ya <= yb) t_.written += static_cast<uint64_t>(yb - ya + 1);
  };
  row(top);
  if (bottom != top) row(bottom);
  if (right != left && left >= c.x1 && right <= c.x2) {  // both columns in one pass over their rows
    const int64_t ya = std::max(top + 1, c.y1), yb = std::min(bottom - 1, c.y2), span = right - left;
    uint8_t* p = t_.pixels + ya * t_.width + left;
    const int64_t width = t_.width;
    for (int64_t y = ya; y <= yb; ++y, p += width) p[0] ^= color, p[span] ^= color;
    if (ya <= yb) t_.written += 2 * static_cast<uint64_t>(yb - ya + 1);
    return;
  }
  column(left);
  if (right != left) column(right);
}

}  // namespace qdv::raster
