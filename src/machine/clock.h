// The clock: real time (sleeping in Delay) or virtual time (Delay advances the clock at
// once, so that runs are fast and repeatable).
//
// NOTE: a host whose program runs on the host's own thread (a web page, where the program
// shares the page's thread with the browser's event loop) cannot let the thread sleep. It
// installs a yield: every real-time wait of the machine (Delay, the pacer's sleeps, key
// waits) then calls it, with the longest time it may take, instead of blocking the thread.
// A yield may return early (an event arrived); the waits call it again as needed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace qdv {

// Hands the thread to the host for at most `max` (see above).
using Yield = std::function<void(std::chrono::microseconds max)>;
// Calls `yield` until `done()` or until the steady clock reaches `until`, at least once unless
// done() holds at the start; returns done().
bool YieldUntil(const Yield& yield, std::chrono::steady_clock::time_point until, const std::function<bool()>& done);

class Clock {
 public:
  // start_of_day_us: the time of day, in microseconds after midnight, at which a virtual
  // clock starts. A real clock reads the host's time of day.
  Clock(bool virtual_time, uint64_t start_of_day_us);

  bool IsVirtual() const { return virtual_.load(std::memory_order_acquire); }
  // Program thread: a virtual clock goes on in real time from the time it shows (a session
  // replayed on virtual time up to a point, then run as usual from there).
  void RunInRealTime();
  // Microseconds since the machine started.
  uint64_t NowMicros() const;
  // Time of day in hundredths of a second after midnight (what Randomize reads).
  uint32_t TimeOfDayHundredths() const;
  // Waits about ms milliseconds; 0 returns at once.
  void Delay(uint16_t ms);
  // Lets `duration` pass: a virtual clock advances, a real one waits (through the yield
  // when one is installed; what a yield oversleeps, up to 20 ms, is taken off the next
  // sleeps).
  void Sleep(std::chrono::nanoseconds duration);
  void SetYield(Yield yield) { yield_ = std::move(yield); }
  // Virtual clocks only: lets emulated time pass.
  void Advance(uint64_t us);
  // Why a real clock stands still; the time it stands does not pass for the program.
  enum StopReason : uint64_t {
    kHeld = uint64_t{1} << 63,     // the program is held between two calls (study mode)
    kStopped = uint64_t{1} << 62,  // the process is stopped by job control
  };
  // Any thread. Each reason stops the clock until it is lifted; the clock runs again when
  // no reason is left. Stopping for a reason already in force changes nothing, and so
  // does lifting one that is not. A virtual clock only moves when told to, so these change
  // nothing for it; a Delay waits out only its remaining time.
  void Stop(StopReason reason);
  void Start(StopReason reason);
  void Freeze() { Stop(kHeld); }
  void Thaw() { Start(kHeld); }
  void Pause() { Stop(kStopped); }
  void Resume() { Start(kStopped); }

 private:
  static constexpr uint64_t kReasons = kHeld | kStopped;
  // Real time since the start, less the time stood still.
  uint64_t RunningMicros() const;

  std::atomic<bool> virtual_;
  uint64_t start_of_day_us_;
  std::chrono::steady_clock::time_point start_;
  std::atomic<uint64_t> virtual_us_{0};
  // Running: the real time stood still so far. Standing: the reasons | RunningMicros when it
  // stopped. One word, so that another thread never sees half a change.
  std::atomic<uint64_t> stop_state_{0};
  Yield yield_;
  static constexpr std::chrono::milliseconds kMaxMakeUp{20};  // a longer stall is not made up
  std::chrono::nanoseconds overslept_{0};                     // by the last sleep through the yield
};

}  // namespace qdv
