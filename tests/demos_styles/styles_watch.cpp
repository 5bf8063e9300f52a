#include "styles_watch.h"

#include <algorithm>

#include "platform/platform.h"

namespace qdv::test {
namespace {

// Forwards every call to the test machine's recorder and shows it to the hook first.
class Watch : public CallObserver {
 public:
  CallRecorder* next = nullptr;
  CallHook before;
  void Before(const TraceCall& call) override {
    if (before) before(call);
    next->Before(call);
  }
  void After(const TraceCall& call) override { next->After(call); }
};

Watch watch_now;
void (*screen_now)() = nullptr;
void (*prelude_now)() = nullptr;

void WatchedScreen() {
  SetCallObserver(&watch_now);
  if (prelude_now) prelude_now();
  screen_now();
}

}  // namespace

WorkArea ModeWorkArea(int mode) { return mode == 0 ? WorkArea{1, 13, 318, 186} : WorkArea{1, 13, 318, 386}; }

int RunWatched(TestMachine& tm, int mode, void (*screen)(), CallHook before, void (*prelude)()) {
  watch_now.next = &tm.calls;
  watch_now.before = std::move(before);
  screen_now = screen;
  prelude_now = prelude;
  const int code = tm.RunScreen(mode, WatchedScreen);
  watch_now.before = nullptr;
  return code;
}

std::vector<std::string> CallsNamed(const TestMachine& tm, const std::vector<std::string>& keep) {
  std::vector<std::string> out;
  const auto& calls = tm.calls.calls();
  for (size_t i = tm.screen_start; i < calls.size(); ++i)
    if (std::find(keep.begin(), keep.end(), calls[i].name) != keep.end()) out.push_back(CallRecorder::Format(calls[i]));
  return out;
}

std::vector<CallRecorder::Stored> ScreenRecords(const TestMachine& tm) {
  const auto& calls = tm.calls.calls();
  return {calls.begin() + static_cast<long>(tm.screen_start), calls.end()};
}

uint8_t WorkPixel(const TestMachine& tm, int mode, int x, int y) {
  const WorkArea area = ModeWorkArea(mode);
  return tm.Pixel(area.x1 + x, area.y1 + y);
}

}  // namespace qdv::test
