// The circle screen's circles beside the midpoint ellipse (references.h), pixels written per
// second; bench/table.py pairs them up. The rows with aims are pairs (pairs_bench).
//
//   graphics_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_screen.h"
#include "graphics/graphics.h"
#include "references.h"

namespace qdv {
namespace {

// The circle screen's figures: 100 circles of radius below 19 under the mode's aspect
// ratio, centres over the screen's range in the work area, clipped to it.
void BM_ScreenCircles(benchmark::State& state) {
  Screen s;
  s.g.SetViewPort(1, 13, 318, 186, true);
  std::mt19937 rng(3);
  RunLibrary(state, s, 100, [&] {
    for (int i = 0; i < 100; ++i) s.g.Circle(int16_t(rng() % 319), int16_t(rng() % 199), uint16_t(rng() % 19));
  });
}
BENCHMARK(BM_ScreenCircles);

// The same ellipses by the midpoint ellipse, on a bitmap of the work area's size.
void BM_RefScreenEllipses(benchmark::State& state) {
  Screen s;
  uint16_t xasp = 0, yasp = 0;
  s.g.GetAspectRatio(xasp, yasp);
  ref::Bitmap b(318, 174);
  std::mt19937 rng(3);
  RunReference(state, 100, [&] {
    uint64_t pixels = 0;
    for (int i = 0; i < 100; ++i) {
      const int cx = int(rng() % 319), cy = int(rng() % 199), r = int(rng() % 19);
      pixels += ref::MidpointEllipse(b, cx, cy, r, int(uint32_t(r) * xasp / yasp), 15);
    }
    return pixels;
  });
}
BENCHMARK(BM_RefScreenEllipses);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
