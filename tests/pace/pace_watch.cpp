/*
 * Runs a screen on the virtual clock and turns its publishes into 60 Hz presentations. Run hooks
 * up a key source and a publish listener, then starts the screen with timed_ observing its calls.
 * Each publish first reports the ticks that the previous frame covered, then captures the new one,
 * so ticks after the last publish are not reported.
 */
#include "pace/pace_watch.h"

#include <algorithm>
#include <cstring>

#include "program/base/variables.h"
#include "program/program.h"
#include "runner/run_program.h"

namespace qdv::test {

// A Space at the first poll after the run's time; an Esc at any key read.
class PaceWatch::TimedKeys : public KeySource {
 public:
  TimedKeys(PaceWatch& watch, uint64_t until_us) : watch_(watch), until_us_(until_us) {}
  void OnEmpty(Keyboard& keyboard, bool blocking) override {
    const uint64_t now = watch_.m.machine.clock().NowMicros();
    if (blocking) {
      if (watch_.key_wait_us_ == 0) watch_.key_wait_us_ = now;
      keyboard.Push(KeyWordForChar(27));
    } else if (now >= watch_.start_us_ + until_us_ && watch_.start_us_ != 0) {
      keyboard.Push(KeyWordForChar(' '));
    }
  }

 private:
  PaceWatch& watch_;
  uint64_t until_us_;
};

PaceWatch::PaceWatch() : timed_(m.machine.clock()) {}

// The listener captures this object and the source is owned by keys_, which is destroyed before m,
// so both are detached first.
PaceWatch::~PaceWatch() {
  m.machine.video().SetPublishListener(nullptr);
  m.machine.keyboard().SetSource(nullptr);
}

void PaceWatch::OnPublish() {
  const uint64_t now = m.machine.clock().NowMicros();
  if (!started_ && start_us_ != 0) {
    started_ = true;
    next_tick_us_ = start_us_ + kTickUs;
  }
  // The frame published before this one was shown at every tick up to now.
  for (; started_ && next_tick_us_ <= now; next_tick_us_ += kTickUs) {
    on_presented_(Presented{next_tick_us_, shown_calls_, shown_, shown_view_});
  }
  const Video& video = m.machine.video();
  const size_t bytes = static_cast<size_t>(video.Width()) * video.Height();
  shown_.assign(video.Pixels(), video.Pixels() + bytes);
  shown_calls_ = timed_.calls.size();
  shown_view_ = m.graphics.state().view;
}

void PaceWatch::Run(int mode, void (*screen)(), uint64_t run_us, const OnPresented& on_presented) {
  on_presented_ = on_presented;
  keys_ = std::make_unique<TimedKeys>(*this, run_us);
  m.machine.keyboard().SetSource(keys_.get());
  m.machine.video().SetPublishListener([this] { OnPublish(); });
  m.machine.pacer().SetSpeedPercent(100);
  m.machine.pacer().Enable(true);
  RunProgramRoutine(
      m.machine, m.graphics,
      [&] {
        SelectedMode = static_cast<int16_t>(mode);
        StartGraphics();
        // Taken after StartGraphics, so its time is not counted. A nonzero value also arms the
        // ticks and the Space.
        start_us_ = m.machine.clock().NowMicros();
        screen_first_call_ = timed_.calls.size();
        screen();
      },
      &timed_);
}

}  // namespace qdv::test
