// The clock: a steady clock since start-up, or a virtual microsecond counter that only
// Delay and Advance move. The time of day comes from the host's local time, or for a
// virtual clock from its start time plus the virtual time passed.
#include "machine/clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace qdv {
namespace {

constexpr uint64_t kMicrosPerDay = 24ull * 3600 * 1000000;

uint64_t MicrosSince(std::chrono::steady_clock::time_point start) {
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

}  // namespace

Clock::Clock(bool virtual_time, uint64_t start_of_day_us)
    : virtual_(virtual_time), start_of_day_us_(start_of_day_us), start_(std::chrono::steady_clock::now()) {}

void Clock::RunInRealTime() {
  if (!IsVirtual()) return;
  start_ = std::chrono::steady_clock::now() - std::chrono::microseconds(virtual_us_.load(std::memory_order_relaxed));
  stop_state_.store(0, std::memory_order_release);
  virtual_.store(false, std::memory_order_release);
}

uint64_t Clock::RunningMicros() const {
  const uint64_t state = stop_state_.load(std::memory_order_acquire);
  if (state & kReasons) return state & ~kReasons;
  return MicrosSince(start_) - state;
}

void Clock::Stop(StopReason reason) {
  if (IsVirtual()) return;
  uint64_t state = stop_state_.load(std::memory_order_acquire);
  for (;;) {
    if (state & reason) return;
    const uint64_t next = (state & kReasons) ? state | reason : reason | (MicrosSince(start_) - state);
    if (stop_state_.compare_exchange_weak(state, next, std::memory_order_acq_rel)) return;
  }
}

void Clock::Start(StopReason reason) {
  if (IsVirtual()) return;
  uint64_t state = stop_state_.load(std::memory_order_acquire);
  for (;;) {
    if (!(state & reason)) return;
    const uint64_t rest = state & kReasons & ~reason;
    const uint64_t next = rest ? state & ~reason : MicrosSince(start_) - (state & ~kReasons);
    if (stop_state_.compare_exchange_weak(state, next, std::memory_order_acq_rel)) return;
  }
}

uint64_t Clock::NowMicros() const {
  if (IsVirtual()) return virtual_us_.load(std::memory_order_relaxed);
  return RunningMicros();
}

uint32_t Clock::TimeOfDayHundredths() const {
  if (IsVirtual()) return static_cast<uint32_t>(((start_of_day_us_ + NowMicros()) % kMicrosPerDay) / 10000);
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto since_epoch = now.time_since_epoch();
  const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000 / 10;
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + hundredths);
}

void Clock::Delay(uint16_t ms) {
  if (ms == 0) return;
  if (IsVirtual()) {
    Advance(uint64_t{ms} * 1000);
    return;
  }
  // Sleeps until the machine's time has moved on by ms, so that a pause in between does not
  // count.
  const uint64_t until = NowMicros() + uint64_t{ms} * 1000;
  for (uint64_t now = NowMicros(); now < until; now = NowMicros()) {
    Sleep(std::chrono::microseconds(std::min<uint64_t>(until - now, 50'000)));
  }
}

void Clock::Sleep(std::chrono::nanoseconds duration) {
  if (duration.count() <= 0) return;
  if (IsVirtual()) {
    Advance(static_cast<uint64_t>(duration.count() / 1000));
    return;
  }
  if (!yield_) {
    std::this_thread::sleep_for(duration);
    return;
  }
  // A host's timers wake late (a browser's by 4 ms and more); the next sleeps are shorter by
  // what the last one overslept, so that many short sleeps keep the pace on average.
  if (overslept_ >= duration) {
    overslept_ -= duration;
    return;
  }
  const auto until = std::chrono::steady_clock::now() + (duration - overslept_);
  YieldUntil(yield_, until, [] { return false; });
  overslept_ = std::min<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - until, kMaxMakeUp);
}

bool YieldUntil(const Yield& yield, std::chrono::steady_clock::time_point until, const std::function<bool()>& done) {
  // The host gets the thread at least once, even when this thread was held up past `until`
  // before its first look at the clock: a host on the same thread is never starved.
  auto now = std::chrono::steady_clock::now();
  do {
    if (done()) return true;
    yield(std::max(std::chrono::microseconds(1), std::chrono::ceil<std::chrono::microseconds>(until - now)));
    now = std::chrono::steady_clock::now();
  } while (now < until);
  return done();
}

void Clock::Advance(uint64_t us) {
  if (IsVirtual()) virtual_us_.fetch_add(us, std::memory_order_relaxed);
}

}  // namespace qdv
