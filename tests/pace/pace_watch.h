// Watching a screen at the pace of the period machine, on a virtual clock: the screen runs
// paced at 100 % (the pacer's sleeps advance the clock), and every frame it publishes is
// seen as a display presenting at 60 Hz would see it: each presentation tick shows the
// frame last published before it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace qdv::test {

constexpr uint64_t kTickUs = 16'667;  // 60 Hz

// The calls the screen has made, each with the virtual time at which it returned.
class TimedCalls : public CallObserver {
 public:
  explicit TimedCalls(const Clock& clock) : clock_(clock) {}
  void After(const TraceCall& call) override {
    calls.push_back({std::string(call.name), call.args, clock_.NowMicros()});
  }
  struct Call {
    std::string name;
    std::vector<int32_t> args;
    uint64_t at_us;
  };
  std::vector<Call> calls;

 private:
  const Clock& clock_;
};

class PaceWatch {
 public:
  // A presented frame: the tick's time, the calls made before its frame was published,
  // and the frame's pixels (the whole screen).
  struct Presented {
    uint64_t at_us;
    size_t calls;
    const std::vector<uint8_t>& pixels;
    ViewPortInfo view;  // the library's viewport when the frame was published
  };
  using OnPresented = std::function<void(const Presented&)>;

  PaceWatch();
  ~PaceWatch();

  // Runs `screen` in `mode` paced at 100 % until `run_us` of virtual time have passed
  // since the screen started (a Space then ends its animation; its key wait gets Esc),
  // calling `on_presented` for every presentation tick from the screen's start.
  void Run(int mode, void (*screen)(), uint64_t run_us, const OnPresented& on_presented);

  // Virtual time at which the screen started (after graphics started).
  uint64_t start_us() const { return start_us_; }
  // Virtual time at which the screen first waited for a key by reading it.
  uint64_t key_wait_us() const { return key_wait_us_; }
  // Calls made from the screen's start.
  const std::vector<TimedCalls::Call>& calls() const { return timed_.calls; }
  size_t screen_first_call() const { return screen_first_call_; }

  TestMachine m;

 private:
  class TimedKeys;
  void OnPublish();

  TimedCalls timed_;
  std::unique_ptr<TimedKeys> keys_;
  OnPresented on_presented_;
  uint64_t start_us_ = 0, key_wait_us_ = 0;
  size_t screen_first_call_ = 0;
  uint64_t next_tick_us_ = 0;
  bool started_ = false;
  // The frame published last, waiting for the ticks it is presented at.
  std::vector<uint8_t> shown_;
  size_t shown_calls_ = 0;
  ViewPortInfo shown_view_{};
};

}  // namespace qdv::test
