// What the benchmarks share: a machine with the library running from the build's driver
// file, the pixel-rate and call-rate counters, and the loops that run a drawing.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "graphics/graphics.h"
#include "machine/machine.h"

namespace qdv {

// A machine with the library running in `mode` (0: 320 x 200, 1: 320 x 400).
struct Screen {
  Machine machine;
  Graphics g{machine};
  explicit Screen(int16_t mode = 0) {
    int16_t driver = g.RegisterUserDriver("PLANE256", nullptr);
    g.InitGraph(driver, mode, QDV_BIN_DIR);
    if (g.GraphResult() != grOk) std::abort();
  }
  uint8_t* Pixels() { return machine.video().Pixels(); }
  int Height() { return machine.video().Height(); }
};

inline void SetRate(benchmark::State& state, uint64_t pixels) {
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}

// `per_iteration` calls in every iteration.
inline void SetCalls(benchmark::State& state, int per_iteration) {
  state.counters["calls/s"] = benchmark::Counter(
      static_cast<double>(per_iteration) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Runs draw() once per iteration; reports the library's pixels and `calls` calls each.
template <typename Draw>
void RunLibrary(benchmark::State& state, Screen& s, int calls, Draw draw) {
  const uint64_t start = s.g.PixelsWritten();
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  SetRate(state, s.g.PixelsWritten() - start);
  SetCalls(state, calls);
}

// Runs draw(), which returns the pixels it wrote, once per iteration; reports them and
// `calls` calls each.
template <typename Draw>
void RunReference(benchmark::State& state, int calls, Draw draw) {
  uint64_t pixels = 0;
  for (auto _ : state) {
    pixels += draw();
    benchmark::ClobberMemory();
  }
  SetRate(state, pixels);
  SetCalls(state, calls);
}

}  // namespace qdv
