// Every way out of the program: the exit code, the exit handler run exactly once (it closes
// graphics: the normal end closes it once more itself), the display back in text mode.
// In-process on a test machine, and the built program on a pipe with the stop signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/paths.h"
#include "support/process_util.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

struct ExitCase {
  const char* name;
  const char* keys;       // typed ahead
  const char* later;      // typed once the keys before are read (nullptr: none)
  int break_after_polls;  // > 0: Ctrl-Break after that many empty key polls
  bool autopilot;         // Space whenever the program polls a while
  bool driver_missing;    // run where no driver file is
  bool driver_corrupt;    // run where a corrupt driver file is
  uint32_t heap_bytes;    // 0: the usual heap
  int exit_code;
  size_t close_graph_calls;  // the handler's, plus the sequence's own at the normal end
  const char* console_has;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitPath : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitPath, CodeHandlerAndTextMode) {
  const ExitCase& c = GetParam();
  MachineConfig config;
  if (c.heap_bytes) config.heap_bytes = c.heap_bytes;
  test::TestMachine tm(config);
  test::TempDir dir;
  if (c.driver_missing || c.driver_corrupt) {
    if (c.driver_corrupt) std::ofstream(dir.File("PLANE256.QDV")) << "not a driver";
    tm.machine.drive().SetCurrentDirectory(dir.path());
  }
  tm.Type(c.keys);
  if (c.later) tm.TypeLater(c.later);
  if (c.break_after_polls > 0) tm.keys.script.push_back({c.break_after_polls, -1});
  if (c.autopilot) tm.Autopilot(3);
  EXPECT_EQ(tm.RunProgram(), c.exit_code);
  EXPECT_EQ(tm.calls.Count("CloseGraph"), c.close_graph_calls);
  EXPECT_FALSE(tm.machine.video().IsGraphics());
  EXPECT_TRUE(tm.machine.runtime().Ended());
  EXPECT_EQ(tm.machine.runtime().exit_handler, nullptr);  // the chain is used up
  EXPECT_NE(tm.console.find(c.console_has), std::string::npos) << tm.console;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitPath,
    testing::Values(
        ExitCase{"NormalEnd", "0", nullptr, 0, true, false, false, 0, 0, 2, "Select graphics mode: "},
        ExitCase{"QuitAtThePrompt", "2", nullptr, 0, false, false, false, 0, 0, 0, "Select graphics mode: "},
        ExitCase{"EscAtAWait", "0 \x1b", nullptr, 0, false, false, false, 0, 0, 1, "Select graphics mode: "},
        ExitCase{"BreakAtThePathPrompt", "0abc", "\x03", 0, false, true, false, 0, 255, 1, "abc^C\n"},
        ExitCase{"BreakDuringAScreen", "0 ", nullptr, 50, false, false, false, 0, 255, 1, "^C\n"},
        ExitCase{"FailedStartUp", "0", nullptr, 0, false, false, true, 0, 1, 1,
                 "Graphics error: Invalid device driver file (PLANE256.QDV)\n"},
        ExitCase{"HeapExhausted", "0", nullptr, 0, true, false, false, 512, 203, 1, "Runtime error 203 at image.cpp:"}),
    [](const auto& info) { return std::string(info.param.name); });

// The built program on a pipe that stays open: a stop signal acts as Ctrl-Break.
TEST(StreamExit, StopSignalsActAsCtrlBreak) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    test::TempDir dir;
    // The demo reads a pipe that stays open; the signal reaches it while it waits for keys.
    const std::string script = "(printf 0; sleep 30) | { './qdvdemo' <&0 > '" + dir.File("out") + "' & echo $! > '" +
                               dir.File("pid") + "'; wait $!; echo $? > '" + dir.File("code") + "'; }";
    test::Child shell({"sh", "-c", script}, QDV_BIN_DIR);
    ASSERT_TRUE(shell.Started());
    // The demo is in graphics (its first key wait) once the prompt was written.
    ASSERT_TRUE(test::WaitUntil([&] { return test::ReadFile(dir.File("out")).find("mode: ") != std::string::npos; },
                                std::chrono::seconds(10)));
    const int pid = std::atoi(test::ReadFile(dir.File("pid")).c_str());
    ASSERT_GT(pid, 0);
    kill(pid, sig);
    ASSERT_TRUE(test::WaitUntil([&] { return test::FileExists(dir.File("code")); }, std::chrono::seconds(10)))
        << "signal " << sig;
    EXPECT_EQ(std::atoi(test::ReadFile(dir.File("code")).c_str()), 255) << "signal " << sig;
    EXPECT_NE(test::ReadFile(dir.File("out")).find("^C\n"), std::string::npos);
    shell.Kill();
  }
}

}  // namespace
}  // namespace qdv
