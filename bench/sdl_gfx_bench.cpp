// The peer a user might pick instead: SDL2_gfx drawing through SDL's software renderer onto
// an 8-bit indexed surface of 320 x 200, the same figures as the library's benchmarks
// (random lines, round circles, a filled ellipse, a pie slice and a pentagon of radius 20).
// Each case reports calls per second; bench/table.py shows its time beside the library's.
//
//   sdl_gfx_bench --benchmark_counters_tabular=true
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr Sint16 kCx = 160, kCy = 100, kRadius = 20;
// Palette entry 15 exactly (SDL maps a colour to the first entry that matches), opaque (no
// blending); SDL2_gfx colours are 0xAABBGGRR.
constexpr Uint32 kColor = 0xFF0F0F0Fu;

// An 8-bit surface with a grey palette (entry i is (i, i, i)) and a software renderer
// drawing into it.
class Surface {
 public:
  Surface() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
    if (!surface_) std::abort();
    SDL_Color colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = SDL_Color{Uint8(i), Uint8(i), Uint8(i), 255};
    SDL_SetPaletteColors(surface_->format->palette, colors, 0, 256);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) std::abort();
  }
  ~Surface() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() { return renderer_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

template <typename Draw>
void Run(benchmark::State& state, int calls, Draw draw) {
  Surface s;
  for (auto _ : state) {
    draw(s.renderer());
    SDL_RenderFlush(s.renderer());
    benchmark::ClobberMemory();
  }
  state.counters["calls/s"] = benchmark::Counter(double(calls) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same 1000 segments as the library's line benchmark.
void BM_SdlGfxLines1000(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<Sint16> v;
  for (int i = 0; i < 1000; ++i)
    for (int k = 0; k < 4; ++k) v.push_back(Sint16(rng() % (k % 2 == 0 ? kWidth : kHeight)));
  Run(state, 1000, [&](SDL_Renderer* r) {
    for (size_t i = 0; i < v.size(); i += 4) lineColor(r, v[i], v[i + 1], v[i + 2], v[i + 3], kColor);
  });
}
BENCHMARK(BM_SdlGfxLines1000);

// The same 100 round circles as the library's.
void BM_SdlGfxRoundCircles(benchmark::State& state) {
  std::mt19937 rng(2);
  Run(state, 100, [&](SDL_Renderer* r) {
    for (int i = 0; i < 100; ++i) {
      const Sint16 x = Sint16(rng() % kWidth), y = Sint16(rng() % kHeight), rad = Sint16(rng() % 60);
      circleColor(r, x, y, rad, kColor);
    }
  });
}
BENCHMARK(BM_SdlGfxRoundCircles);

void BM_SdlGfxFillEllipse20(benchmark::State& state) {
  Run(state, 1, [](SDL_Renderer* r) { filledEllipseColor(r, kCx, kCy, kRadius, kRadius, kColor); });
}
BENCHMARK(BM_SdlGfxFillEllipse20);

// 270 degrees, as the library's slice from 30 to 300 (its angles run the other way).
void BM_SdlGfxPieSlice20(benchmark::State& state) {
  Run(state, 1, [](SDL_Renderer* r) { filledPieColor(r, kCx, kCy, kRadius, 60, 330, kColor); });
}
BENCHMARK(BM_SdlGfxPieSlice20);

void BM_SdlGfxFillPoly20(benchmark::State& state) {
  Sint16 vx[5], vy[5];
  for (int k = 0; k < 5; ++k) {
    const double a = 2 * 3.14159265358979 * k / 5;
    vx[k] = Sint16(std::lround(kCx + kRadius * std::cos(a)));
    vy[k] = Sint16(std::lround(kCy - kRadius * std::sin(a)));
  }
  Run(state, 1, [&](SDL_Renderer* r) { filledPolygonColor(r, vx, vy, 5, kColor); });
}
BENCHMARK(BM_SdlGfxFillPoly20);

}  // namespace

BENCHMARK_MAIN();
