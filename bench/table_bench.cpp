// The operations of the speed table that the other benchmarks do not cover, each beside
// its reference: GetImage beside memcpy of its bytes, pixels beside a plain clipped store,
// the triplex character-set page, and the built
// programs: a whole gallery run per mode and the peak memory of qdvdemo on the stream host
// through the full sequence.
//
// Drawing cases report pixels/s (pixels written) and calls/s; the program cases report
// their time (manual) and counters of their own. bench/table.py pairs them up.
//
//   table_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_screen.h"
#include "graphics/graphics.h"
#include "machine/machine.h"

namespace qdv {
namespace {

constexpr int kWidth = 320;

void SetRates(benchmark::State& state, uint64_t pixels, uint64_t calls) {
  SetRate(state, pixels);
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}

// ---- Images beside memcpy of their bytes ----------------------------------------------

void FillNoise(Screen& s) {
  const size_t n = static_cast<size_t>(kWidth) * s.Height();
  for (size_t i = 0; i < n; ++i) s.Pixels()[i] = static_cast<uint8_t>(i * 13 + (i >> 7));
}

void BM_GetImage43x24(benchmark::State& state) {
  Screen s;
  FillNoise(s);
  std::vector<uint8_t> image(s.g.ImageSize(79, 36, 121, 59));
  uint64_t calls = 0;
  for (auto _ : state) {
    s.g.GetImage(79, 36, 121, 59, image.data());
    benchmark::DoNotOptimize(image.data());
    ++calls;
  }
  SetRates(state, calls * 43 * 24, calls);
}
BENCHMARK(BM_GetImage43x24);

// memcpy of `bytes` bytes.
void BM_RefMemcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from(bytes, 5), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetRates(state, uint64_t(state.iterations()) * bytes, state.iterations());
}
BENCHMARK(BM_RefMemcpy)->Arg(43 * 24);

// ---- Pixels beside a plain clipped store ----------------------------------------------

struct Dot {
  int16_t x, y;
  uint8_t color;
};

// The pixel screen's 2000 random pixels over its work area (1, 13) - (318, 186).
std::vector<Dot> RandomDots() {
  std::mt19937 rng(5);
  std::vector<Dot> dots;
  for (int i = 0; i < 2000; ++i)
    dots.push_back(
        {static_cast<int16_t>(rng() % 317), static_cast<int16_t>(rng() % 172), static_cast<uint8_t>(1 + rng() % 255)});
  return dots;
}

void BM_PutPixel2000(benchmark::State& state) {
  Screen s;
  s.g.SetViewPort(1, 13, 318, 186, true);
  const std::vector<Dot> dots = RandomDots();
  RunLibrary(state, s, 1, [&] {
    for (const Dot& d : dots) s.g.PutPixel(d.x, d.y, d.color);
  });
  state.counters["calls/s"] = benchmark::Counter(2000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PutPixel2000);

void BM_GetPixel2000(benchmark::State& state) {
  Screen s;
  FillNoise(s);
  s.g.SetViewPort(1, 13, 318, 186, true);
  const std::vector<Dot> dots = RandomDots();
  for (auto _ : state) {
    unsigned sum = 0;
    for (const Dot& d : dots) sum += s.g.GetPixel(d.x, d.y);
    benchmark::DoNotOptimize(sum);
  }
  SetRates(state, 2000 * uint64_t(state.iterations()), 2000 * uint64_t(state.iterations()));
}
BENCHMARK(BM_GetPixel2000);

// Store and load through a viewport offset with a clip test per pixel.
void BM_RefPixelLoop2000(benchmark::State& state) {
  std::vector<uint8_t> fb(320 * 200);
  const std::vector<Dot> dots = RandomDots();
  for (auto _ : state) {
    for (const Dot& d : dots) {
      const int x = 1 + d.x, y = 13 + d.y;
      if (x >= 1 && x <= 318 && y >= 13 && y <= 186) fb[y * 320 + x] = d.color;
    }
    benchmark::DoNotOptimize(fb.data());
    benchmark::ClobberMemory();
  }
  SetRates(state, 2000 * uint64_t(state.iterations()), 2000 * uint64_t(state.iterations()));
}
BENCHMARK(BM_RefPixelLoop2000);

// ---- Palette cycling ------------------------------------------------------------------

void BM_SetRGBPalette(benchmark::State& state) {
  Screen s;
  std::mt19937 rng(6);
  for (auto _ : state) s.g.SetRGBPalette(static_cast<int16_t>(rng() % 16), 10, 20, 30);
  SetRates(state, 0, state.iterations());
}
BENCHMARK(BM_SetRGBPalette);

// ---- The triplex character-set page ---------------------------------------------------

// Codes 33 to 126 in triplex, wrapped as the character-set page wraps them; argument: the
// mode (size 3 in 320 x 200, size 4 in 320 x 400).
void BM_TriplexPage(benchmark::State& state) {
  Screen s(static_cast<int16_t>(state.range(0)));
  s.g.SetViewPort(1, 13, 318, static_cast<int16_t>(s.Height() - 14), true);
  s.g.SetTextStyle(TriplexFont, HorizDir, state.range(0) == 0 ? 3 : 4);
  const int16_t step = static_cast<int16_t>(s.g.TextHeight("M") + 3);
  const int width = s.g.TextWidth("M");
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    s.g.MoveTo(2, 3);
    for (int c = 33; c <= 126; ++c) {
      s.g.DrawText(std::string(1, static_cast<char>(c)));
      if (317 < s.g.GetX() + width) s.g.MoveTo(2, static_cast<int16_t>(s.g.GetY() + step));
    }
    benchmark::ClobberMemory();
  }
  SetRates(state, s.g.PixelsWritten() - start, state.iterations());
  state.counters["glyphs/s"] = benchmark::Counter(94.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriplexPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- The built programs ---------------------------------------------------------------

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs `argv` from the build's bin directory without a display, `input` on its standard
// input, output discarded; returns its wait status and fills `usage`.
int RunProgram(const std::vector<std::string>& argv, const std::string& input, rusage& usage) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[0], 0);
    close(fds[0]);
    close(fds[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (chdir(QDV_BIN_DIR) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[0]);
  if (!input.empty()) (void)!write(fds[1], input.data(), input.size());
  close(fds[1]);
  int status = -1;
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  return status;
}

// qdvdemo on the stream host through the whole sequence: mode 0, then a space for every
// key wait (more than enough); the peak resident memory of the process.
void BM_StreamPeakMemory(benchmark::State& state) {
  double peak_kib = 0;
  for (auto _ : state) {
    rusage usage{};
    const auto t0 = std::chrono::steady_clock::now();
    const int status = RunProgram({"./qdvdemo"}, "0" + std::string(40, ' '), usage);
    state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("qdvdemo did not reach the end of its sequence");
      break;
    }
    peak_kib = std::max(peak_kib, static_cast<double>(usage.ru_maxrss));
  }
  state.counters["peak_rss_MiB"] = peak_kib / 1024;
}
BENCHMARK(BM_StreamPeakMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
