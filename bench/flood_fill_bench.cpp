// Flood fill beside the textbook span fill (references.h) on the same regions: the empty
// screen (and memset of it), a serpentine of one-pixel corridors between walls every two
// pixels, random walls, and the region the image screen fills. Each iteration fills the
// region again in the other of two colours, so both fill the same pixels every time.
//
//   flood_fill_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench_screen.h"
#include "graphics/graphics.h"
#include "references.h"

namespace qdv {
namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr uint8_t kWall = 15;

// The screens, in the colours 0 (open) and kWall, and the seed inside their region.
struct Region {
  std::vector<uint8_t> pixels;
  int seed_x, seed_y;
};

Region Empty() { return Region{std::vector<uint8_t>(kWidth * kHeight, 0), 160, 100}; }

// Walls on the odd columns, open at the bottom and the top by turns: one corridor that
// winds through the screen, a run of one pixel per corridor and row.
Region Serpentine() {
  Region r = Empty();
  for (int x = 1; x < kWidth; x += 2)
    for (int y = 0; y < kHeight; ++y)
      if (y != ((x / 2) % 2 == 0 ? kHeight - 1 : 0)) r.pixels[y * kWidth + x] = kWall;
  r.seed_x = 0, r.seed_y = 0;
  return r;
}

// 30 % of the pixels are walls.
Region RandomWalls() {
  Region r = Empty();
  std::mt19937 rng(8);
  for (uint8_t& p : r.pixels) p = rng() % 100 < 30 ? kWall : 0;
  r.pixels[r.seed_y * kWidth + r.seed_x] = 0;
  return r;
}

// The image screen's figure in its work area, and its seed in screen coordinates.
Region ImageFigure() {
  Screen s;
  s.g.SetViewPort(1, 13, 318, 186, true);
  s.g.SetColor(kWall);
  s.g.Ellipse(100, 50, 0, 360, 20, 8);
  s.g.Ellipse(100, 46, 190, 357, 20, 6);
  s.g.Line(107, 44, 110, 38);
  s.g.Circle(110, 38, 2);
  s.g.Line(93, 44, 90, 38);
  s.g.Circle(90, 38, 2);
  return Region{std::vector<uint8_t>(s.Pixels(), s.Pixels() + kWidth * kHeight), 1 + 101, 13 + 54};
}

// The library's fill of the region, from a screen clipped to `view` (absolute).
void RunFloodFill(benchmark::State& state, const Region& region, const ViewPortInfo& view = {0, 0, 319, 199, true}) {
  Screen s;
  std::memcpy(s.Pixels(), region.pixels.data(), region.pixels.size());
  s.g.SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
  uint8_t color = 1;
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    s.g.SetFillStyle(SolidFill, color);
    s.g.FloodFill(static_cast<int16_t>(region.seed_x - view.x1), static_cast<int16_t>(region.seed_y - view.y1), kWall);
    color = color == 1 ? 2 : 1;
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}

void RunSpanFill(benchmark::State& state, const Region& region) {
  ref::Bitmap b(kWidth, kHeight);
  b.px = region.pixels;
  std::vector<ref::Seed> stack;
  uint8_t color = 1;
  uint64_t pixels = 0;
  for (auto _ : state) {
    pixels += ref::SpanFill(b, region.seed_x, region.seed_y, kWall, color, stack);
    color = color == 1 ? 2 : 1;
    benchmark::ClobberMemory();
  }
  SetRate(state, pixels);
}

void BM_FloodFillEmpty(benchmark::State& state) { RunFloodFill(state, Empty()); }
BENCHMARK(BM_FloodFillEmpty);
void BM_RefSpanFillEmpty(benchmark::State& state) { RunSpanFill(state, Empty()); }
BENCHMARK(BM_RefSpanFillEmpty);

void BM_FloodFillSerpentine(benchmark::State& state) { RunFloodFill(state, Serpentine()); }
BENCHMARK(BM_FloodFillSerpentine);
void BM_RefSpanFillSerpentine(benchmark::State& state) { RunSpanFill(state, Serpentine()); }
BENCHMARK(BM_RefSpanFillSerpentine);

void BM_FloodFillRandomWalls(benchmark::State& state) { RunFloodFill(state, RandomWalls()); }
BENCHMARK(BM_FloodFillRandomWalls);
void BM_RefSpanFillRandomWalls(benchmark::State& state) { RunSpanFill(state, RandomWalls()); }
BENCHMARK(BM_RefSpanFillRandomWalls);

void BM_FloodFillImageFigure(benchmark::State& state) { RunFloodFill(state, ImageFigure(), {1, 13, 318, 186, true}); }
BENCHMARK(BM_FloodFillImageFigure);
void BM_RefSpanFillImageFigure(benchmark::State& state) { RunSpanFill(state, ImageFigure()); }
BENCHMARK(BM_RefSpanFillImageFigure);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
