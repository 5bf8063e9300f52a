// Clipped writing into the framebuffer, shared by the drawing modules.
//
// Conventions:
// - A Target is made once per drawing call. It knows the framebuffer, the viewport origin
//   and the clip rectangle: the viewport intersected with the screen when clipping is on,
//   the screen alone when it is off. All its coordinates are absolute screen pixels held
//   in 64-bit integers, so that no argument can overflow before it is clipped.
// - Spans are clipped once, then written with a few overlapping stores (FillBytes) or
//   memset, pattern spans eight pixels to a word; single pixels are checked against the
//   clip rectangle.
// - Every pixel written is counted; the count goes to the library's totals when the Target
//   ends, with one drawing, as the work of the Target's kind (for the pace: figure or curve
//   pixels, or bytes of a block transfer). A scan-converted fill also counts the rows whose
//   crossings it finds (FillRows).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "graphics/graphics.h"
#include "graphics/types.h"
#include "machine/machine.h"
#include "machine/row_masks.h"

namespace qdv::raster {

// An inclusive rectangle of absolute pixels; empty when x1 > x2 or y1 > y2.
struct Rect {
  int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(int64_t x, int64_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// A fill: eight pattern rows (bit 7 is the leftmost pixel) and the colour of set bits;
// clear bits paint colour 0. Rows are aligned to absolute screen pixels.
struct Fill {
  FillPatternType rows{};
  uint8_t color = 0;
  // Each row's eight pixels as one word: the pixel at x = 8m + k in byte k of memory.
  uint64_t words[8] = {};
};

// `color` in every byte of a word.
inline constexpr uint64_t Splat(uint8_t color) { return 0x0101010101010101ull * color; }

// The fill of eight pattern rows in `color`.
Fill MakeFill(const FillPatternType& rows, uint8_t color);

// Sets n bytes from each of the pointers to `value`: short runs with a few overlapping
// stores (the size decided once for all of them), long ones with memset (whose call costs
// more than a short run).
template <class... Rows>
inline void FillBytesAt(size_t n, uint8_t value, Rows*... rows) {
  if (n <= 3) {  // 1 to 3 bytes (0 writes nothing)
    if (n == 0) return;
    ((rows[0] = value, rows[n / 2] = value, rows[n - 1] = value), ...);
    return;
  }
  if (n >= 64) {
    (std::memset(rows, value, n), ...);
    return;
  }
  const uint64_t v8 = 0x0101010101010101ull * value;
  if (n >= 16) {
    const uint64_t v16[2] = {v8, v8};
    ((std::memcpy(rows, v16, 16), std::memcpy(rows + n - 16, v16, 16)), ...);
    if (n > 32) ((std::memcpy(rows + 16, v16, 16), std::memcpy(rows + n - 32, v16, 16)), ...);
  } else if (n >= 8) {
    ((std::memcpy(rows, &v8, 8), std::memcpy(rows + n - 8, &v8, 8)), ...);
  } else {
    const uint32_t v4 = static_cast<uint32_t>(v8);
    ((std::memcpy(rows, &v4, 4), std::memcpy(rows + n - 4, &v4, 4)), ...);
  }
}

inline void FillBytes(uint8_t* p, size_t n, uint8_t value) { FillBytesAt(n, value, p); }

// dst[i] ^= src[i] for n bytes: 16 at a time, the last 16 (or, below 16, the first and last
// 8, 4 or 2) overlapping the blocks before them. The last block is loaded before any store,
// so that it combines the bytes as they were and no load waits for a store before it.
inline void XorBytes(uint8_t* dst, const uint8_t* src, size_t n) {
  auto load = [](const uint8_t* p, auto word) {
    decltype(word) w;
    std::memcpy(&w, p, sizeof(w));
    return w;
  };
  auto two = [&](auto word) {  // a first and a last word, overlapping: n <= 2 words
    const size_t k = sizeof(word);
    const auto head = load(dst, word) ^ load(src, word), tail = load(dst + n - k, word) ^ load(src + n - k, word);
    std::memcpy(dst, &head, k);
    std::memcpy(dst + n - k, &tail, k);
  };
  using Block = uint8_t __attribute__((vector_size(16)));
  if (n >= 16) {
    const Block tail = load(dst + n - 16, Block{}) ^ load(src + n - 16, Block{});
    for (size_t i = 0; i + 16 <= n; i += 16) {
      const Block b = load(dst + i, Block{}) ^ load(src + i, Block{});
      std::memcpy(dst + i, &b, 16);
    }
    std::memcpy(dst + n - 16, &tail, 16);
  } else if (n >= 8) {
    two(uint64_t{});
  } else if (n >= 4) {
    two(uint32_t{});
  } else if (n >= 2) {
    two(uint16_t{});
  } else if (n == 1) {
    dst[0] ^= src[0];
  }
}

// How a drawing's pixels are charged (see CallWork).
enum class Work : uint8_t { kFigure, kCurve, kBlock };

class Target {
 public:
  explicit Target(Graphics& g);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  // Viewport origin: add it to a viewport-relative coordinate to get an absolute one.
  int64_t ox = 0, oy = 0;
  Rect clip;
  uint8_t* pixels = nullptr;
  int64_t width = 0, height = 0;

  uint8_t* Row(int64_t y) { return pixels + y * width; }

  void Plot(int64_t x, int64_t y, uint8_t color) {
    if (!clip.Contains(x, y)) return;
    pixels[y * width + x] = color;
    ++written;
  }
  void PlotXor(int64_t x, int64_t y, uint8_t color) {
    if (!clip.Contains(x, y)) return;
    pixels[y * width + x] ^= color;
    ++written;
  }
  // One pixel of a fill pattern.
  void PlotFill(int64_t x, int64_t y, const Fill& fill);

  // The pixels xa..xb (either order) of row y, clipped.
  void SolidSpan(int64_t y, int64_t xa, int64_t xb, uint8_t color) {
    if (xa > xb) std::swap(xa, xb);
    if (y < clip.y1 || y > clip.y2) return;
    xa = std::max(xa, clip.x1);
    xb = std::min(xb, clip.x2);
    if (xa > xb) return;
    FillBytes(Row(y) + xa, static_cast<size_t>(xb - xa + 1), color);
    written += static_cast<uint64_t>(xb - xa + 1);
  }
  void FillSpan(int64_t y, int64_t xa, int64_t xb, const Fill& fill);
  // A filled rectangle, corners in any order, clipped.
  void FillRect(int64_t xa, int64_t ya, int64_t xb, int64_t yb, const Fill& fill);

  // Pixels written so far by this target, and what kind of work they are; the drawing
  // set-ups it is charged (one, or none for a clear of the viewport).
  uint64_t written = 0;
  uint64_t drawings = 1;
  Work work = Work::kFigure;
  uint64_t fill_rows = 0;
  // A fill over the absolute rows y1..y2: its rows inside the clip rectangle are counted.
  void FillRows(int64_t y1, int64_t y2) {
    y1 = std::max(y1, clip.y1);
    y2 = std::min(y2, clip.y2);
    if (y1 <= y2) fill_rows += static_cast<uint64_t>(y2 - y1 + 1);
  }

 private:
  Graphics& g_;
};

// The pixels xa..xb of a row (y picks the pattern row), not clipped: callers clip.
void PatternRun(uint8_t* row, int64_t y, int64_t xa, int64_t xb, const Fill& fill);

// The fill of the current fill style and colour.
Fill CurrentFill(const Graphics& g);
// Bytes of a predefined fill pattern 0..11 (EmptyFill .. CloseDotFill).
const FillPatternType& PredefinedFillPattern(uint16_t pattern);
// The 16-bit dash pattern of a line style: bit 15 is the line's first pixel.
uint16_t LinePatternBits(const LineStyleInfo& line);

// Made and ended once per drawing call: inline, as a short call spends more on them than on
// its pixels.
inline Target::Target(Graphics& g) : g_(g) {
  Video& video = g.machine().video();
  const ViewPortInfo& view = g.state().view;
  width = video.Width();
  height = video.Height();
  pixels = video.Pixels();
  ox = view.x1;
  oy = view.y1;
  clip = Rect{0, 0, width - 1, height - 1};
  if (view.clip) {
    clip.x1 = std::max<int64_t>(clip.x1, view.x1);
    clip.y1 = std::max<int64_t>(clip.y1, view.y1);
    clip.x2 = std::min<int64_t>(clip.x2, view.x2);
    clip.y2 = std::min<int64_t>(clip.y2, view.y2);
  }
}

inline Target::~Target() {
  CallWork done{.drawings = drawings, .fill_rows = fill_rows};
  switch (work) {
    case Work::kFigure: done.figure_pixels = written; break;
    case Work::kCurve: done.curve_pixels = written; break;
    case Work::kBlock: done.block_bytes = written; break;
  }
  g_.CountWork(done);
}

}  // namespace qdv::raster
