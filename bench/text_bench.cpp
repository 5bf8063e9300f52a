// Text speed: a page of the bitmap font beside a plain loop that writes the same glyph bits,
// a page of a stroked font beside memset of as many bytes as it writes, and measuring.
// Every drawing case reports pixels written per second.
//
//   text_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_screen.h"
#include "graphics/graphics.h"
#include "machine/machine.h"
#include "machine/rom_fonts.h"

namespace qdv {
namespace {

constexpr int kWidth = 320, kHeight = 200;

// Codes 0 to 254 in rows of 39, as the character set page shows them.
std::vector<std::string> BitmapPageRows() {
  std::vector<std::string> rows;
  for (int c = 0; c < 255; ++c) {
    if (c % 39 == 0) rows.emplace_back();
    rows.back().push_back(static_cast<char>(c));
  }
  return rows;
}

void BM_BitmapFontPage(benchmark::State& state) {
  Screen s;
  const std::vector<std::string> rows = BitmapPageRows();
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    for (size_t r = 0; r < rows.size(); ++r) s.g.DrawTextAt(2, static_cast<int16_t>(3 + 11 * r), rows[r]);
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_BitmapFontPage);

void BM_RefBitmapGlyphLoop(benchmark::State& state) {
  std::vector<uint8_t> fb(kWidth * kHeight);
  const std::vector<std::string> rows = BitmapPageRows();
  uint64_t written = 0;
  for (auto _ : state) {
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t i = 0; i < rows[r].size(); ++i) {
        const uint8_t* glyph = kRomFont8x8[static_cast<uint8_t>(rows[r][i])];
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            if ((glyph[y] >> (7 - x)) & 1) {
              fb[(3 + 11 * r + y) * kWidth + 2 + 8 * i + x] = 15;
              ++written;
            }
      }
    }
    benchmark::ClobberMemory();
  }
  SetRate(state, written);
}
BENCHMARK(BM_RefBitmapGlyphLoop);

// Codes 33 to 126 in the current style, wrapped as the character set page wraps them.
void DrawStrokedPage(Graphics& g) {
  g.MoveTo(2, 3);
  for (int c = 33; c <= 126; ++c) {
    g.DrawText(std::string(1, static_cast<char>(c)));
    if (317 < g.GetX() + g.TextWidth("M")) g.MoveTo(2, static_cast<int16_t>(g.GetY() + g.TextHeight("M") + 3));
  }
}

void BM_StrokedFontPage(benchmark::State& state) {
  Screen s;
  s.g.SetTextStyle(static_cast<uint16_t>(state.range(0)), HorizDir, 3);
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    DrawStrokedPage(s.g);
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_StrokedFontPage)->Arg(TriplexFont)->Arg(GothicFont);

// memset of as many bytes as one triplex page writes.
void BM_RefMemsetTriplexPage(benchmark::State& state) {
  Screen s;
  s.g.SetTextStyle(TriplexFont, HorizDir, 3);
  const uint64_t before = s.g.PixelsWritten();
  DrawStrokedPage(s.g);
  const size_t bytes = static_cast<size_t>(s.g.PixelsWritten() - before);
  std::vector<uint8_t> fb(bytes);
  uint64_t written = 0;
  for (auto _ : state) {
    std::memset(fb.data(), 15, bytes);
    benchmark::ClobberMemory();
    written += bytes;
  }
  SetRate(state, written);
}
BENCHMARK(BM_RefMemsetTriplexPage);

void BM_TextWidthHeading(benchmark::State& state) {
  Screen s;
  s.g.SetTextStyle(TriplexFont, HorizDir, 4);
  for (auto _ : state) benchmark::DoNotOptimize(s.g.TextWidth("These are 2D bars !"));
}
BENCHMARK(BM_TextWidthHeading);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
