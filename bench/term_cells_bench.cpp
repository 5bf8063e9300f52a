// The terminal's cells for a graphics frame: the time to choose every cell's symbol and
// colours (term_cells.cpp, libchafa) for a page of 8-pixel text in a frame, by cell method
// and terminal size (80 x 24, 132 x 43, 200 x 60).
#include <benchmark/benchmark.h>

#include <memory>

#include "hosts/terminal/term_screen.h"
#include "machine/rom_fonts.h"
#include "support/frame_fill.h"

namespace qdv {
namespace {

// 320 x 200: 40 x 25 characters of the ROM font in a few colours, in a frame of lines.
std::unique_ptr<VideoSnapshot> TextPage() {
  return test::FilledFrame([](int x, int y) {
    const int ch = 'A' + (x / 8 * 7 + y / 8 * 3) % 58;
    const bool lit = (kRomFont8x8[ch][y % 8] >> (7 - x % 8)) & 1;
    const bool frame = x == 2 || x == 317 || y == 12 || y == 188;
    return frame ? 15 : lit ? 7 + (y / 40) : 0;
  });
}

void BM_GraphicsCells(benchmark::State& state) {
  const auto method = static_cast<CellMethod>(state.range(0));
  const int cols = static_cast<int>(state.range(1)), rows = static_cast<int>(state.range(2));
  const auto page = TextPage();
  TermGrid grid;
  TextView view;
  for (auto _ : state) {
    ComposeGrid(*page, cols, rows, method, view, grid);
    benchmark::DoNotOptimize(grid.cells.data());
  }
  state.SetLabel(method == CellMethod::Sextants    ? "sextants"
                 : method == CellMethod::Blocks    ? "blocks"
                 : method == CellMethod::Quadrants ? "quadrants"
                                                   : "halfblocks");
}
BENCHMARK(BM_GraphicsCells)
    ->ArgsProduct({{0, 1, 2, 3}, {80}, {24}})
    ->Args({1, 132, 43})
    ->Args({1, 200, 60})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
