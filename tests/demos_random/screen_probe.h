// Helpers for the random-animation screen tests: running a screen from a chosen generator
// state with a probe that sees every call, matching the call trace against templates, and
// the frame's work-area numbers per mode.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "support/test_machine.h"

namespace qdv::test {

// Sees every call before and after it runs, and passes it on to the recorder.
class Probe : public CallObserver {
 public:
  std::function<void(const TraceCall&)> before, after;
  CallRecorder* next = nullptr;
  void Before(const TraceCall& call) override;
  void After(const TraceCall& call) override;
};

// Runs `screen` like TestMachine::RunScreen, but with `probe` (if any) watching, and with
// the generator set to `seed` (if given) right before the screen starts. Returns the exit
// code; `seed_at_start` receives the generator state the screen started from.
int RunProbed(TestMachine& tm, int mode, void (*screen)(), Probe* probe = nullptr,
              std::optional<uint32_t> seed = std::nullopt, uint32_t* seed_at_start = nullptr);

// The frame's numbers in a mode: the screen's largest coordinates and the work area.
struct Metrics {
  int max_x, max_y, top_color;
  int view_x1, view_y1, view_x2, view_y2;  // the work area, absolute
};
Metrics ModeMetrics(int mode);

// Names known in a template: MX, MY, TC (largest colour), R (radius bound), W, H (work area
// extent), XR, YR (pixel ranges), HX, HY (half the screen).
using Bindings = std::map<std::string, int32_t>;
Bindings ModeBindings(int mode);

// Matches one recorded call against a template "Name(a,b,...)" or "Name(a,...)=r". Each
// token is a number, `_` (anything), a name (bound: must equal; unbound: binds to the
// value) or name+k / name-k (bound name plus or minus k). Returns an empty string on a
// match, else what differed.
std::string MatchCall(const CallRecorder::Stored& call, const std::string& pattern, Bindings& env);

// Matches the calls from `at` on against the templates in order; on success moves `at`
// past them and returns "", else returns the first mismatch.
std::string MatchRun(const std::vector<CallRecorder::Stored>& calls, size_t& at,
                     const std::vector<std::string>& patterns, Bindings& env);

// The generator's values from `seed` for the given bounds, one step each.
std::vector<uint16_t> Draws(uint32_t seed, const std::vector<uint16_t>& bounds);
// The first generator state whose draws for `bounds` are `values`.
uint32_t SeedFor(const std::vector<uint16_t>& bounds, const std::vector<uint16_t>& values);

// A copy of the whole graphics screen, row by row.
std::vector<uint8_t> Snapshot(const TestMachine& tm);

}  // namespace qdv::test
