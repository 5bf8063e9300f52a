// Bars, clears, lines and circles, each beside a reference that writes the same pixels
// (memset, row memsets of the same box, Bresenham's line, the midpoint circle or ellipse;
// see references.h). Every case reports pixels written per second; bench/table.py pairs
// them up.
//
//   graphics_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench_screen.h"
#include "graphics/graphics.h"
#include "references.h"

namespace qdv {
namespace {

constexpr int kWidth = 320, kHeight = 200, kScreenBytes = kWidth * kHeight;

struct Segment {
  int16_t x1, y1, x2, y2;
};

std::vector<Segment> RandomSegments(int n) {
  std::mt19937 rng(1);
  std::vector<Segment> out;
  for (int i = 0; i < n; ++i)
    out.push_back({int16_t(rng() % kWidth), int16_t(rng() % kHeight), int16_t(rng() % kWidth), int16_t(rng() % kHeight)});
  return out;
}

// ---- Bars and the clear against memset ------------------------------------------------

void BM_BarFullScreen(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 7);
  RunLibrary(state, s, 1, [&] { s.g.Bar(0, 0, kWidth - 1, kHeight - 1); });
}
BENCHMARK(BM_BarFullScreen);

void BM_PatternBarFullScreen(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(HatchFill, 7);
  RunLibrary(state, s, 1, [&] { s.g.Bar(0, 0, kWidth - 1, kHeight - 1); });
}
BENCHMARK(BM_PatternBarFullScreen);

void BM_ClearScreen(benchmark::State& state) {
  Screen s;
  RunLibrary(state, s, 1, [&] { s.g.ClearScreen(); });
}
BENCHMARK(BM_ClearScreen);

void BM_RefMemset64000(benchmark::State& state) {
  std::vector<uint8_t> buf(kScreenBytes);
  uint8_t value = 0;
  RunReference(state, 1, [&] {
    std::memset(buf.data(), ++value, buf.size());
    return uint64_t{kScreenBytes};
  });
}
BENCHMARK(BM_RefMemset64000);

// The box of a circle of radius 20 round (140, 80).
void BM_Bar41x41(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 9);
  RunLibrary(state, s, 1, [&] { s.g.Bar(140, 80, 180, 120); });
}
BENCHMARK(BM_Bar41x41);

void BM_RefRowMemsets41x41(benchmark::State& state) {
  ref::Bitmap b(kWidth, kHeight);
  RunReference(state, 1, [&] { return ref::RowMemsets(b, 140, 80, 180, 120, 9); });
}
BENCHMARK(BM_RefRowMemsets41x41);

// ---- Lines against Bresenham's line ---------------------------------------------------

void BM_Lines1000(benchmark::State& state) {
  Screen s;
  const std::vector<Segment> lines = RandomSegments(1000);
  RunLibrary(state, s, 1000, [&] {
    for (const Segment& l : lines) s.g.Line(l.x1, l.y1, l.x2, l.y2);
  });
}
BENCHMARK(BM_Lines1000);

void BM_RefBresenham1000(benchmark::State& state) {
  ref::Bitmap b(kWidth, kHeight);
  const std::vector<Segment> lines = RandomSegments(1000);
  RunReference(state, 1000, [&] {
    uint64_t pixels = 0;
    for (const Segment& l : lines) pixels += ref::Bresenham(b, l.x1, l.y1, l.x2, l.y2, 15);
    return pixels;
  });
}
BENCHMARK(BM_RefBresenham1000);

// The write-mode screen's figure at full size: both diagonals and the rectangle of the work
// area (1, 13) - (318, 186), in exclusive-or.
void BM_XorFigureWorkArea(benchmark::State& state) {
  Screen s;
  s.g.SetViewPort(1, 13, 318, 186, true);
  s.g.SetColor(15);
  s.g.SetWriteMode(XorPut);
  RunLibrary(state, s, 3, [&] {
    s.g.Line(0, 0, 317, 173);
    s.g.Line(0, 173, 317, 0);
    s.g.Rectangle(0, 0, 317, 173);
  });
}
BENCHMARK(BM_XorFigureWorkArea);

void BM_RefXorFigureWorkArea(benchmark::State& state) {
  ref::Bitmap b(kWidth, kHeight);
  RunReference(state, 3, [&] {
    return ref::Bresenham(b, 1, 13, 318, 186, 15, true) + ref::Bresenham(b, 1, 186, 318, 13, 15, true) +
           // the rectangle's four sides, corners once each
           ref::Bresenham(b, 1, 13, 318, 13, 15, true) + ref::Bresenham(b, 1, 186, 318, 186, 15, true) +
           ref::Bresenham(b, 1, 14, 1, 185, 15, true) + ref::Bresenham(b, 318, 14, 318, 185, 15, true);
  });
}
BENCHMARK(BM_RefXorFigureWorkArea);

// ---- Circles against the midpoint circle and ellipse ----------------------------------

// 100 round circles (aspect ratio 1:1), r < 60, anywhere on the screen.
void BM_RoundCircles(benchmark::State& state) {
  Screen s;
  s.g.SetAspectRatio(1, 1);
  std::mt19937 rng(2);
  RunLibrary(state, s, 100, [&] {
    for (int i = 0; i < 100; ++i) s.g.Circle(int16_t(rng() % kWidth), int16_t(rng() % kHeight), uint16_t(rng() % 60));
  });
}
BENCHMARK(BM_RoundCircles);

void BM_RefMidpointCircles(benchmark::State& state) {
  ref::Bitmap b(kWidth, kHeight);
  std::mt19937 rng(2);
  RunReference(state, 100, [&] {
    uint64_t pixels = 0;
    for (int i = 0; i < 100; ++i) {
      const int cx = int(rng() % kWidth), cy = int(rng() % kHeight), r = int(rng() % 60);
      pixels += ref::MidpointCircle(b, cx, cy, r, 15);
    }
    return pixels;
  });
}
BENCHMARK(BM_RefMidpointCircles);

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
