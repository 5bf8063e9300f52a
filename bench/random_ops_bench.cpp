// The time of every call of the random-operation suite (tests/support/random_ops.h, the
// same seeds and calls as tests/robust): each call timed on its own, the slowest reported
// with its number and kind so that it can be replayed, and the 99.9th percentile beside it.
// Each call is timed by the thread's CPU time, which a busy machine's other work does not
// inflate (wall time would count every preemption). A bound on time belongs here, in a
// Release build, not in a test on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "bench_screen.h"
#include "support/random_ops.h"

namespace qdv {
namespace {

constexpr long kCalls = 100000;

// The CPU time this thread has used, in seconds.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_RandomOpsSlowestCall(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  std::vector<double> times(kCalls);
  double slowest = 0;
  long slowest_call = 0;
  int slowest_kind = 0;
  for (auto _ : state) {
    Machine machine;
    Graphics g(machine);
    if (!test::StartRandomOpsScreen(g, mode, QDV_BIN_DIR)) std::abort();
    test::RandomOps ops(g, test::RandomOpsSeed(mode));
    for (long i = 0; i < kCalls; ++i) {
      const double start = ThreadSeconds();
      ops.Step();
      g.GraphResult();
      times[i] = ThreadSeconds() - start;
      if (times[i] > slowest) {
        slowest = times[i];
        slowest_call = i;
        slowest_kind = ops.LastKind();
      }
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["slowest_ms"] = slowest * 1e3;
  state.counters["p999_us"] = times[kCalls * 999 / 1000] * 1e6;
  state.counters["slowest_call"] = static_cast<double>(slowest_call);
  state.counters["slowest_kind"] = slowest_kind;
}
BENCHMARK(BM_RandomOpsSlowestCall)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
