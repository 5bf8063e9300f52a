// The pace on a virtual clock: the pacer "sleeps" by advancing the clock, so the emulated
// time charged per call, drawing, pixel, byte and DAC register shows as clock time, exactly.
#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"

namespace qdv {
namespace {

struct PacedMachine {
  PacedMachine() {
    pacer.costs = PaceCosts{.call_ns = 100'000,
                            .drawing_ns = 50'000,
                            .figure_pixel_ns = 2'000,
                            .curve_pixel_ns = 3'000,
                            .fill_row_ns = 20'000,
                            .block_byte_ns = 500,
                            .dac_register_ns = 10'000};
    pacer.Enable(true);
  }
  Machine machine{MachineConfig{}};  // virtual time
  Pacer& pacer = machine.pacer();
  Clock& clock = machine.clock();
  Video& video = machine.video();
};

constexpr CallWork kNothing{};
CallWork Pixels(uint64_t n) { return CallWork{.drawings = 1, .figure_pixels = n}; }

TEST(Pacer, ChargesEachKindOfWorkAndSleepsWhenAhead) {
  struct Case {
    const char* what;
    int calls;
    CallWork work;
    int percent;
    uint64_t charged_us;  // emulated time of the calls
  };
  const Case cases[] = {
      {"nine calls stay below a 1 ms sleep", 9, kNothing, 100, 900},
      {"ten calls make one 1 ms sleep", 10, kNothing, 100, 1000},
      {"a thousand calls", 1000, kNothing, 100, 100'000},
      {"a drawing and its figure pixels", 10, Pixels(500), 100, 10 * (100 + 50 + 1000)},
      {"points of a curve", 10, CallWork{.drawings = 1, .curve_pixels = 100}, 100, 10 * (100 + 50 + 300)},
      {"bytes of a block transfer", 1, CallWork{.drawings = 1, .block_bytes = 64'000}, 100, 100 + 50 + 32'000},
      {"rows of a fill and its bytes", 1, CallWork{.drawings = 1, .fill_rows = 100, .block_bytes = 10'000}, 100,
       100 + 50 + 2000 + 5000},
      {"DAC registers", 2, CallWork{.dac_registers = 256}, 100, 2 * (100 + 2560)},
      {"a quarter of the speed takes four times as long", 1000, kNothing, 25, 400'000},
      {"sixteen times the speed takes a sixteenth", 1600, kNothing, 1600, 10'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PacedMachine m;
    m.pacer.SetSpeedPercent(c.percent);
    for (int i = 0; i < c.calls; ++i) m.pacer.Charge(ChargeKind::kWork, c.work);
    // The clock has caught up with the charge, but for a rest below one sleep.
    EXPECT_LE(m.clock.NowMicros(), c.charged_us);
    EXPECT_GT(m.clock.NowMicros() + 1000, c.charged_us);
  }
}

TEST(Pacer, SpeedStepsRunFromAQuarterToUnlimited) {
  PacedMachine m;
  EXPECT_EQ(m.pacer.SpeedPercent(), 100);
  m.pacer.StepSpeed(+1);
  EXPECT_EQ(m.pacer.SpeedPercent(), 140) << "faster from the default";
  for (int i = 0; i < 20; ++i) m.pacer.StepSpeed(+1);
  EXPECT_EQ(m.pacer.SpeedPercent(), Pacer::kUnlimited);
  m.pacer.StepSpeed(-1);
  EXPECT_EQ(m.pacer.SpeedPercent(), 1600);
  for (int i = 0; i < 20; ++i) m.pacer.StepSpeed(-1);
  EXPECT_EQ(m.pacer.SpeedPercent(), 25);
  m.pacer.SetSpeedPercent(120);  // between two steps (a command line's choice)
  m.pacer.StepSpeed(-1);
  EXPECT_EQ(m.pacer.SpeedPercent(), 100);
  m.pacer.SetSpeedPercent(120);
  m.pacer.StepSpeed(+1);
  EXPECT_EQ(m.pacer.SpeedPercent(), 140);
  EXPECT_EQ(Pacer::SpeedLabel(Pacer::kUnlimited), "unlimited");
  EXPECT_EQ(Pacer::SpeedLabel(25), "25 %");
}

TEST(Pacer, UnlimitedNeverSleeps) {
  PacedMachine m;
  m.pacer.SetSpeedPercent(Pacer::kUnlimited);
  const uint64_t start = m.clock.NowMicros();
  for (int i = 0; i < 1000; ++i) m.pacer.Charge(ChargeKind::kWork, Pixels(100));
  EXPECT_EQ(m.clock.NowMicros(), start);
}

TEST(Pacer, TimeSpentWaitingIsNotMadeUpLater) {
  PacedMachine m;
  m.clock.Advance(1'000'000);  // a second at a key wait
  for (int i = 0; i < 1000; ++i) m.pacer.Charge(ChargeKind::kWork);
  // 100 ms of calls; only the small credit (2 ms) and the unslept rest of a sleep (under
  // 1 ms) may be run ahead of the clock.
  const uint64_t elapsed = m.clock.NowMicros() - 1'000'000;
  EXPECT_GE(elapsed, 97'000u);
  EXPECT_LE(elapsed, 100'000u);
}

TEST(Pacer, PublishesAtABoundedRateAndNeverWhileACallIsPaid) {
  PacedMachine m;
  std::vector<uint64_t> published_at;
  m.video.SetPublishListener([&] { published_at.push_back(m.clock.NowMicros()); });
  m.pacer.Charge(ChargeKind::kWork);  // the first call shows once it is paid
  ASSERT_EQ(published_at.size(), 1u);
  // 100 ms of small calls: a frame about every 8 ms, never more often.
  for (int i = 0; i < 1000; ++i) m.pacer.Charge(ChargeKind::kWork);
  EXPECT_GE(published_at.size() - 1, 11u);
  EXPECT_LE(published_at.size() - 1, 13u);
  for (size_t i = 1; i < published_at.size(); ++i) EXPECT_GE(published_at[i] - published_at[i - 1], 8000u);
  // One call that costs 32 ms (a large block transfer): paid in one sleep, then one frame
  // shows it.
  published_at.clear();
  const uint64_t start = m.clock.NowMicros();
  m.pacer.Charge(ChargeKind::kWork, CallWork{.drawings = 1, .block_bytes = 64'000});
  ASSERT_EQ(published_at.size(), 1u);
  EXPECT_GE(published_at[0] - start, 31'000u);
}

TEST(Pacer, BeforeWaitPublishesOnlyWhatWasDrawn) {
  PacedMachine m;
  // A wait as the key reads and delays make it: BeforeWait, the wait, the call's charge.
  auto wait = [&](uint64_t us) {
    m.pacer.BeforeWait();
    m.clock.Advance(us);
    m.pacer.Charge(ChargeKind::kWait);
  };
  m.pacer.Charge(ChargeKind::kWork, Pixels(1));  // the first drawing shows at once
  EXPECT_EQ(m.video.PublishedSeq(), 1u);
  m.pacer.Charge(ChargeKind::kWork, Pixels(1));  // within the frame interval: not yet
  EXPECT_EQ(m.video.PublishedSeq(), 1u);
  wait(0);
  EXPECT_EQ(m.video.PublishedSeq(), 2u) << "what was drawn shows before the wait";
  wait(0);
  EXPECT_EQ(m.video.PublishedSeq(), 2u) << "nothing new: no frame";
  m.pacer.Charge(ChargeKind::kWork);  // a call without pixels (a palette change) may change the screen
  wait(100'000);
  EXPECT_EQ(m.video.PublishedSeq(), 3u);
  // The key read's own charge after a long wait is no drawing; the first drawing after it
  // shows at once, not a frame interval later.
  m.pacer.Charge(ChargeKind::kWork, Pixels(3));
  EXPECT_EQ(m.video.PublishedSeq(), 4u);
}

TEST(Pacer, IdlePollWaitsOnlyWhenNothingButPollsHappened) {
  PacedMachine m;
  Keyboard& keyboard = m.machine.keyboard();
  keyboard.Push(0x1C0D);  // so that every brief wait returns at once
  // Each poll is IdlePoll followed by the poll's own charge, as KeyPressed makes them.
  auto poll = [&] {
    m.pacer.IdlePoll(keyboard);
    m.pacer.Charge(ChargeKind::kPoll);
  };
  m.pacer.Charge(ChargeKind::kWork, Pixels(5));  // a drawing; published at once (the first one)
  m.pacer.Charge(ChargeKind::kWork, Pixels(5));  // another, not yet published
  const uint64_t drawn = m.video.PublishedSeq();
  poll();  // not idle: there was drawing since the last poll
  EXPECT_EQ(m.video.PublishedSeq(), drawn);
  poll();  // idle: publishes the drawing
  EXPECT_EQ(m.video.PublishedSeq(), drawn + 1);
  for (int i = 0; i < 50; ++i) poll();  // idle polls show nothing new: no more frames
  EXPECT_EQ(m.video.PublishedSeq(), drawn + 1);
  EXPECT_EQ(keyboard.Count(), 1u) << "the key stays waiting";
  // A poll after another call (a palette change, a Random) is not idle; the change shows
  // at the next idle poll.
  m.pacer.Charge(ChargeKind::kWork);
  poll();
  EXPECT_EQ(m.video.PublishedSeq(), drawn + 1);
  poll();
  EXPECT_EQ(m.video.PublishedSeq(), drawn + 2);
}

TEST(Pacer, DisabledCostsNothing) {
  Machine machine{MachineConfig{}};
  for (int i = 0; i < 1000; ++i) machine.pacer().Charge(ChargeKind::kWork, Pixels(1000));
  machine.pacer().BeforeWait();
  machine.pacer().IdlePoll(machine.keyboard());
  EXPECT_EQ(machine.clock().NowMicros(), 0u);
  EXPECT_EQ(machine.video().PublishedSeq(), 0u);
}

}  // namespace
}  // namespace qdv
