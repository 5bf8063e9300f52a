// The program thread of the interactive hosts: its exit code, a crash, and a program that
// does not stop when asked.
#include "runner/program_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "machine/machine.h"
#include "platform/platform.h"

namespace qdv {
namespace {

// Shared by the test's thread and the program's, hence atomic. Each test that uses one of these
// flags clears it before making its runner, so a repeated run in the same process starts afresh.
std::atomic<bool> release_stuck{false};
std::atomic<bool> waiting_for_keys{false};

void EndsWithThree() { TerminateProgram(3); }
void Throws() { throw std::runtime_error("broken screen"); }
// Never looks at the keyboard until the test lets it go.
void IgnoresEverything() {
  while (!release_stuck.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
// Waits for keys as the screens do; a Ctrl-Break ends it at the key read.
void WaitsForKeys() {
  // Set before the first poll: it tells the test that this thread runs, not that it already waits
  // inside a key call.
  waiting_for_keys = true;
  for (;;) {
    while (!KeyPressed()) {
    }
    ReadKey();
  }
}

// Polls up to `limit` instead of going straight to Join, so a program that hangs fails the test's
// assertion. The last look at Finished counts an end that came during the final sleep.
bool WaitFinished(ProgramRunner& runner, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!runner.Finished() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return runner.Finished();
}

TEST(ProgramRunner, GivesTheProgramsExitCodeAndRunsOnRealTime) {
  ProgramRunner runner(EndsWithThree);
  EXPECT_FALSE(runner.machine().clock().IsVirtual());
  EXPECT_TRUE(runner.machine().pacer().Enabled());
  runner.Start();
  ASSERT_TRUE(WaitFinished(runner, std::chrono::seconds(10)));
  EXPECT_EQ(runner.Join(), 3);
  EXPECT_EQ(runner.CrashMessage(), "");
}

// The exception's what() text comes back as the crash message, with an exit code of its own.
TEST(ProgramRunner, ACrashEndsTheThreadWithAMessage) {
  ProgramRunner runner(Throws);
  runner.Start();
  ASSERT_TRUE(WaitFinished(runner, std::chrono::seconds(10)));
  EXPECT_EQ(runner.Join(), ProgramRunner::kCrashExitCode);
  EXPECT_EQ(runner.CrashMessage(), "broken screen");
}

TEST(ProgramRunner, AStopIsACtrlBreak) {
  waiting_for_keys = false;
  ProgramRunner runner(WaitsForKeys);
  runner.Start();
  // The stop must meet a program that is already running, so wait for its flag first.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!waiting_for_keys && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(waiting_for_keys) << "the program runs";
  runner.RequestStop();
  ASSERT_TRUE(WaitFinished(runner, std::chrono::seconds(10)));
  EXPECT_FALSE(runner.StopOverdue());
  EXPECT_EQ(runner.Join(), 255);
}

TEST(ProgramRunner, AProgramThatIgnoresAStopIsOverdueAfterTheGrace) {
  release_stuck = false;
  ProgramRunner runner(IgnoresEverything);
  runner.Start();
  EXPECT_FALSE(runner.StopOverdue()) << "nobody asked yet";
  runner.RequestStop();
  EXPECT_FALSE(runner.StopOverdue()) << "just asked";
  // Three times the grace leaves room for a slow machine; the loop ends as soon as the stop is
  // overdue.
  const auto end = std::chrono::steady_clock::now() + ProgramRunner::kBreakGrace * 3;
  while (!runner.StopOverdue() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // EXPECT, not ASSERT: a failure here must still reach the release below.
  EXPECT_TRUE(runner.StopOverdue());
  // Before Join: the program leaves its loop only on this flag.
  release_stuck = true;
  runner.Join();
}

}  // namespace
}  // namespace qdv
