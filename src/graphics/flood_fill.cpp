// Flood fill.
//
// FloodFill(x, y, border) fills the 4-connected region around the seed whose pixels are
// not of the border colour (its low byte), bounded by the clip rectangle, with the fill
// pattern and colour. The region is found first, from the screen as it is, in a bitmap of
// visited pixels (a scanline search with an explicit stack of seed spans), and painted
// afterwards; so the result does not depend on the colours the pattern writes, and every
// pixel is visited once. A seed on a border pixel or outside the clip rectangle draws
// nothing. A stack that would grow beyond kMaxSeeds entries sets -7 and draws nothing.
#include <vector>

#include "graphics/graphics.h"
#include "graphics/raster.h"

namespace qdv {
namespace {

constexpr size_t kMaxSeeds = 1 << 17;

struct Seed {
  int32_t x, y;
};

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

  // Visited pixels, over the clip rectangle.
  const int64_t w = clip.x2 - clip.x1 + 1, h = clip.y2 - clip.y1 + 1;
  std::vector<uint8_t> visited(static_cast<size_t>(w * h), 0);
  auto open = [&](int64_t px, int64_t py) {
    return !visited[(py - clip.y1) * w + (px - clip.x1)] && t.Row(py)[px] != border_color;
  };

  std::vector<Seed> stack;
  stack.push_back(Seed{static_cast<int32_t>(sx), static_cast<int32_t>(sy)});
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    if (!open(s.x, s.y)) continue;
    // The run through the seed.
    int64_t l = s.x, r = s.x;
    while (l > clip.x1 && open(l - 1, s.y)) --l;
    while (r < clip.x2 && open(r + 1, s.y)) ++r;
    uint8_t* mark = &visited[(s.y - clip.y1) * w];
    for (int64_t px = l; px <= r; ++px) mark[px - clip.x1] = 1;
    // One seed per open run in the rows above and below.
    for (int64_t ny : {int64_t{s.y} - 1, int64_t{s.y} + 1}) {
      if (ny < clip.y1 || ny > clip.y2) continue;
      bool in_run = false;
      for (int64_t px = l; px <= r; ++px) {
        const bool o = open(px, ny);
        if (o && !in_run) {
          if (stack.size() >= kMaxSeeds) {
            SetError(grNoFloodMem);
            return;
          }
          stack.push_back(Seed{static_cast<int32_t>(px), static_cast<int32_t>(ny)});
        }
        in_run = o;
      }
    }
  }

  // Paint the visited runs row by row.
  const raster::Fill fill = raster::CurrentFill(*this);
  for (int64_t py = clip.y1; py <= clip.y2; ++py) {
    const uint8_t* mark = &visited[(py - clip.y1) * w];
    int64_t px = 0;
    while (px < w) {
      if (!mark[px]) {
        ++px;
        continue;
      }
      const int64_t start = px;
      while (px < w && mark[px]) ++px;
      t.FillSpan(py, clip.x1 + start, clip.x1 + px - 1, fill);
    }
  }
}

}  // namespace qdv
