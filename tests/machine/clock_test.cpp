// The clock: virtual time moves only by Delay and Advance; the time of day follows it and
// wraps at midnight; a real clock reads the host's time.
#include "machine/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace qdv {
namespace {

TEST(Clock, VirtualTimeMovesOnlyWhenTold) {
  Clock clock(true, 12ull * 3600 * 1000000);
  EXPECT_EQ(clock.NowMicros(), 0u);
  clock.Delay(0);
  EXPECT_EQ(clock.NowMicros(), 0u);
  clock.Delay(250);
  EXPECT_EQ(clock.NowMicros(), 250000u);
  clock.Advance(5);
  EXPECT_EQ(clock.NowMicros(), 250005u);
  EXPECT_EQ(clock.TimeOfDayHundredths(), 12u * 3600 * 100 + 25);
}

TEST(Clock, TimeOfDayWrapsAtMidnight) {
  Clock clock(true, 24ull * 3600 * 1000000 - 10000);  // one hundredth before midnight
  EXPECT_EQ(clock.TimeOfDayHundredths(), 24u * 3600 * 100 - 1);
  clock.Delay(30);
  EXPECT_EQ(clock.TimeOfDayHundredths(), 2u);
}

TEST(Clock, RealTimeSleepsInDelay) {
  Clock clock(false, 0);
  EXPECT_LT(clock.TimeOfDayHundredths(), 24u * 3600 * 100);
  const uint64_t before = clock.NowMicros();
  clock.Delay(5);
  EXPECT_GE(clock.NowMicros() - before, 5000u);
  clock.Advance(1'000'000'000);  // a real clock cannot be pushed
  EXPECT_LT(clock.NowMicros() - before, 1'000'000'000u);
}

// Study mode's pause: time while frozen does not pass for the program, and after the thaw
// the clock goes on from where it stopped.
TEST(Clock, AFrozenRealClockStandsStillAndGoesOnWhereItStopped) {
  Clock clock(false, 0);
  clock.Freeze();
  const uint64_t frozen = clock.NowMicros();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(clock.NowMicros(), frozen);
  clock.Freeze();  // a second freeze changes nothing
  clock.Thaw();
  const uint64_t thawed = clock.NowMicros();
  EXPECT_GE(thawed, frozen);
  EXPECT_LT(thawed - frozen, 30'000u);  // the 30 ms frozen are not counted
  clock.Delay(5);
  EXPECT_GE(clock.NowMicros() - thawed, 5000u);
  clock.Thaw();  // thawing a running clock changes nothing
  EXPECT_GE(clock.NowMicros(), thawed + 5000u);
}

// A stopped process (job control) pauses the clock: the time paused is left out, and a
// Delay that spans the pause waits out only what remained of it.
TEST(Clock, PausedRealTimeStandsStill) {
  using std::chrono::steady_clock;
  auto micros = [](steady_clock::duration d) {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
  };
  Clock clock(false, 0);
  clock.Pause();
  clock.Pause();  // a second pause changes nothing
  const uint64_t frozen = clock.NowMicros();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(clock.NowMicros(), frozen);
  const auto resumed = steady_clock::now();
  clock.Resume();
  const uint64_t after = clock.NowMicros();
  EXPECT_GE(after, frozen);
  EXPECT_LE(after - frozen, micros(steady_clock::now() - resumed) + 1000) << "the 30 ms paused are not counted";
  clock.Resume();  // resuming a running clock changes nothing
  EXPECT_GE(clock.NowMicros(), after);

  // A Delay of 40 ms with 100 ms paused in the middle: the clock moves by the 40 ms only.
  std::thread pauser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    clock.Pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    clock.Resume();
  });
  const uint64_t start = clock.NowMicros();
  const auto real_start = steady_clock::now();
  clock.Delay(40);
  const uint64_t moved = clock.NowMicros() - start;
  pauser.join();
  EXPECT_GE(moved, 40000u);
  EXPECT_LE(moved, micros(steady_clock::now() - real_start));
}

// A host that shares the program's thread: the real clock's waits go through its yield,
// which may return early and is asked again for the rest; a virtual clock never yields.
// A yield that wakes late (a browser's timers): the next sleeps are shorter by the lateness,
// so that short sleeps keep their pace on average.
TEST(Clock, AYieldThatOversleepsIsMadeUpOnTheNextSleeps) {
  Clock real(false, 0);
  int yields = 0;
  real.SetYield([&](std::chrono::microseconds max) {
    ++yields;
    std::this_thread::sleep_for(max + std::chrono::milliseconds(3));
  });
  for (int i = 0; i < 12; ++i) real.Sleep(std::chrono::milliseconds(1));
  EXPECT_LE(yields, 4) << "each late wake-up covers the next three sleeps";
  EXPECT_GE(real.NowMicros(), 12000u);
}

TEST(Clock, WaitsGoThroughAnInstalledYield) {
  Clock real(false, 0);
  std::vector<std::chrono::microseconds> asked;
  // The first yield returns at once (an event arrived); later ones take at most 10 ms.
  real.SetYield([&](std::chrono::microseconds max) {
    asked.push_back(max);
    if (asked.size() > 1) std::this_thread::sleep_for(std::min(max, std::chrono::microseconds(10'000)));
  });
  const uint64_t before = real.NowMicros();
  real.Delay(50);
  EXPECT_GE(real.NowMicros() - before, 50'000u);
  ASSERT_GE(asked.size(), 2u) << "a yield that returned early is called again";
  for (const auto max : asked) EXPECT_LE(max.count(), 50'000);
  asked.clear();
  real.Sleep(std::chrono::nanoseconds(0));
  EXPECT_TRUE(asked.empty());

  Clock virtual_clock(true, 0);
  virtual_clock.SetYield([&](std::chrono::microseconds) { ADD_FAILURE() << "a virtual clock yielded"; });
  virtual_clock.Delay(100);
  virtual_clock.Sleep(std::chrono::milliseconds(3));
  EXPECT_EQ(virtual_clock.NowMicros(), 103000u);
}

}  // namespace
}  // namespace qdv
