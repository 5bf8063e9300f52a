// While study mode holds the program, the frame a host shows (and a screenshot takes) is
// video memory after the last call that ran: stepped call by call through the start of the
// program and its first page at the period pace, every held frame equals the screen of a
// replay of the same calls on virtual time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "machine/machine.h"
#include "runner/program_runner.h"
#include "support/paths.h"

namespace qdv {
namespace {

constexpr auto kWait = std::chrono::seconds(20);
constexpr uint32_t kSeed = 7;
constexpr uint64_t kSteps = 400;  // the mode prompt, the status report and its text

// What a screenshot shows: the mode, the pixels or the text, the palette.
struct Screen {
  VideoMode mode;
  std::vector<uint8_t> pixels;
  std::vector<uint16_t> text;
  DacTable dac;
  bool operator==(const Screen&) const = default;
};

Screen ScreenOf(const VideoSnapshot& s) {
  Screen screen{s.mode, {}, {}, s.dac};
  if (s.width > 0) screen.pixels.assign(s.pixels.begin(), s.pixels.begin() + s.width * s.height);
  else screen.text.assign(s.text.begin(), s.text.end());
  return screen;
}

// Keeps the screen as it is before each of the first `count` calls begins (where study
// mode holds the program), then ends the program.
class ScreenBeforeEachCall : public CallObserver {
 public:
  ScreenBeforeEachCall(Machine& machine, uint64_t count) : machine_(machine), count_(count) {}
  void Before(const TraceCall&) override {
    if (screens.size() >= count_) return;
    machine_.video().Publish();
    auto snapshot = std::make_unique<VideoSnapshot>();
    machine_.video().CopySnapshot(*snapshot);
    screens.push_back(ScreenOf(*snapshot));
    if (screens.size() == count_) machine_.keyboard().PushBreak();
  }
  std::vector<Screen> screens;

 private:
  Machine& machine_;
  uint64_t count_;
};

SessionConfig ModeZero(bool virtual_time) {
  SessionConfig config;
  config.virtual_time = virtual_time;
  config.paced = !virtual_time;
  config.data_directory = test::BinDir();
  config.typed_keys = {'0'};
  return config;
}

TEST(StudyFrames, EveryHeldFrameIsTheScreenAfterTheLastCallThatRan) {
  std::vector<Screen> replay;
  {
    Session session(ModeZero(true));
    session.machine().runtime().SetRandomizeSeed(kSeed);
    ScreenBeforeEachCall observer(session.machine(), kSteps);
    session.Run(&observer);
    replay = std::move(observer.screens);
  }
  ASSERT_EQ(replay.size(), kSteps);

  ProgramRunner runner(nullptr, ModeZero(false));
  runner.machine().runtime().SetRandomizeSeed(kSeed);
  Study& study = runner.study();
  study.Pause();
  runner.Start();
  auto shown = std::make_unique<VideoSnapshot>();
  for (uint64_t call = 1; call <= kSteps; ++call) {
    if (call > 1) study.Step();
    ASSERT_TRUE(study.WaitHeldBefore(call, kWait)) << call;
    ASSERT_EQ(study.View().calls_started, call);
    runner.machine().video().CopySnapshot(*shown);
    ASSERT_TRUE(ScreenOf(*shown) == replay[call - 1]) << "held before call " << call;
  }
  runner.RequestStop();
  EXPECT_EQ(runner.Join(), 255);
}

}  // namespace
}  // namespace qdv
