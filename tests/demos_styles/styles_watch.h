// Helpers of the styles and colour screen tests: running a screen with a hook that sees
// every call before it runs (to look at the screen or the DAC mid-animation), the work area
// of each mode, and the screen's calls sliced and filtered for comparison.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "support/test_machine.h"

namespace qdv::test {

// The work area the frame leaves in a mode, absolute screen pixels.
struct WorkArea {
  int x1, y1, x2, y2;
  int Width() const { return x2 - x1; }
  int Height() const { return y2 - y1; }
};
WorkArea ModeWorkArea(int mode);

using CallHook = std::function<void(const TraceCall&)>;

// Runs `screen` like TestMachine::RunScreen; `before` (if set) sees every call of the screen
// before it runs, and `prelude` (if set) runs right before the screen, after start-up.
int RunWatched(TestMachine& tm, int mode, void (*screen)(), CallHook before, void (*prelude)() = nullptr);

// The screen's calls formatted "Name(a,b,...)", only those named in `keep`.
std::vector<std::string> CallsNamed(const TestMachine& tm, const std::vector<std::string>& keep);

// The screen's calls as recorded.
std::vector<CallRecorder::Stored> ScreenRecords(const TestMachine& tm);

// The pixel at work-area coordinates in `mode`.
uint8_t WorkPixel(const TestMachine& tm, int mode, int x, int y);

}  // namespace qdv::test
