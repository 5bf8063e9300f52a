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

// Paints runs with a fill: each row's eight pattern pixels, repeated from absolute x 0.
class RunPainter {
 public:
  RunPainter(raster::Target& t, const raster::Fill& fill) : t_(t) {
    for (int y = 0; y < 8; ++y) {
      const uint8_t bits = fill.rows[y];
      uniform_[y] = bits == 0xFF || bits == 0x00;
      for (int k = 0; k < 8; ++k) tiles_[y][k] = ((bits >> (7 - k)) & 1) ? fill.color : 0;
    }
  }
  ~RunPainter() { t_.written += painted_; }

  // Absolute pixels xa..xb of row y, inside the clip rectangle.
  void Paint(int64_t y, int64_t xa, int64_t xb) {
    uint8_t* row = t_.Row(y);
    const uint8_t* tile = tiles_[y & 7];
    painted_ += static_cast<uint64_t>(xb - xa + 1);
    if (xa == xb) {
      row[xa] = tile[xa & 7];
    } else if (uniform_[y & 7]) {
      std::memset(row + xa, tile[0], static_cast<size_t>(xb - xa + 1));
    } else {
      int64_t x = xa;
      for (; x <= xb && (x & 7) != 0; ++x) row[x] = tile[x & 7];
      for (; x + 7 <= xb; x += 8) std::memcpy(row + x, tile, 8);
      for (; x <= xb; ++x) row[x] = tile[x & 7];
    }
  }

 private:
  raster::Target& t_;
  uint8_t tiles_[8][8];
  bool uniform_[8];
  uint64_t painted_ = 0;
};

}  // namespace

// Fills the region around (x, y) bounded by pixels of colour `border`.
void Graphics::FloodFill(int16_t x, int16_t y, uint16_t border) {
  if (!CanDraw()) return;
  raster::Target t(*this);
  t.work = raster::Work::kBlock;
  const raster::Rect& clip = t.clip;
  const int64_t sx = t.ox + x, sy = t.oy + y;
  if (!clip.Contains(sx, sy)) return;
  const uint8_t border_color = static_cast<uint8_t>(border);
  if (t.Row(sy)[sx] == border_color) return;

  const int64_t w = clip.x2 - clip.x1 + 1, h = clip.y2 - clip.y1 + 1;
  raster::FloodMap map(t.pixels + clip.y1 * t.width + clip.x1, t.width, w, h, border_color,
                       t.pixels + t.width * t.height);
  RunPainter painter(t, raster::CurrentFill(*this));
  // Every pixel is pushed at most twice (once from each neighbour row): when that cannot
  // outgrow the stack, runs are painted at once.
  const bool paint_now = 2 * static_cast<uint64_t>(w) * static_cast<uint64_t>(h) < kMaxSeeds;
  std::vector<Run> runs;

  std::vector<Seed> stack;
  stack.reserve(256);
  stack.push_back(Seed{static_cast<int32_t>(sx - clip.x1), static_cast<int32_t>(sy - clip.y1)});
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    uint64_t* row = map.Row(s.y);
    if (!raster::FloodMap::Open(row, s.x)) continue;
    const int64_t l = raster::FloodMap::RunStart(row, s.x), r = raster::FloodMap::RunEnd(row, s.x);
    raster::FloodMap::Close(row, l, r);
    if (paint_now) {
      painter.Paint(clip.y1 + s.y, clip.x1 + l, clip.x1 + r);
    } else {
      runs.push_back(Run{static_cast<int32_t>(l), static_cast<int32_t>(r), s.y});
    }
    for (int64_t ny : {int64_t{s.y} - 1, int64_t{s.y} + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint64_t* next = map.Row(ny);
      for (int64_t px = raster::FloodMap::NextOpen(next, l, r); px >= 0;
           px = raster::FloodMap::NextOpen(next, raster::FloodMap::RunEnd(next, px) + 2, r)) {
        if (stack.size() >= kMaxSeeds) {
          SetError(grNoFloodMem);
          return;
        }
        stack.push_back(Seed{static_cast<int32_t>(px), static_cast<int32_t>(ny)});
      }
    }
  }
  for (const Run& run : runs) painter.Paint(clip.y1 + run.y, clip.x1 + run.l, clip.x1 + run.r);
}

}  // namespace qdv
