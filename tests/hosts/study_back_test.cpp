// Study mode's step back: a program stepped forward and sent back (a call, several calls,
// the start of its page, across a key that ended a page) shows the screen and the library
// state of a fresh run replayed to the same call with the same keys, and the panel's
// record it showed when it passed there. Stepping on from the past gives the history's
// keys again at their calls; resuming there drops them.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/platform.h"
#include "program/base/variables.h"
#include "program/program.h"
#include "runner/call_text.h"
#include "runner/library_state.h"
#include "runner/program_runner.h"
#include "support/paths.h"

namespace qdv {
namespace {

constexpr auto kWait = std::chrono::seconds(30);
constexpr uint32_t kSeed = 7;
constexpr uint16_t kSpace = 0x3920;

SessionConfig ModeZero() {
  SessionConfig config = ProgramRunner::RealTimeSession();
  config.data_directory = test::BinDir();
  config.typed_keys = {'0'};
  return config;
}

// What a screenshot shows and what the panel shows.
struct Moment {
  VideoMode mode{};
  std::vector<uint8_t> pixels;
  std::vector<uint16_t> text;
  DacTable dac{};
  LibraryState state;
  bool operator==(const Moment&) const = default;
};

Moment MomentOf(const Video& video, const LibraryState& state) {
  auto s = std::make_unique<VideoSnapshot>();
  video.CopySnapshot(*s);
  Moment m{s->mode, {}, {}, s->dac, state};
  if (s->width > 0) m.pixels.assign(s->pixels.begin(), s->pixels.begin() + s->width * s->height);
  else m.text.assign(s->text.begin(), s->text.end());
  return m;
}

// The panel's record, as text.
std::string RecordOf(const StudyView& view) {
  std::string text = view.title + "\n";
  for (const StudyCall& c : view.calls) text += std::to_string(c.number) + " " + CallText(c.call, c.repeats) + "\n";
  if (view.next) text += "next " + PendingCallText(*view.next) + "\n";
  return text;
}

// A fresh run on virtual time, given `keys` (call -> key) at their calls, stopped before
// call `call` begins: the screen then and the state after the call before.
class FreshRun : public CallObserver {
 public:
  FreshRun(uint64_t call, std::map<uint64_t, uint16_t> keys) : call_(call), keys_(std::move(keys)) {
    SessionConfig config = ModeZero();
    config.virtual_time = true;
    config.paced = false;
    Session session(config);
    session.machine().runtime().SetRandomizeSeed(kSeed);
    machine_ = &session.machine();
    graphics_ = &session.graphics();
    session.Run(this);
  }
  void Before(const TraceCall&) override {
    if (++calls_ == call_) {
      machine_->video().Publish();
      moment = MomentOf(machine_->video(), ReadLibraryState(*graphics_));
      machine_->keyboard().PushBreak();
    }
    if (const auto key = keys_.find(calls_); key != keys_.end()) machine_->keyboard().Push(key->second);
  }
  Moment moment;

 private:
  uint64_t call_, calls_ = 0;
  std::map<uint64_t, uint16_t> keys_;
  Machine* machine_ = nullptr;
  const Graphics* graphics_ = nullptr;
};

// The runner on the period pace, held before its first call, and what the test did to it.
class Stepper {
 public:
  Stepper() : runner_(nullptr, ModeZero()) {
    runner_.machine().runtime().SetRandomizeSeed(kSeed);
    runner_.study().Pause();
    runner_.Start();
    EXPECT_TRUE(runner_.study().WaitHeldBefore(1, kWait));
    Keep();
    ToKeyWait();  // the mode prompt reads the typed key
    Steps(1);
  }
  ~Stepper() {
    runner_.RequestStop();
    runner_.Join();
  }
  uint64_t Now() { return runner_.study().View().calls_started; }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      const uint64_t next = Now() + 1;
      runner_.study().Step();
      ASSERT_TRUE(runner_.study().WaitHeldBefore(next, kWait)) << next;
      Keep();
    }
  }
  void ToKeyWait() {
    const uint64_t next = Now() + 1;
    runner_.study().RunToKeyWait();
    ASSERT_TRUE(runner_.study().WaitHeldBefore(next, kWait));
    Keep();
  }
  // A key while held before call c: the program sees it during c.
  void Key(uint16_t word) {
    keys[Now()] = word;
    runner_.machine().keyboard().Push(word);
  }
  void Back(Study::Back back, int times) {
    for (int i = 0; i < times; ++i) {
      const uint64_t target = runner_.study().BackTarget(back);
      ASSERT_NE(target, 0u);
      runner_.StepBack(back);
      ASSERT_TRUE(runner_.study().WaitArrived(kWait));
      ASSERT_EQ(Now(), target);
    }
  }
  Moment Shown() { return MomentOf(runner_.machine().video(), runner_.study().View().state); }
  ProgramRunner& runner() { return runner_; }

  std::map<uint64_t, uint16_t> keys;      // by the call that saw them
  std::map<uint64_t, std::string> shown;  // the panel's record held before each call

 private:
  void Keep() { shown[Now()] = RecordOf(runner_.study().View()); }
  ProgramRunner runner_;
};

struct BackCase {
  const char* name;
  int steps_before_key;  // -1: no key; else run to the key wait, a key, these steps
  int steps;
  Study::Back back;
  int times;
};

// clang-format off
const BackCase kBackCases[] = {
    {"one call back in the status report", -1,  60, Study::Back::OneCall, 1},
    {"seven calls back",                   -1,  60, Study::Back::OneCall, 7},
    {"back to the first call of the page", -1,  60, Study::Back::PageStart, 1},
    {"back from its key wait's polls",     -1, 200, Study::Back::OneCall, 3},
    {"back within the page after a key",    0,  40, Study::Back::OneCall, 10},
    {"back to the key wait that saw a key", 0,  40, Study::Back::OneCall, 40},
    {"back across the key of a page",       0,  40, Study::Back::OneCall, 45},
    {"back two page starts past a key",     0,  40, Study::Back::PageStart, 2},
};
// clang-format on

TEST(StudyBack, ShowsWhatAFreshReplayShowsAndThePanelOfThen) {
  for (const BackCase& c : kBackCases) {
    SCOPED_TRACE(c.name);
    uint64_t at = 0;
    Moment shown;
    std::map<uint64_t, uint16_t> keys;
    {
      Stepper stepper;
      if (c.steps_before_key >= 0) {
        stepper.ToKeyWait();  // the status report's key wait
        stepper.Key(kSpace);
        stepper.Steps(c.steps_before_key);
      }
      stepper.Steps(c.steps);
      stepper.Back(c.back, c.times);
      at = stepper.Now();
      shown = stepper.Shown();
      keys = stepper.keys;
      if (stepper.shown.count(at)) {  // the test stepped through it (not run through)
        EXPECT_EQ(RecordOf(stepper.runner().study().View()), stepper.shown[at]);
      }
      // Stepped on from there, it passes the same calls again.
      const auto ahead = stepper.shown.find(at + 1);
      const std::string record = ahead == stepper.shown.end() ? "" : ahead->second;
      stepper.Steps(1);
      if (!record.empty()) {
        EXPECT_EQ(RecordOf(stepper.runner().study().View()), record);
      }
    }
    // One session at a time: the fresh run once the runner has ended.
    EXPECT_TRUE(shown == FreshRun(at, keys).moment) << "held before call " << at;
  }
}

// Stepping on from before a page's key wait gives the history's key again (the next page
// comes); resuming there drops it (the program waits on the same page).
TEST(StudyBack, SteppingOnReplaysTheKeyAndResumingDropsIt) {
  for (const bool resume : {false, true}) {
    SCOPED_TRACE(resume ? "resumed" : "stepped on");
    Stepper stepper;
    stepper.ToKeyWait();
    const std::string page = stepper.runner().study().View().title;
    stepper.Key(kSpace);
    stepper.Steps(30);
    stepper.Back(Study::Back::OneCall, 40);
    Study& study = stepper.runner().study();
    if (resume) {
      study.Resume();
      study.Pause();
      ASSERT_TRUE(study.WaitHeld(0, kWait));
    }
    stepper.ToKeyWait();
    stepper.Steps(40);
    if (resume) EXPECT_EQ(study.View().title, page);
    else EXPECT_NE(study.View().title, page);
  }
}

// Reads keys as a sketching program does: an arrow key is a 0 and then its scan code, two
// ReadKey calls on one key, and each key draws a line.
void DrawsALineAKey() {
  SelectedMode = 0;
  StartGraphics();
  for (int16_t x = 20;; x += 10) {
    if (ReadKey() == 0) ReadKey();
    SetColor(14);
    Line(x, 20, x, 120);
  }
}

// One call back from past the scan code's read: the arrow is given again at the call that
// read its 0, and the second read takes the scan code from it, as it did the first time.
TEST(StudyBack, AnArrowKeyReadInTwoCallsIsGivenAgainAtTheFirst) {
  SessionConfig config = ProgramRunner::RealTimeSession();
  config.data_directory = test::BinDir();
  ProgramRunner runner(DrawsALineAKey, config);
  Study& study = runner.study();
  study.Pause();
  runner.Start();
  ASSERT_TRUE(study.WaitHeldBefore(1, kWait));
  const uint64_t wait_at = study.View().calls_started + 1;
  study.RunToKeyWait();
  ASSERT_TRUE(study.WaitHeldBefore(wait_at, kWait));
  runner.machine().keyboard().Push(0x4800);  // Up
  for (int i = 0; i < 4; ++i) {              // the reads of 0 and of the scan code, SetColor, Line
    const uint64_t next = study.View().calls_started + 1;
    study.Step();
    ASSERT_TRUE(study.WaitHeldBefore(next, kWait)) << next;
  }
  const uint64_t at = study.View().calls_started;
  runner.StepBack(Study::Back::OneCall);
  ASSERT_TRUE(study.WaitArrived(kWait));
  EXPECT_EQ(study.View().calls_started, at - 1) << "the replay stopped at the read of the scan code";
  runner.RequestStop();
  runner.Join();
}

}  // namespace
}  // namespace qdv
