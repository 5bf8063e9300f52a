/*
 * Reads the recorded calls from screen_start on, and pixels relative to a mode's work area.
 */
#include "styles_watch.h"

#include <algorithm>

namespace qdv::test {

std::vector<std::string> CallsNamed(const TestMachine& tm, const std::vector<std::string>& keep) {
  std::vector<std::string> out;
  const auto& calls = tm.calls.calls();
  // Names must match exactly; call order and repeats are kept.
  for (size_t i = tm.screen_start; i < calls.size(); ++i)
    if (std::find(keep.begin(), keep.end(), calls[i].name) != keep.end()) out.push_back(CallRecorder::Format(calls[i]));
  return out;
}

std::vector<CallRecorder::Stored> ScreenRecords(const TestMachine& tm) {
  const auto& calls = tm.calls.calls();
  // Needs screen_start at most the call count, or the range is invalid.
  return {calls.begin() + static_cast<long>(tm.screen_start), calls.end()};
}

uint8_t WorkPixel(const TestMachine& tm, int mode, int x, int y) {
  const ModeGeometry area = GeometryOf(mode);
  // Work-area (0, 0) lands on (x1, y1).
  return tm.Pixel(area.x1 + x, area.y1 + y);
}

}  // namespace qdv::test
