// What study mode costs the program: the same calls run unobserved, observed by study
// mode's record (as the window and the web page always run), and with the changed-pixel
// boxes found (while the panel shows). Reported per call.
#include <benchmark/benchmark.h>

#include "machine/machine.h"
#include "platform/platform.h"
#include "program/base/variables.h"
#include "program/program.h"
#include "runner/session.h"
#include "runner/study.h"

namespace qdv {
namespace {

constexpr int kCalls = 20000;

// Graphics in 320 x 200, then pixels and bars in turn (the random screens' kind of calls).
void DrawingCalls() {
  SelectedMode = 0;
  StartGraphics();
  for (int i = 0; i < kCalls / 2; ++i) {
    PutPixel(static_cast<int16_t>(i % 320), static_cast<int16_t>(i / 320 % 200), static_cast<uint16_t>(i & 255));
    Bar(static_cast<int16_t>(i % 300), 20, static_cast<int16_t>(i % 300 + 10), 30);
  }
}

// Arg: 0 unobserved, 1 study mode's record, 2 the record with the changed boxes.
void BM_StudyObservedCall(benchmark::State& state) {
  for (auto _ : state) {
    SessionConfig config;
    config.data_directory = QDV_BIN_DIR;
    Session session(config);
    Study study(session.machine(), session.graphics());
    study.TrackChanges(state.range(0) == 2);
    benchmark::DoNotOptimize(session.RunRoutine(DrawingCalls, state.range(0) ? &study : nullptr));
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_StudyObservedCall)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
