// Flood fill.
//
// FloodFill(x, y, border) fills the 4-connected region around the seed whose pixels are
// not of the border colour (its low byte), bounded by the clip rectangle, with the fill
// pattern and colour. The region is found from the screen as it was before the fill: a
// scanline search with an explicit stack of seeds over a map of open pixels (neither of the
// border colour nor visited yet), a bit per pixel, each row's bits taken from the screen
// the first time the search reaches the row. So what the pattern paints cannot change what
// is found, and every pixel is visited once. Each run is painted as it is found, unless the
// stack could outgrow its limit; then the runs are painted once the search has ended. A
// seed on a border pixel or outside the clip rectangle draws nothing. A stack that would
// grow beyond kMaxSeeds entries sets -7 and draws nothing.
//
// The search: pop a seed; if it is open, take the run of open pixels through it, close
// them, and push one seed per stretch of open pixels beside the run in the row above (left
// to right), then in the row below.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/flood_map.h"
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

// The search from `seed` over `map`: run_found(y, l, r) for every run found. Returns
// false when the stack would outgrow kMaxSeeds. The stack's top is held apart, since it is
// mostly popped right after it was pushed (the run below the last one).
template <class RunFound>
bool Search(raster::FloodMap& map, Seed seed, RunFound&& run_found) {
  using raster::FloodMap;
  std::vector<Seed> stack;
  Seed top = seed;
  bool has_top = true;
  auto push = [&](int64_t px, int64_t py) {
    if (stack.size() + (has_top ? 1 : 0) >= kMaxSeeds) return false;
    if (has_top) stack.push_back(top);
    top = Seed{static_cast<int32_t>(px), static_cast<int32_t>(py)};
    has_top = true;
    return true;
  };
  while (has_top || !stack.empty()) {
    Seed s = top;
    if (has_top) {
      has_top = false;
    } else {
      s = stack.back();
      stack.pop_back();
    }
    uint64_t* row = map.Row(s.y);
    const int64_t k = s.x >> 6, bit = s.x & 63;
    const uint64_t word = row[k];
    if (!((word >> bit) & 1)) continue;  // closed
    // A run inside one word (the usual case in a busy region) from its bits, else by
    // scanning the words. The run's ends and the seeds beside it are found by tests where
    // they can be, so that the next seed's place does not wait for the loads.
    int64_t l = s.x, r = s.x;
    uint64_t run = uint64_t{1} << bit;
    bool in_word = bit > 0 && bit < 63 && ((word >> (bit - 1)) & 7) == 2;  // one pixel
    if (!in_word) {
      const int right = std::countr_one(word >> bit), left = std::countl_one(word << (63 - bit));
      in_word = bit + right < 64 && (bit - left >= 0 || k == 0);
      l = (k << 6) + bit - left + 1;
      r = (k << 6) + bit + right - 1;
      run = (~uint64_t{0} >> (63 - (r & 63))) & (~uint64_t{0} << (l & 63));
    }
    if (in_word) {
      row[k] = word & ~run;
      run_found(s.y, l, r);
      const uint64_t above = map.Row(s.y - 1)[k] & run, below = map.Row(s.y + 1)[k] & run;
      if (l == r) {
        if (above != 0 && !push(l, s.y - 1)) return false;
        if (below != 0 && !push(l, s.y + 1)) return false;
        continue;
      }
      const uint64_t first = uint64_t{1} << (l & 63);
      for (int64_t ny : {int64_t{s.y} - 1, int64_t{s.y} + 1}) {
        const uint64_t open = ny < s.y ? above : below;
        uint64_t starts = open & ~(open << 1);
        if (starts & first) {
          if (!push(l, ny)) return false;
          starts &= ~first;
        }
        for (; starts != 0; starts &= starts - 1)
          if (!push((k << 6) + std::countr_zero(starts), ny)) return false;
      }
      continue;
    }
    // A longer run: its words once, closing them and finding the stretches beside them.
    // The seeds above go first, so those below wait in the map's scratch row.
    l = FloodMap::RunStart(row, s.x);
    r = FloodMap::RunEnd(row, s.x);
    run_found(s.y, l, r);
    const uint64_t* up = map.Row(s.y - 1);
    const uint64_t* down = map.Row(s.y + 1);
    uint64_t* below_starts = map.Scratch();
    const int64_t kl = l >> 6, kr = r >> 6;
    const uint64_t from_l = ~uint64_t{0} << (l & 63), to_r = ~uint64_t{0} >> (63 - (r & 63));
    uint64_t carry_up = 0, carry_down = 0;  // the previous word's last pixel is open
    for (int64_t w = kl; w <= kr; ++w) {
      const uint64_t mask = (w == kl ? from_l : ~uint64_t{0}) & (w == kr ? to_r : ~uint64_t{0});
      row[w] &= ~mask;
      const uint64_t open_up = up[w] & mask, open_down = down[w] & mask;
      uint64_t starts = open_up & ~((open_up << 1) | carry_up);
      below_starts[w] = open_down & ~((open_down << 1) | carry_down);
      carry_up = open_up >> 63;
      carry_down = open_down >> 63;
      for (; starts != 0; starts &= starts - 1)
        if (!push((w << 6) + std::countr_zero(starts), s.y - 1)) return false;
    }
    for (int64_t w = kl; w <= kr; ++w)
      for (uint64_t starts = below_starts[w]; starts != 0; starts &= starts - 1)
        if (!push((w << 6) + std::countr_zero(starts), s.y + 1)) return false;
  }
  return true;
}

}  // namespace

// Fills the region around (x, y) bounded by pixels of colour `border`.
void Graphics::FloodFill(int16_t x, int16_t y, uint16_t border) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  t.work = raster::Work::kBlock;
  const raster::Rect clip = t.clip;
  const int64_t sx = t.ox + x, sy = t.oy + y;
  if (!clip.Contains(sx, sy)) return;
  const uint8_t border_color = static_cast<uint8_t>(border);
  if (t.Row(sy)[sx] == border_color) return;

  const int64_t w = clip.x2 - clip.x1 + 1, h = clip.y2 - clip.y1 + 1;
  raster::FloodMap map(t.pixels + clip.y1 * t.width + clip.x1, t.width, w, h, border_color,
                       t.pixels + t.width * t.height);
  const raster::Fill fill = raster::CurrentFill(*this);
  const Seed seed{static_cast<int32_t>(sx - clip.x1), static_cast<int32_t>(sy - clip.y1)};
  uint8_t* const pixels = t.pixels;
  const int64_t pitch = t.width;
  uint64_t painted = 0;
  // Every pixel is pushed at most twice (once from each neighbour row): when that cannot
  // outgrow the stack, runs are painted as they are found.
  if (2 * static_cast<uint64_t>(w) * static_cast<uint64_t>(h) < kMaxSeeds) {
    Search(map, seed, [&](int64_t ry, int64_t l, int64_t r) {
      const int64_t ay = clip.y1 + ry;
      raster::PatternRun(pixels + ay * pitch, ay, clip.x1 + l, clip.x1 + r, fill);
      painted += static_cast<uint64_t>(r - l + 1);
    });
  } else {
    std::vector<Run> runs;
    if (!Search(map, seed, [&](int64_t ry, int64_t l, int64_t r) {
          runs.push_back(Run{static_cast<int32_t>(l), static_cast<int32_t>(r), static_cast<int32_t>(ry)});
        })) {
      SetError(grNoFloodMem);
      return;
    }
    for (const Run& run : runs) {
      const int64_t ay = clip.y1 + run.y;
      raster::PatternRun(pixels + ay * pitch, ay, clip.x1 + run.l, clip.x1 + run.r, fill);
      painted += static_cast<uint64_t>(run.r - run.l + 1);
    }
  }
  t.written += painted;
}

}  // namespace qdv
