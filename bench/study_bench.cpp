// What study mode costs the program: the same calls run unobserved, observed by study
// mode's record (as the window and the web page always run), and with the changed-pixel
// boxes found (while the panel shows). Reported per call. And a step back (Shift+Ctrl+F3)
// at the key wait that ends the Nth page, with the panel shown: the whole run replayed up
// to there.
#include <benchmark/benchmark.h>

#include "machine/machine.h"
#include "platform/platform.h"
#include "program/base/variables.h"
#include "program/program.h"
#include "runner/program_runner.h"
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

// Arg: the page, counted by the key waits passed (mode 0; its last page, "FillPoly", is
// also its longest).
void BM_StudyStepBack(benchmark::State& state) {
  SessionConfig config;
  config.data_directory = QDV_BIN_DIR;
  config.typed_keys = {'0'};
  ProgramRunner runner(nullptr, config);
  Study& study = runner.study();
  study.TrackChanges(true);
  study.Pause();
  runner.Start();
  constexpr std::chrono::seconds kWait{60};
  study.WaitHeldBefore(1, kWait);
  for (int page = 0; page <= state.range(0); ++page) {
    const uint64_t at = study.View().calls_started;
    study.RunToKeyWait();
    study.WaitHeldBefore(at + 1, kWait);
    if (page < state.range(0)) runner.machine().keyboard().Push(0x3920);
  }
  const uint64_t at = study.View().calls_started;
  for (auto _ : state) {
    runner.StepBack(Study::Back::OneCall);
    state.PauseTiming();
    runner.GoTo(at);  // on again in the same session, for the next round
    state.ResumeTiming();
  }
  state.counters["calls_replayed"] = static_cast<double>(at - 1);
  state.SetLabel(study.View().title);
  runner.RequestStop();
  runner.Join();
}
BENCHMARK(BM_StudyStepBack)->Arg(1)->Arg(10)->Arg(20)->Arg(31)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qdv

BENCHMARK_MAIN();
