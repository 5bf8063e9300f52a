// The start-up dialogue, graphics start and the ways the program ends before and around it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "graphics/formats/driver_file.h"
#include "platform/platform.h"
#include "program/program.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

// The pieces of the console transcript. The tests join them into exact expected output, so a
// changed space or line end in the program's texts fails many of them at once.
const std::string kBanner = "VGA QDV Demo Program\n";
const std::string kOptions = "(0=320x200/256,1=320x400/256,2=quit)\n";
const std::string kPrompt = "Select graphics mode: ";
const std::string kPathPrompt = "Enter full path to QDV driver or type <Ctrl-Break> to quit:\n";
const std::string kNotFound = "Graphics error: Device driver file not found (PLANE256.QDV)\n";

// A fresh empty directory, removed afterwards; the test machine then runs from it.
class ScratchDir {
 public:
  // The process id separates test processes and the counter separates directories within one
  // process, so a test can hold two at the same time.
  ScratchDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("qdv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  // The error code overload reports a failed removal instead of throwing, since an exception
  // leaving a destructor would end the whole test run.
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the program under test opens it.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

std::string DriverBytes() {
  std::ifstream in(test::BinDir() + "/PLANE256.QDV", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// For a case that ends before graphics, console is the whole output; for one that starts graphics
// it is only the beginning.
struct DialogueCase {
  const char* name;
  std::string keys;
  int exit_code;
  std::string console;
  bool graphics_started;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of the struct. It
// shows the case name in messages in place of the raw contents.
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class Dialogue : public testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, TranscriptAndExitCode) {
  const DialogueCase& c = GetParam();
  test::TestMachine tm;
  tm.Type(c.keys);
  EXPECT_EQ(tm.RunProgram(), c.exit_code);
  EXPECT_EQ(tm.console.substr(0, c.console.size()), c.console);
  if (!c.graphics_started) {
    EXPECT_EQ(tm.console, c.console);
  }
  EXPECT_EQ(tm.calls.Count("InitGraph") > 0, c.graphics_started);
  // Holds for each case, whether graphics was started and closed or not started at all.
  EXPECT_FALSE(tm.machine.video().IsGraphics());
}

const std::string kFirst = kBanner + "\n" + kOptions + kPrompt;
// What one refused key adds: a line end after the waiting prompt, then the options and the prompt
// again, without the banner.
const std::string kAgain = "\n" + kOptions + kPrompt;

// Each refused key adds one kAgain: a, 9, Enter and Esc make four before the 2 quits. The literal
// is split before that 2 because a hex escape would otherwise take it as another digit. Keys that
// begin with a zero byte need the explicit length 2, or the string would end at once.
INSTANTIATE_TEST_SUITE_P(
    Keys, Dialogue,
    // clang-format off
    testing::Values(
        DialogueCase{"Quit", "2", 0, kFirst, false},
        DialogueCase{"WrongKeysThenQuit", "a9\r\x1b" "2", 0, kFirst + kAgain + kAgain + kAgain + kAgain, false},
        // F1 gives 0, then its scan code 3Bh (';'): the prompt comes twice more.
        DialogueCase{"ExtendedKeyTwoPrompts", std::string("\0\x3b", 2) + "2", 0, kFirst + kAgain + kAgain, false},
        // An extended key whose scan code is the digit 2 (32h) quits.
        DialogueCase{"ExtendedKeyScanIsTwo", std::string("\0\x32", 2), 0, kFirst + kAgain, false},
        // 0 and 1 start graphics; Esc at the first key wait ends with 0.
        DialogueCase{"Mode0", "0\x1b", 0, kFirst, true},
        DialogueCase{"Mode1", "1\x1b", 0, kFirst, true},
        // Ctrl-Break at the mode prompt.
        DialogueCase{"BreakAtPrompt", "\x03", 255, kFirst + "^C\n", false}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartUp, ModeKeyChoosesTheMode) {
  for (int mode : {0, 1}) {
    test::TestMachine tm;
    // Mode 1, for example, types the character 1 and then Esc, which ends the program at its first
    // key wait.
    tm.Type(std::string(1, static_cast<char>('0' + mode)) + "\x1b");
    tm.RunProgram();
    const auto init = tm.calls.Named("InitGraph");
    // Fatal on purpose: the next check indexes the first call.
    ASSERT_EQ(init.size(), 1u);
    // Arguments before and after: driver 0 (detect) in, the user driver (11) and the mode out.
    EXPECT_EQ(init[0].args, (std::vector<int32_t>{0, 0, 11, mode}));
  }
}

TEST(StartUp, MissingDriverAsksForThePathUntilFound) {
  test::TestMachine tm;
  ScratchDir empty;
  tm.machine.drive().SetCurrentDirectory(empty.path());
  // An empty answer retries the current directory, a directory without the file asks again,
  // the build's bin directory holds it; then Esc at the first key wait.
  tm.Type("0\r" + empty.path().string() + "\r" + test::BinDir() + "\r\x1b");
  EXPECT_EQ(tm.RunProgram(), 0);
  // Three rounds fail: the first try, the empty answer and the empty directory. Each answer is
  // echoed, so the empty one leaves just its two line ends.
  const std::string expected = kFirst + kNotFound + kPathPrompt + "\n\n" + kNotFound + kPathPrompt +
                               empty.path().string() + "\n\n" + kNotFound + kPathPrompt + test::BinDir() + "\n\n";
  EXPECT_EQ(tm.console.substr(0, expected.size()), expected);
  // The three failed tries and the one that succeeds. The driver is registered anew for each of
  // them.
  EXPECT_EQ(tm.calls.Count("InitGraph"), 4u);
  EXPECT_EQ(tm.calls.Count("RegisterUserDriver"), 4u);
}

TEST(StartUp, DriverPathMayNameTheFileWithBackslashesAndAnyCase) {
  test::TestMachine tm;
  ScratchDir dir;
  // Stored in lower case but typed below in upper case and with backslashes, so the lookup has to
  // convert the separators and ignore case.
  dir.Write("plane256.qdv", DriverBytes());
  // A second directory, without the driver, is the current one; otherwise the first try would
  // succeed and no path would be asked for.
  ScratchDir empty;
  tm.machine.drive().SetCurrentDirectory(empty.path());
  std::string typed = dir.path().string();
  std::replace(typed.begin(), typed.end(), '/', '\\');
  tm.Type("1" + typed + "\\PLANE256.QDV\r\x1b");
  EXPECT_EQ(tm.RunProgram(), 0);
  // One failed try in the current directory and one with the typed path.
  EXPECT_EQ(tm.calls.Count("InitGraph"), 2u) << tm.console;
  EXPECT_EQ(tm.graphics.GetModeName(1), "320 x 400 x 256");
}

TEST(StartUp, CtrlBreakAtThePathPrompt) {
  test::TestMachine tm;
  ScratchDir empty;
  tm.machine.drive().SetCurrentDirectory(empty.path());
  tm.Type("0abc");
  tm.TypeLater("\x03");
  EXPECT_EQ(tm.RunProgram(), 255);
  // Exact match: the half-typed path is echoed but not tried, so no second error follows.
  EXPECT_EQ(tm.console, kFirst + kNotFound + kPathPrompt + "abc^C\n");
  EXPECT_EQ(tm.calls.Count("CloseGraph"), 1u);  // the exit handler ran
}

struct BadDriverCase {
  const char* name;
  std::string bytes;
  std::string error;
};

void PrintTo(const BadDriverCase& c, std::ostream* os) { *os << c.name; }

class BadDriver : public testing::TestWithParam<BadDriverCase> {};

// Unlike a missing file, a file that is found but refused ends the program with 1 and no path
// prompt. The exit handler still closes graphics once.
TEST_P(BadDriver, ReportsAndEndsWithOne) {
  test::TestMachine tm;
  ScratchDir dir;
  dir.Write("PLANE256.QDV", GetParam().bytes);
  tm.machine.drive().SetCurrentDirectory(dir.path());
  tm.Type("0");
  EXPECT_EQ(tm.RunProgram(), 1);
  EXPECT_EQ(tm.console, kFirst + "Graphics error: " + GetParam().error + "\n");
  EXPECT_EQ(tm.calls.Count("CloseGraph"), 1u);
}

// Changes the middle byte and keeps the length. The XOR value is not zero, so the byte is certain
// to differ. Needs a driver file that is not empty.
std::string Corrupt() {
  std::string b = DriverBytes();
  b[b.size() / 2] ^= 0x5A;
  return b;
}
// Writes the parsed driver out again with the next version number, so the version is the only
// reason to refuse it and gets its own error text.
std::string WrongVersion() {
  const Parsed<DriverDesc> parsed = ParseDriverFile(DriverBytes());
  EXPECT_TRUE(parsed.ok());
  return SerializeDriverFile(parsed.value, kDriverFileVersion + 1);
}
// A well-formed file whose inner name does not fit its file name; the program reports it as
// invalid.
std::string OtherDriverName() {
  DriverDesc desc = ParseDriverFile(DriverBytes()).value;
  desc.name = "OTHER";
  return SerializeDriverFile(desc);
}

// GoogleTest builds these values while it registers the tests, before any test runs, so the built
// driver file must exist by then.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDriver,
    testing::Values(BadDriverCase{"Empty", "", "Invalid device driver file (PLANE256.QDV)"},
                    BadDriverCase{"Truncated", DriverBytes().substr(0, 30),
                                  "Invalid device driver file (PLANE256.QDV)"},
                    BadDriverCase{"Corrupt", Corrupt(), "Invalid device driver file (PLANE256.QDV)"},
                    BadDriverCase{"NotOurs", OtherDriverName(), "Invalid device driver file (PLANE256.QDV)"},
                    BadDriverCase{"WrongVersion", WrongVersion(), "Invalid version"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartUp, Adapters) {
  struct Case {
    Adapter adapter;
    int exit_code;
    std::string after_prompt;
  } cases[] = {
      {Adapter::Vga, 0, ""},
      {Adapter::Mcga, 0, ""},
      {Adapter::None, 1, "Graphics error: Graphics hardware not detected\n"},
  };
  for (const Case& c : cases) {
    MachineConfig config;
    config.adapter = c.adapter;
    test::TestMachine tm(config);
    tm.Type("0\x1b");
    EXPECT_EQ(tm.RunProgram(), c.exit_code);
    // Exact for all three: a run that reaches graphics adds nothing to the console, and a machine
    // without an adapter gets the error with no path prompt.
    EXPECT_EQ(tm.console, kFirst + c.after_prompt);
  }
}

TEST(StartUp, NormalEndClosesGraphicsTwiceAndEndsInTextMode) {
  test::TestMachine tm;
  tm.Type("0");
  tm.Autopilot(5);
  EXPECT_EQ(tm.RunProgram(), 0);
  EXPECT_EQ(tm.calls.Count("CloseGraph"), 2u);  // the sequence's own and the exit handler's
  EXPECT_FALSE(tm.machine.video().IsGraphics());
  const auto lines = tm.calls.Lines();
  EXPECT_EQ(lines.back(), "CloseGraph()");
}

// After start-up the metrics are the mode's and the generator was seeded from the clock.
TEST(StartUp, MetricsAndSeed) {
  struct Case {
    int mode;
    int16_t max_y;
  } cases[] = {{0, 199}, {1, 399}};
  for (const Case& c : cases) {
    test::TestMachine tm;
    // The empty screen function draws nothing, so what is checked is the state start-up leaves
    // behind. Mode 1 has 400 rows, so its largest y is 399.
    tm.RunScreen(c.mode, [] {});
    EXPECT_EQ(tm.calls.Count("Randomize"), 1u);
    EXPECT_EQ(tm.graphics.GetMaxX(), 319);
    EXPECT_EQ(tm.graphics.GetMaxY(), c.max_y);
    EXPECT_EQ(tm.graphics.GetMaxColor(), 255);
  }
}

TEST(StartUp, HeapExhaustionIsRuntimeError203InTextMode) {
  MachineConfig config;
  // At most four blocks of 1000 bytes fit into 4096, so the endless loop below ends through the
  // run-time error within five calls.
  config.heap_bytes = 4096;
  test::TestMachine tm(config);
  const int code = tm.RunScreen(0, [] {
    for (;;) AllocateBlock(1000);
  });
  EXPECT_EQ(code, 203);
  EXPECT_FALSE(tm.machine.video().IsGraphics());
  // The search text stops at the colon, so the source line of the failing call may move without
  // breaking the test.
  EXPECT_NE(tm.console.find("Runtime error 203 at start_up_test.cpp:"), std::string::npos) << tm.console;
  EXPECT_EQ(tm.console.back(), '\n');
}

}  // namespace
}  // namespace qdv
