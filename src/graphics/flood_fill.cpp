// Flood fill.
//
// FloodFill(x, y, border) fills the 4-connected region around the seed whose pixels are
// not of the border colour (its low byte), bounded by the clip rectangle, with the fill
// pattern and colour. The region is found first, from the screen as it is, in a bitmap of
// visited pixels (a scanline search with an explicit stack of seed spans), and painted
// afterwards; so the result does not depend on the colours the pattern writes, and every
// pixel is visited once. A seed on a border pixel or outside the clip rectangle draws
// nothing. A stack that would grow beyond kMaxSeeds entries sets -7 and draws nothing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/raster.h"

namespace qdv {
namespace {

constexpr size_t kMaxSeeds = 1 << 17;

struct Seed {
  int32_t x, y;
};

constexpr uint64_t kOnes = 0x0101010101010101ull;

uint64_t Word(const uint8_t* bytes) {
  uint64_t w = 0;
  std::memcpy(&w, bytes, 8);
  return w;
}

// The state of eight pixels in a row, read a word at a time: 1 when all eight are open
// (not visited, not border), 0 when all eight are visited, -1 otherwise.
int EightState(const uint8_t* mark, const uint8_t* row, uint64_t border8) {
  uint64_t m = 0, p = 0;
  std::memcpy(&m, mark, 8);
  std::memcpy(&p, row, 8);
  if (m == kOnes) return 0;
  const uint64_t v = p ^ border8;  // a zero byte where a pixel has the border colour
  const bool has_border = ((v - kOnes) & ~v & (kOnes << 7)) != 0;
  return m == 0 && !has_border ? 1 : -1;
}

}  // namespace

// Fills the region around (x, y) bounded by pixels of colour `border`.
void Graphics::FloodFill(int16_t x, int16_t y, uint16_t border) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  const raster::Rect& clip = t.clip;
  const int64_t sx = t.ox + x, sy = t.oy + y;
  if (!clip.Contains(sx, sy)) return;
  const uint8_t border_color = static_cast<uint8_t>(border);
  if (t.Row(sy)[sx] == border_color) return;

  // Visited pixels, over the clip rectangle. Pixel (px, py) is open when it is neither
  // visited nor of the border colour.
  const int64_t w = clip.x2 - clip.x1 + 1, h = clip.y2 - clip.y1 + 1;
  std::vector<uint8_t> visited(static_cast<size_t>(w * h), 0);
  uint8_t* const marks = visited.data();
  const uint8_t* const screen = t.pixels + clip.y1 * t.width + clip.x1;  // clip-relative rows
  const int64_t pitch = t.width;
  const uint64_t border8 = kOnes * border_color;
  int64_t y_min = h, y_max = -1;

  std::vector<Seed> stack;
  stack.push_back(Seed{static_cast<int32_t>(sx - clip.x1), static_cast<int32_t>(sy - clip.y1)});
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    uint8_t* mark = marks + s.y * w;
    const uint8_t* row = screen + s.y * pitch;
    if (mark[s.x] || row[s.x] == border_color) continue;
    // The run through the seed, eight pixels at a time where it can.
    int64_t l = s.x, r = s.x;
    while (l >= 8 && EightState(mark + l - 8, row + l - 8, border8) == 1) l -= 8;
    while (l > 0 && !mark[l - 1] && row[l - 1] != border_color) --l;
    while (r + 8 <= w - 1 && EightState(mark + r + 1, row + r + 1, border8) == 1) r += 8;
    while (r < w - 1 && !mark[r + 1] && row[r + 1] != border_color) ++r;
    std::memset(mark + l, 1, static_cast<size_t>(r - l + 1));
    y_min = std::min<int64_t>(y_min, s.y);
    y_max = std::max<int64_t>(y_max, s.y);
    // One seed per open run in the rows above and below.
    for (int64_t ny : {int64_t{s.y} - 1, int64_t{s.y} + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint8_t* nmark = marks + ny * w;
      const uint8_t* nrow = screen + ny * pitch;
      bool in_run = false;
      for (int64_t px = l; px <= r; ++px) {
        if (px + 7 <= r) {
          const int eight = EightState(nmark + px, nrow + px, border8);
          if (eight == 0) {  // all visited: no seed here
            in_run = false;
            px += 7;
            continue;
          }
          if (eight == 1 && in_run) {  // all open, continuing the run already seeded
            px += 7;
            continue;
          }
        }
        const bool open = !nmark[px] && nrow[px] != border_color;
        if (open && !in_run) {
          if (stack.size() >= kMaxSeeds) {
            SetError(grNoFloodMem);
            return;
          }
          stack.push_back(Seed{static_cast<int32_t>(px), static_cast<int32_t>(ny)});
        }
        in_run = open;
      }
    }
  }

  // Paint the visited runs row by row.
  const raster::Fill fill = raster::CurrentFill(*this);
  for (int64_t py = clip.y1 + y_min; py <= clip.y1 + y_max; ++py) {
    const uint8_t* mark = marks + (py - clip.y1) * w;
    int64_t px = 0;
    while (px < w) {
      if (!mark[px]) {
        while (px + 8 <= w && Word(mark + px) == 0) px += 8;
        while (px < w && !mark[px]) ++px;
        continue;
      }
      const int64_t start = px;
      while (px + 8 <= w && Word(mark + px) == kOnes) px += 8;
      while (px < w && mark[px]) ++px;
      t.FillSpan(py, clip.x1 + start, clip.x1 + px - 1, fill);
    }
  }
}

}  // namespace qdv
