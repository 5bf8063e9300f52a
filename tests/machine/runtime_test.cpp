// The runtime: the exit-handler chain, program end, runtime errors and the generator.
#include <set>
#include <vector>

#include "machine_fixture.h"

namespace qdv::test {
namespace {

// Exit handlers are plain procedures, so what they see lives here.
Runtime* g_runtime = nullptr;
// Points at the running fixture's log. The fixture's destructor sets it back to null, so the
// handlers below may run only while a RuntimeTest object lives.
std::vector<std::string>* g_log = nullptr;
// What SecondHandler puts back. A test sets it before installing SecondHandler, since the fixture
// does not reset it.
ExitProc g_saved = nullptr;

void FirstHandler() { g_log->push_back("first"); }
void SecondHandler() {
  // Takes itself off and puts its predecessor back, as the program's handlers do.
  g_runtime->exit_handler = g_saved;
  g_log->push_back("second code " + std::to_string(g_runtime->exit_code));
}
// Ends the program from inside the chain. FirstHandler is installed before the nested Terminate,
// so it is what that call still finds to run.
void HaltingHandler() {
  g_log->push_back("halting");
  g_runtime->exit_handler = FirstHandler;
  g_runtime->Terminate(7);
}

class RuntimeTest : public MachineTest {
 protected:
  RuntimeTest() {
    g_runtime = &machine.runtime();
    g_log = &log;
  }
  ~RuntimeTest() override {
    g_runtime = nullptr;
    g_log = nullptr;
  }
  std::vector<std::string> log;
};

// SecondHandler runs first and sees code 3, then restores FirstHandler, which runs next.
// FirstHandler never touches exit_handler, so the null at the end shows that the runtime itself
// empties the slot.
TEST_F(RuntimeTest, TerminateRunsTheChainNewestFirst) {
  Runtime& rt = machine.runtime();
  rt.exit_handler = FirstHandler;
  g_saved = rt.exit_handler;
  rt.exit_handler = SecondHandler;
  EXPECT_EQ(RunUntilExit([&] { rt.Terminate(3); }), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"second code 3", "first"}));
  EXPECT_EQ(rt.exit_handler, nullptr);
  EXPECT_TRUE(rt.Ended());
  EXPECT_EQ(rt.FinalCode(), 3);
}

// Terminate(0) starts the chain and the handler's Terminate(7) replaces the code. "halting"
// appears once: the nested end goes on with the chain and does not start it over.
TEST_F(RuntimeTest, AHandlerThatEndsTheProgramAgainLetsTheChainFinish) {
  Runtime& rt = machine.runtime();
  rt.exit_handler = HaltingHandler;
  EXPECT_EQ(RunUntilExit([&] { rt.Terminate(0); }), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"halting", "first"}));
  EXPECT_EQ(rt.FinalCode(), 7);
}

// The writer is called twice for one line of output, hence two "message" entries, both after
// "first". The location keeps only the file's base name, and the text reaches both the console and
// the top screen row.
TEST_F(RuntimeTest, RuntimeErrorWritesItsMessageAfterTheHandlers) {
  Runtime& rt = machine.runtime();
  machine.console().direct_screen_writes = false;
  rt.exit_handler = FirstHandler;
  // The message goes out once the chain is done.
  rt.SetMessageWriter([&](const std::string& text) {
    log.push_back("message");
    machine.console().WriteMessage(text);
  });
  EXPECT_EQ(RunUntilExit([&] { rt.Error(203, {"src/program/demos/random/image.cpp", 57}); }), 203);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "message", "message"}));
  EXPECT_EQ(console, "Runtime error 203 at image.cpp:57.\n");
  EXPECT_EQ(rt.FinalCode(), 203);
  EXPECT_EQ(TextRow(0), "Runtime error 203 at image.cpp:57.");
}

// The break is queued before the error, so a break honoured during console output would cut the
// message short. The path also shows that backslashes separate directories.
TEST_F(RuntimeTest, RuntimeErrorMessageIsWrittenDespiteAPendingBreak) {
  machine.keyboard().PushBreak();
  EXPECT_EQ(RunUntilExit([&] { machine.runtime().Error(204, {"a\\b\\heap.cpp", 9}); }), 204);
  EXPECT_EQ(console, "Runtime error 204 at heap.cpp:9.\n");
}

TEST(FormatLocation, BaseNameAndLine) {
  EXPECT_EQ(Runtime::FormatLocation({"image.cpp", 1}), "image.cpp:1");
  EXPECT_EQ(Runtime::FormatLocation({"/x/y/pie_chart.cpp", 120}), "pie_chart.cpp:120");
  EXPECT_EQ(Runtime::FormatLocation({nullptr, 5}), ":5");
}

TEST_F(RuntimeTest, GeneratorIsFixedBySeed) {
  Runtime& rt = machine.runtime();
  auto draw = [&](uint32_t seed) {
    rt.seed = seed;
    std::vector<uint16_t> v;
    for (int i = 0; i < 200; ++i) v.push_back(rt.Random(1000));
    return v;
  };
  const std::vector<uint16_t> a = draw(12345);
  EXPECT_EQ(a, draw(12345));
  EXPECT_NE(a, draw(12346));
  // Seed 0 starts a varied sequence too, within range.
  const std::vector<uint16_t> zero = draw(0);
  // 200 even draws from 1000 values give about 181 different ones, so 150 leaves room for chance
  // but catches a stuck or short cycle.
  EXPECT_GT(std::set<uint16_t>(zero.begin(), zero.end()).size(), 150u);
  for (uint16_t x : zero) EXPECT_LT(x, 1000);
}

TEST_F(RuntimeTest, RandomOfZeroIsZeroAndStillSteps) {
  Runtime& rt = machine.runtime();
  rt.seed = 99;
  // The comma operator drops the first draw and keeps the second.
  const uint16_t direct_second = (rt.Random(7), rt.Random(7));
  rt.seed = 99;
  EXPECT_EQ(rt.Random(0), 0);
  EXPECT_EQ(rt.Random(7), direct_second);
  // Each call adds the same constant to the seed, modulo 2^32, whatever its range. Random(0) and
  // Random(7) thus make two steps: 99 + 0x3C6EF372.
  EXPECT_EQ(rt.seed, 99u + 2 * 0x9E3779B9u);
}

TEST_F(RuntimeTest, RandomCoversTheWholeRange) {
  Runtime& rt = machine.runtime();
  rt.seed = 1;
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 6000; ++i) ++seen[rt.Random(6)];
  // 6000 draws over 6 values average 1000 each. The fixed seed makes the counts repeat from run to
  // run.
  for (int count : seen) EXPECT_NEAR(count, 1000, 150);
  uint16_t top = 0;
  for (int i = 0; i < 100000; ++i) top = std::max(top, rt.Random(65535));
  EXPECT_GT(top, 65000);
}

TEST_F(RuntimeTest, RandomizeUsesTheOverrideOrTheTimeOfDay) {
  Runtime& rt = machine.runtime();
  rt.Randomize();
  EXPECT_EQ(rt.seed, machine.clock().TimeOfDayHundredths());  // virtual clock: noon
  // Noon in hundredths of a second: 4,320,000.
  EXPECT_EQ(rt.seed, 12u * 3600 * 100);
  rt.SetRandomizeSeed(42);
  rt.Randomize();
  EXPECT_EQ(rt.seed, 42u);
}

}  // namespace
}  // namespace qdv::test
