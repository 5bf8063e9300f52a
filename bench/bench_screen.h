// What the benchmarks share: a machine with the library running from the build's driver
// file, and the pixel-rate and call-rate counters.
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
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(per_iteration) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

}  // namespace qdv
