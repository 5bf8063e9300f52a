// Helpers of the styles and colour screen tests (run on TestMachine, which watches the
// calls): the screen's calls sliced and filtered for comparison, and the work area's pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "support/test_machine.h"

namespace qdv::test {

// The screen's calls formatted "Name(a,b,...)", only those named in `keep`.
std::vector<std::string> CallsNamed(const TestMachine& tm, const std::vector<std::string>& keep);

// The screen's calls as recorded.
std::vector<CallRecorder::Stored> ScreenRecords(const TestMachine& tm);

// The pixel at work-area coordinates in `mode`.
uint8_t WorkPixel(const TestMachine& tm, int mode, int x, int y);

}  // namespace qdv::test
