// The pace on a virtual clock: the pacer "sleeps" by advancing the clock, so the emulated
// time charged per call and per pixel shows as clock time, exactly.
#include <gtest/gtest.h>

#include "machine/machine.h"

namespace qdv {
namespace {

struct PacedMachine {
  PacedMachine() {
    pacer.ns_per_call = 100'000;
    pacer.ns_per_pixel = 2'000;
    pacer.bulk_after_pixels = 2'000;
    pacer.ns_per_bulk_pixel = 500;
    pacer.Enable(true);
  }
  Machine machine{MachineConfig{}};  // virtual time
  Pacer& pacer = machine.pacer();
  Clock& clock = machine.clock();
  Video& video = machine.video();
};

TEST(Pacer, ChargesPerCallAndPerPixelAndSleepsWhenAhead) {
  struct Case {
    const char* what;
    int calls;
    uint64_t pixels_per_call;
    int percent;
    uint64_t charged_us;  // emulated time of the calls
  };
  const Case cases[] = {
      {"nine calls stay below a 1 ms slice", 9, 0, 100, 900},
      {"ten calls make one 1 ms sleep", 10, 0, 100, 1000},
      {"a thousand calls", 1000, 0, 100, 100'000},
      {"pixels add their own cost", 10, 500, 100, 11'000},
      {"pixels of a large fill beyond the first 2000 cost less", 1, 10'000, 100, 8'100},
      {"a quarter of the speed takes four times as long", 1000, 0, 25, 400'000},
      {"four times the speed takes a quarter", 1000, 0, 400, 25'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PacedMachine m;
    m.pacer.SetSpeedPercent(c.percent);
    for (int i = 0; i < c.calls; ++i) m.pacer.Charge(c.pixels_per_call);
    // The clock has caught up with the charge, but for a rest below one slice.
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
  for (int i = 0; i < 1000; ++i) m.pacer.Charge(100);
  EXPECT_EQ(m.clock.NowMicros(), start);
}

TEST(Pacer, TimeSpentWaitingIsNotMadeUpLater) {
  PacedMachine m;
  m.clock.Advance(1'000'000);  // a second at a key wait
  for (int i = 0; i < 1000; ++i) m.pacer.Charge(0);
  // 100 ms of calls; only the small credit (2 ms) and the unslept rest of a slice (under
  // 1 ms) may be run ahead of the clock.
  const uint64_t elapsed = m.clock.NowMicros() - 1'000'000;
  EXPECT_GE(elapsed, 97'000u);
  EXPECT_LE(elapsed, 100'000u);
}

TEST(Pacer, PublishesAtABoundedRateAndDuringLongSleeps) {
  PacedMachine m;
  m.pacer.Charge(0);  // the first call shows at once
  EXPECT_EQ(m.video.PublishedSeq(), 1u);
  // 100 ms of small calls: a frame about every 8 ms, never more often.
  for (int i = 0; i < 1000; ++i) m.pacer.Charge(0);
  const uint64_t frames = m.video.PublishedSeq() - 1;
  EXPECT_GE(frames, 11u);
  EXPECT_LE(frames, 13u);
  // One call that costs 53 ms (a large clear): frames keep coming while it is paid.
  const uint64_t before = m.video.PublishedSeq();
  m.pacer.Charge(100'000);
  EXPECT_GE(m.video.PublishedSeq() - before, 1u);
}

TEST(Pacer, BeforeWaitPublishesOnlyWhatWasDrawn) {
  PacedMachine m;
  // A wait as the key reads and delays make it: BeforeWait, the wait, the call's charge.
  auto wait = [&](uint64_t us) {
    m.pacer.BeforeWait();
    m.clock.Advance(us);
    m.pacer.Charge(0);
  };
  m.pacer.Charge(1);  // the first drawing shows at once
  EXPECT_EQ(m.video.PublishedSeq(), 1u);
  m.pacer.Charge(1);  // within the frame interval: not yet
  EXPECT_EQ(m.video.PublishedSeq(), 1u);
  wait(0);
  EXPECT_EQ(m.video.PublishedSeq(), 2u) << "what was drawn shows before the wait";
  wait(0);
  EXPECT_EQ(m.video.PublishedSeq(), 2u) << "nothing new: no frame";
  m.pacer.Charge(0);  // a call without pixels (a palette change) may change the screen
  wait(100'000);
  EXPECT_EQ(m.video.PublishedSeq(), 3u);
  // The key read's own charge after a long wait is no drawing; the first drawing after it
  // shows at once, not a frame interval later.
  m.pacer.Charge(3);
  EXPECT_EQ(m.video.PublishedSeq(), 4u);
}

TEST(Pacer, IdlePollWaitsOnlyWhenNothingButPollsHappened) {
  PacedMachine m;
  Keyboard& keyboard = m.machine.keyboard();
  keyboard.Push(0x1C0D);  // so that every brief wait returns at once
  // Each poll is IdlePoll followed by the poll's own charge, as KeyPressed makes them.
  auto poll = [&] {
    m.pacer.IdlePoll(keyboard);
    m.pacer.Charge(0);
  };
  m.pacer.Charge(5);  // a drawing; the frame is published at once (the first one)
  m.pacer.Charge(5);  // another, not yet published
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
  m.pacer.Charge(0);
  poll();
  EXPECT_EQ(m.video.PublishedSeq(), drawn + 1);
  poll();
  EXPECT_EQ(m.video.PublishedSeq(), drawn + 2);
}

TEST(Pacer, DisabledCostsNothing) {
  Machine machine{MachineConfig{}};
  for (int i = 0; i < 1000; ++i) machine.pacer().Charge(1000);
  machine.pacer().BeforeWait();
  machine.pacer().IdlePoll(machine.keyboard());
  EXPECT_EQ(machine.clock().NowMicros(), 0u);
  EXPECT_EQ(machine.video().PublishedSeq(), 0u);
}

}  // namespace
}  // namespace qdv
