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

// A run of the region: pixels l..r of row y, clip-relative.
struct Run {
  int32_t l, r, y;
};

// Whether all of n pixels are open (neither visited nor of the border colour). The loops
// have a fixed length and no early exit, so that the compiler does them a vector at a time.
template <int N>
bool AllOpen(const uint8_t* mark, const uint8_t* row, uint8_t border) {
  uint8_t closed = 0;
  for (int i = 0; i < N; ++i) closed |= static_cast<uint8_t>(mark[i] | (row[i] == border));
  return closed == 0;
}

// Whether all of n pixels are visited.
template <int N>
bool AllVisited(const uint8_t* mark) {
  uint8_t all = 1;
  for (int i = 0; i < N; ++i) all &= mark[i];
  return all != 0;
}

// Steps over the N pixels of a row beside a run, from px on (up to r), when they can hold
// no new seed: all visited, or all open while the run already seeded there goes on.
template <int N>
bool SkipBlock(const uint8_t* mark, const uint8_t* row, uint8_t border, int64_t r, int64_t& px, bool& in_run) {
  if (px + N - 1 > r) return false;
  if (AllVisited<N>(mark + px)) {
    in_run = false;
  } else if (!in_run || !AllOpen<N>(mark + px, row + px, border)) {
    return false;
  }
  px += N - 1;
  return true;
}

// Pixels per block in the scans: the run through a seed, and the rows beside it.
constexpr int kBlock = 32;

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
  std::vector<Run> runs;

  std::vector<Seed> stack;
  stack.push_back(Seed{static_cast<int32_t>(sx - clip.x1), static_cast<int32_t>(sy - clip.y1)});
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    uint8_t* mark = marks + s.y * w;
    const uint8_t* row = screen + s.y * pitch;
    if (mark[s.x] || row[s.x] == border_color) continue;
    // The run through the seed, a block at a time where it can.
    int64_t l = s.x, r = s.x;
    while (l >= kBlock && AllOpen<kBlock>(mark + l - kBlock, row + l - kBlock, border_color)) l -= kBlock;
    while (l >= 8 && AllOpen<8>(mark + l - 8, row + l - 8, border_color)) l -= 8;
    while (l > 0 && !mark[l - 1] && row[l - 1] != border_color) --l;
    while (r + kBlock <= w - 1 && AllOpen<kBlock>(mark + r + 1, row + r + 1, border_color)) r += kBlock;
    while (r + 8 <= w - 1 && AllOpen<8>(mark + r + 1, row + r + 1, border_color)) r += 8;
    while (r < w - 1 && !mark[r + 1] && row[r + 1] != border_color) ++r;
    std::memset(mark + l, 1, static_cast<size_t>(r - l + 1));
    runs.push_back(Run{static_cast<int32_t>(l), static_cast<int32_t>(r), s.y});
    // One seed per open run in the rows above and below.
    for (int64_t ny : {int64_t{s.y} - 1, int64_t{s.y} + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint8_t* nmark = marks + ny * w;
      const uint8_t* nrow = screen + ny * pitch;
      bool in_run = false;
      for (int64_t px = l; px <= r; ++px) {
        if (SkipBlock<kBlock>(nmark, nrow, border_color, r, px, in_run) ||
            SkipBlock<8>(nmark, nrow, border_color, r, px, in_run))
          continue;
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

  // Paint the runs found (they are disjoint, so their order does not matter).
  const raster::Fill fill = raster::CurrentFill(*this);
  for (const Run& run : runs) t.FillSpan(clip.y1 + run.y, clip.x1 + run.l, clip.x1 + run.r, fill);
}

}  // namespace qdv
