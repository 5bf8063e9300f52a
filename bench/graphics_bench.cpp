// Drawing speed of the graphics library, each case beside a plain reference loop that
// writes the same pixels (memset, a plain Bresenham loop, a plain per-pixel loop), so
// that the ratios read side by side. Every case reports pixels written per second.
//
//   qdv_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench_screen.h"
#include "graphics/graphics.h"
#include "machine/machine.h"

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

// ---- Full-screen bar and clear against memset -------------------------------------------

void BM_BarFullScreen(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 7);
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    s.g.Bar(0, 0, kWidth - 1, kHeight - 1);
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_BarFullScreen);

void BM_PatternBarFullScreen(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(HatchFill, 7);
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    s.g.Bar(0, 0, kWidth - 1, kHeight - 1);
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_PatternBarFullScreen);

void BM_ClearScreen(benchmark::State& state) {
  Screen s;
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    s.g.ClearScreen();
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_ClearScreen);

void BM_RefMemset64000(benchmark::State& state) {
  std::vector<uint8_t> buf(kScreenBytes);
  uint8_t value = 0;
  for (auto _ : state) {
    std::memset(buf.data(), ++value, buf.size());
    benchmark::ClobberMemory();
  }
  SetRate(state, uint64_t(state.iterations()) * kScreenBytes);
}
BENCHMARK(BM_RefMemset64000);

// ---- Lines against a plain Bresenham loop -----------------------------------------------

void BM_Lines1000(benchmark::State& state) {
  Screen s;
  const std::vector<Segment> lines = RandomSegments(1000);
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    for (const Segment& l : lines) s.g.Line(l.x1, l.y1, l.x2, l.y2);
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_Lines1000);

void BM_RefBresenham1000(benchmark::State& state) {
  std::vector<uint8_t> buf(kScreenBytes);
  const std::vector<Segment> lines = RandomSegments(1000);
  uint64_t pixels = 0;
  for (auto _ : state) {
    for (const Segment& l : lines) {
      int x = l.x1, y = l.y1;
      const int dx = std::abs(l.x2 - l.x1), dy = -std::abs(l.y2 - l.y1);
      const int sx = l.x1 < l.x2 ? 1 : -1, sy = l.y1 < l.y2 ? 1 : -1;
      int err = dx + dy;
      for (;;) {
        buf[y * kWidth + x] = 15;
        ++pixels;
        if (x == l.x2 && y == l.y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
      }
    }
    benchmark::ClobberMemory();
  }
  SetRate(state, pixels);
}
BENCHMARK(BM_RefBresenham1000);

// ---- Circles and filled ellipses against plain per-pixel loops --------------------------

void BM_Circles(benchmark::State& state) {
  Screen s;
  std::mt19937 rng(2);
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) s.g.Circle(int16_t(rng() % kWidth), int16_t(rng() % kHeight), uint16_t(rng() % 60));
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_Circles);

// The plain midpoint circle, all eight octants, clipped per pixel.
void BM_RefMidpointCircles(benchmark::State& state) {
  std::vector<uint8_t> buf(kScreenBytes);
  std::mt19937 rng(2);
  uint64_t pixels = 0;
  auto plot = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
      buf[y * kWidth + x] = 15;
      ++pixels;
    }
  };
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int cx = int(rng() % kWidth), cy = int(rng() % kHeight), r = int(rng() % 60);
      int x = r, y = 0, err = 1 - r;
      while (x >= y) {
        plot(cx + x, cy + y); plot(cx - x, cy + y); plot(cx + x, cy - y); plot(cx - x, cy - y);
        plot(cx + y, cy + x); plot(cx - y, cy + x); plot(cx + y, cy - x); plot(cx - y, cy - x);
        ++y;
        if (err < 0) err += 2 * y + 1;
        else { --x; err += 2 * (y - x) + 1; }
      }
    }
    benchmark::ClobberMemory();
  }
  SetRate(state, pixels);
}
BENCHMARK(BM_RefMidpointCircles);

void BM_FillEllipses(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 9);
  std::mt19937 rng(3);
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      s.g.FillEllipse(int16_t(rng() % kWidth), int16_t(rng() % kHeight), uint16_t(rng() % 60), uint16_t(rng() % 40));
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_FillEllipses);

// Bars of the ellipses' bounding boxes: the same kind of short spans, without the curve.
void BM_RefBarsLikeEllipses(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 9);
  std::mt19937 rng(3);
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int cx = int(rng() % kWidth), cy = int(rng() % kHeight), rx = int(rng() % 60), ry = int(rng() % 40);
      s.g.Bar(int16_t(cx - rx), int16_t(cy - ry), int16_t(cx + rx), int16_t(cy + ry));
    }
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_RefBarsLikeEllipses);

// Per pixel of the bounding box: inside the ellipse?
void BM_RefPerPixelEllipses(benchmark::State& state) {
  std::vector<uint8_t> buf(kScreenBytes);
  std::mt19937 rng(3);
  uint64_t pixels = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int cx = int(rng() % kWidth), cy = int(rng() % kHeight), rx = int(rng() % 60), ry = int(rng() % 40);
      const double ax = rx + 0.5, ay = ry + 0.5;
      for (int y = std::max(0, cy - ry); y <= std::min(kHeight - 1, cy + ry); ++y)
        for (int x = std::max(0, cx - rx); x <= std::min(kWidth - 1, cx + rx); ++x) {
          const double u = (x - cx) / ax, v = (y - cy) / ay;
          if (u * u + v * v <= 1.0) {
            buf[y * kWidth + x] = 9;
            ++pixels;
          }
        }
    }
    benchmark::ClobberMemory();
  }
  SetRate(state, pixels);
}
BENCHMARK(BM_RefPerPixelEllipses);

// ---- Polygons against a plain per-pixel even-odd test -----------------------------------

std::vector<std::vector<PointType>> RandomPolygons(int n) {
  std::mt19937 rng(4);
  std::vector<std::vector<PointType>> out(n);
  for (auto& poly : out)
    for (int k = 0; k < 5; ++k) poly.push_back({int16_t(rng() % kWidth), int16_t(rng() % kHeight)});
  return out;
}

void BM_FillPolys(benchmark::State& state) {
  Screen s;
  s.g.SetFillStyle(SolidFill, 9);
  const auto polys = RandomPolygons(20);
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    for (const auto& p : polys) s.g.FillPoly(uint16_t(p.size()), p.data());
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_FillPolys);

void BM_RefPerPixelPolys(benchmark::State& state) {
  std::vector<uint8_t> buf(kScreenBytes);
  const auto polys = RandomPolygons(20);
  uint64_t pixels = 0;
  for (auto _ : state) {
    for (const auto& p : polys) {
      int x1 = kWidth, y1 = kHeight, x2 = 0, y2 = 0;
      for (const PointType& q : p) {
        x1 = std::min<int>(x1, q.x); x2 = std::max<int>(x2, q.x);
        y1 = std::min<int>(y1, q.y); y2 = std::max<int>(y2, q.y);
      }
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
          bool in = false;
          for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            if ((p[i].y > y) != (p[j].y > y) &&
                x < (p[j].x - p[i].x) * double(y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
              in = !in;
          }
          if (in) {
            buf[y * kWidth + x] = 9;
            ++pixels;
          }
        }
    }
    benchmark::ClobberMemory();
  }
  SetRate(state, pixels);
}
BENCHMARK(BM_RefPerPixelPolys);

// ---- Flood fill of the whole screen against memset --------------------------------------

void BM_FloodFillFullScreen(benchmark::State& state) {
  Screen s;
  uint8_t color = 1;
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    s.g.SetFillStyle(SolidFill, color);
    s.g.FloodFill(160, 100, 255);  // no border on screen: the whole screen
    color = color == 1 ? 2 : 1;
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_FloodFillFullScreen);

// ---- 43 x 24 exclusive-or image against a plain per-pixel loop --------------------------

void BM_XorPutImage43x24(benchmark::State& state) {
  Screen s;
  for (int i = 0; i < kScreenBytes; ++i) s.Pixels()[i] = uint8_t(i * 13);
  std::vector<uint8_t> image(s.g.ImageSize(79, 36, 121, 59));
  s.g.GetImage(79, 36, 121, 59, image.data());
  const uint64_t start = s.g.PixelsWritten();
  int16_t x = 0;
  for (auto _ : state) {
    s.g.PutImage(x, 100, image.data(), XorPut);
    x = int16_t((x + 7) % 270);
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
}
BENCHMARK(BM_XorPutImage43x24);

void BM_RefXorLoop43x24(benchmark::State& state) {
  std::vector<uint8_t> buf(kScreenBytes), image(43 * 24, 5);
  int x0 = 0;
  for (auto _ : state) {
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 43; ++x) buf[(100 + y) * kWidth + x0 + x] ^= image[y * 43 + x];
    x0 = (x0 + 7) % 270;
    benchmark::ClobberMemory();
  }
  SetRate(state, uint64_t(state.iterations()) * 43 * 24);
}
BENCHMARK(BM_RefXorLoop43x24);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
