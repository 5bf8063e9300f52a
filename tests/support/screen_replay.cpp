/*
 * Replays a run and collects the screen as it stands before each call. ScreensBeforeEachCall
 * forces unpaced virtual time and a fixed seed, then runs the session with an observer that
 * publishes, copies and stores the video state. At the last screen wanted the observer pushes a
 * break.
 */
#include "support/screen_replay.h"

#include <memory>

#include "machine/machine.h"
#include "platform/trace.h"

namespace qdv::test {
namespace {

// Keeps the screen before each call begins, then ends the program.
class ScreenBeforeEachCall : public CallObserver {
 public:
  ScreenBeforeEachCall(Machine& machine, uint64_t count) : machine_(machine), count_(count) {}
  void Before(const TraceCall&) override {
    // Calls that still arrive after the break add no screens.
    if (screens.size() >= count_) return;
    machine_.video().Publish();
    machine_.video().CopySnapshot(*snapshot_);
    screens.push_back(ScreenOf(*snapshot_));
    if (screens.size() == count_) machine_.keyboard().PushBreak();
  }
  std::vector<Screen> screens;

 private:
  Machine& machine_;
  uint64_t count_;
  std::unique_ptr<VideoSnapshot> snapshot_ = std::make_unique<VideoSnapshot>();
};

}  // namespace

Screen ScreenOf(const VideoSnapshot& s) {
  Screen screen{s.mode, {}, {}, s.dac, s.width, s.height};
  // The snapshot's buffer may exceed the picture, so only width * height pixels are kept; width 0
  // selects text.
  if (s.width > 0) screen.pixels.assign(s.pixels.begin(), s.pixels.begin() + s.width * s.height);
  else screen.text.assign(s.text.begin(), s.text.end());
  return screen;
}

std::vector<Screen> ScreensBeforeEachCall(SessionConfig config, uint32_t seed, uint64_t count) {
  config.virtual_time = true;
  config.paced = false;
  Session session(config);
  session.machine().runtime().SetRandomizeSeed(seed);
  ScreenBeforeEachCall observer(session.machine(), count);
  session.Run(&observer);
  return std::move(observer.screens);
}

}  // namespace qdv::test
