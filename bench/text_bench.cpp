// Measuring text. The text pages with aims are pairs (pairs_bench).
//
//   text_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <string>

#include "bench_screen.h"
#include "graphics/graphics.h"
#include "machine/machine.h"

namespace qdv {
namespace {

void BM_TextWidthHeading(benchmark::State& state) {
  Screen s;
  s.g.SetTextStyle(TriplexFont, HorizDir, 4);
  for (auto _ : state) benchmark::DoNotOptimize(s.g.TextWidth("These are 2D bars !"));
}
BENCHMARK(BM_TextWidthHeading);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
