// Helpers for the random-animation screen tests (run on TestMachine, which watches the
// calls): matching the call trace against templates with the mode's numbers, and finding
// the generator states that give chosen draws.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "support/test_machine.h"

namespace qdv::test {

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
