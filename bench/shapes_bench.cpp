// Filled shapes beside memset of each row of their bounding boxes (the least any fill of
// those rows costs): at radius 20, and at the sizes, patterns and clipping of the screens
// that draw them at random. Cases report pixels/s and calls/s; bench/table.py pairs them.
//
//   shapes_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench_screen.h"
#include "graphics/graphics.h"
#include "references.h"

namespace qdv {
namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int16_t kCx = 160, kCy = 100, kRadius = 20;

// The vertical radius the library gives a circle of radius 20 in mode 0.
int16_t CircleYRadius() {
  Screen s;
  uint16_t xasp = 0, yasp = 0;
  s.g.GetAspectRatio(xasp, yasp);
  return static_cast<int16_t>(uint32_t{kRadius} * xasp / yasp);
}

// A regular pentagon of radius 20 around the centre.
std::vector<PointType> Pentagon() {
  std::vector<PointType> points;
  for (int k = 0; k < 5; ++k) {
    const double a = 2 * 3.14159265358979 * k / 5;
    points.push_back({static_cast<int16_t>(std::lround(kCx + kRadius * std::cos(a))),
                      static_cast<int16_t>(std::lround(kCy - kRadius * std::sin(a)))});
  }
  return points;
}

// Memset of the rows of the points' bounding box.
uint64_t BoxRows(ref::Bitmap& b, const PointType* p, int n, uint8_t color) {
  int x1 = p[0].x, y1 = p[0].y, x2 = x1, y2 = y1;
  for (int k = 1; k < n; ++k) {
    x1 = std::min<int>(x1, p[k].x), x2 = std::max<int>(x2, p[k].x);
    y1 = std::min<int>(y1, p[k].y), y2 = std::max<int>(y2, p[k].y);
  }
  return ref::RowMemsets(b, x1, y1, x2, y2, color);
}

// ---- Radius 20 ------------------------------------------------------------------------

void BM_FillEllipse20(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 9);
  RunLibrary(state, s, 1, [&] { s.g.FillEllipse(kCx, kCy, kRadius, kRadius); });
}
BENCHMARK(BM_FillEllipse20);

void BM_Sector20(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 9);
  RunLibrary(state, s, 1, [&] { s.g.Sector(kCx, kCy, 30, 300, kRadius, kRadius); });
}
BENCHMARK(BM_Sector20);

// The box of both: 41 x 41.
void BM_RefRowMemsetsCircle20(benchmark::State& state) {
  ref::Bitmap b(kWidth, kHeight);
  RunReference(state, 1, [&] { return ref::RowMemsets(b, kCx - kRadius, kCy - kRadius, kCx + kRadius, kCy + kRadius, 9); });
}
BENCHMARK(BM_RefRowMemsetsCircle20);

void BM_PieSlice20(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 9);
  RunLibrary(state, s, 1, [&] { s.g.PieSlice(kCx, kCy, 30, 300, kRadius); });
}
BENCHMARK(BM_PieSlice20);

void BM_RefRowMemsetsPieSlice20(benchmark::State& state) {
  ref::Bitmap b(kWidth, kHeight);
  const int16_t ry = CircleYRadius();
  RunReference(state, 1, [&] { return ref::RowMemsets(b, kCx - kRadius, kCy - ry, kCx + kRadius, kCy + ry, 9); });
}
BENCHMARK(BM_RefRowMemsetsPieSlice20);

void BM_FillPoly20(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 9);
  const std::vector<PointType> points = Pentagon();
  RunLibrary(state, s, 1, [&] { s.g.FillPoly(5, points.data()); });
}
BENCHMARK(BM_FillPoly20);

void BM_RefRowMemsetsFillPoly20(benchmark::State& state) {
  ref::Bitmap b(kWidth, kHeight);
  const std::vector<PointType> points = Pentagon();
  RunReference(state, 1, [&] { return BoxRows(b, points.data(), 5, 9); });
}
BENCHMARK(BM_RefRowMemsetsFillPoly20);

// ---- The random screens' figures ------------------------------------------------------

// One pass of a random screen: the figure's colour, pattern, centre, radii and angles as
// that screen draws them (radii below 19, centres over the screen's range in work-area
// coordinates), and the figure's box in a bitmap of the work area's size.
struct Figure {
  uint16_t color, pattern, start, end, rx, ry;
  int16_t x, y;
};

std::vector<Figure> ScreenFigures(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Figure> out;
  for (int i = 0; i < 100; ++i) {
    Figure f{};
    f.color = static_cast<uint16_t>(1 + rng() % 255);
    f.pattern = static_cast<uint16_t>(rng() % 12);
    f.end = static_cast<uint16_t>(rng() % 360);
    f.x = static_cast<int16_t>(rng() % 319);
    f.y = static_cast<int16_t>(rng() % 199);
    f.start = f.end ? static_cast<uint16_t>(rng() % f.end) : 0;
    f.rx = static_cast<uint16_t>(rng() % 19);
    f.ry = static_cast<uint16_t>(rng() % 19);
    out.push_back(f);
  }
  return out;
}

void WorkArea(Screen& s) {
  s.g.SetViewPort(1, 13, 318, 186, true);
  s.g.SetLineStyle(SolidLn, 0, NormWidth);
}

// The random screens' figures, each with its colour and pattern, by draw(figure).
template <typename Draw>
void RunScreenFigures(benchmark::State& state, Draw draw) {
  Screen s;
  WorkArea(s);
  const std::vector<Figure> figures = ScreenFigures(4);
  RunLibrary(state, s, 100, [&] {
    for (const Figure& f : figures) {
      s.g.SetColor(f.color);
      s.g.SetFillStyle(f.pattern, f.color);
      draw(s.g, f);
    }
  });
}

void BM_ScreenFillEllipses(benchmark::State& state) {
  RunScreenFigures(state, [](Graphics& g, const Figure& f) { g.FillEllipse(f.x, f.y, f.rx, f.ry); });
}
BENCHMARK(BM_ScreenFillEllipses);

void BM_ScreenSectors(benchmark::State& state) {
  RunScreenFigures(state, [](Graphics& g, const Figure& f) { g.Sector(f.x, f.y, f.start, f.end, f.rx, f.ry); });
}
BENCHMARK(BM_ScreenSectors);

void BM_RefRowMemsetsScreenFigures(benchmark::State& state) {
  ref::Bitmap b(318, 174);
  const std::vector<Figure> figures = ScreenFigures(4);
  RunReference(state, 100, [&] {
    uint64_t pixels = 0;
    for (const Figure& f : figures)
      pixels += ref::RowMemsets(b, f.x - f.rx, f.y - f.ry, f.x + f.rx, f.y + f.ry, static_cast<uint8_t>(f.color));
    return pixels;
  });
}
BENCHMARK(BM_RefRowMemsetsScreenFigures);

// The polygon screen's figures: five corners over the screen's range, patterns 1 to 11.
struct Polygon {
  uint16_t color, pattern;
  PointType points[5];
};

std::vector<Polygon> ScreenPolygons() {
  std::mt19937 rng(5);
  std::vector<Polygon> out(20);
  for (Polygon& p : out) {
    p.color = static_cast<uint16_t>(1 + rng() % 255);
    p.pattern = static_cast<uint16_t>(1 + rng() % 11);
    for (PointType& q : p.points) q = {static_cast<int16_t>(rng() % 319), static_cast<int16_t>(rng() % 199)};
  }
  return out;
}

void BM_ScreenFillPolys(benchmark::State& state) {
  Screen s;
  WorkArea(s);
  const std::vector<Polygon> polygons = ScreenPolygons();
  RunLibrary(state, s, 20, [&] {
    for (const Polygon& p : polygons) {
      s.g.SetColor(p.color);
      s.g.SetFillStyle(p.pattern, p.color);
      s.g.FillPoly(5, p.points);
    }
  });
}
BENCHMARK(BM_ScreenFillPolys);

void BM_RefRowMemsetsScreenPolys(benchmark::State& state) {
  ref::Bitmap b(318, 174);
  const std::vector<Polygon> polygons = ScreenPolygons();
  RunReference(state, 20, [&] {
    uint64_t pixels = 0;
    for (const Polygon& p : polygons) pixels += BoxRows(b, p.points, 5, static_cast<uint8_t>(p.color));
    return pixels;
  });
}
BENCHMARK(BM_RefRowMemsetsScreenPolys);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
