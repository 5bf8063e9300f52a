// Running a chart screen for a test: in either mode, optionally with an aspect ratio of
// the test's choosing set right before the screen starts, with the screen's pixels taken
// as it stands when its closing key wait first polls the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "support/test_machine.h"

namespace qdv::test {

struct ChartRun {
  int exit_code = -1;
  std::vector<CallRecorder::Stored> calls;  // the screen's calls, from its first one
  std::vector<uint8_t> pixels;              // the screen at the key wait, row by row
  int width = 0, height = 0;
  uint16_t xasp_after = 0, yasp_after = 0;  // the library's aspect ratio after the screen

  // Absolute screen pixel at the key wait.
  uint8_t Pixel(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
  // The screen's own drawing: the calls from the one that follows the work area's
  // SetViewPort of the window frame up to the status line of the closing key wait,
  // formatted, keeping only the calls named in `names`.
  std::vector<std::string> Body(const std::vector<std::string>& names) const;
  // The same calls, unformatted.
  std::vector<CallRecorder::Stored> BodyCalls(const std::vector<std::string>& names) const;
};

// Runs `screen` in `mode` (0: 320 x 200, 1: 320 x 400); xasp = yasp = 0 keeps the driver's
// own aspect ratio. A Space is waiting, so the closing key wait returns at once.
ChartRun RunChart(int mode, void (*screen)(), uint16_t xasp = 0, uint16_t yasp = 0);

}  // namespace qdv::test
