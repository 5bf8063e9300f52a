// While study mode holds the program, the frame a host shows (and a screenshot takes) is
// video memory after the last call that ran: stepped call by call through the start of the
// program and its first page at the period pace, every held frame equals the screen of a
// replay of the same calls on virtual time.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "machine/machine.h"
#include "runner/program_runner.h"
#include "support/paths.h"
#include "support/screen_replay.h"

namespace qdv {
namespace {

constexpr auto kWait = std::chrono::seconds(20);
constexpr uint32_t kSeed = 7;
constexpr uint64_t kSteps = 400;  // the mode prompt, the status report and its text

SessionConfig ModeZero(bool virtual_time) {
  SessionConfig config;
  config.virtual_time = virtual_time;
  config.paced = !virtual_time;
  config.data_directory = test::BinDir();
  config.typed_keys = {'0'};
  return config;
}

TEST(StudyFrames, EveryHeldFrameIsTheScreenAfterTheLastCallThatRan) {
  const std::vector<test::Screen> replay = test::ScreensBeforeEachCall(ModeZero(true), kSeed, kSteps);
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
    ASSERT_TRUE(test::ScreenOf(*shown) == replay[call - 1]) << "held before call " << call;
  }
  runner.RequestStop();
  EXPECT_EQ(runner.Join(), 255);
}

}  // namespace
}  // namespace qdv
