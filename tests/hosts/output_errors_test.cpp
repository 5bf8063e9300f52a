// The built program when its output fails, per host: a full disk (/dev/full) ends it with
// exit code 74 and one message on standard error; a reader gone away (a closed pipe) ends it
// quietly with 141; a terminal that goes away ends it as Ctrl-Break, 255. In every case the
// process exits by itself (after its exit handler), no signal kills it. And the keys of the
// path prompt on a pipe: DEL and the other control keys are not taken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "hosts/common/exit_codes.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

constexpr auto kEnd = std::chrono::seconds(30);
const std::string kFullDiskMessage = "qdvdemo: cannot write to standard output: No space left on device\n";

enum class Host { Stream, Window, Terminal };
enum class Output {
  DevFull,       // standard output is /dev/full
  ReaderGone,    // standard output is a pipe whose reader leaves once the prompt is shown
  TerminalGone,  // standard input and output are a terminal that goes away at the prompt
};

struct OutputCase {
  const char* name;
  Host host;
  Output output;
  int code;
  const char* message;  // standard error (nullptr: the host's own business)
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

// A pseudo-terminal: the master side for the test, the slave for the child.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    // Not inherited: the terminal goes away when the test closes its master side.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~Pty() {
    CloseMaster();
    CloseSlave();
  }
  void CloseSlave() {
    if (slave >= 0) close(slave);
    slave = -1;
  }
  void CloseMaster() {
    if (master >= 0) close(master);
    master = -1;
  }
  // Reads the terminal's output until it shows `text`.
  bool WaitFor(const std::string& text) {
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string seen;
    return WaitUntil(
        [&] {
          char buf[4096];
          ssize_t n;
          while ((n = read(master, buf, sizeof buf)) > 0) seen.append(buf, static_cast<size_t>(n));
          return seen.find(text) != std::string::npos;
        },
        std::chrono::seconds(20));
  }
};

class OutputErrors : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputErrors, EndThroughTheExitHandlerWithTheirCode) {
  const OutputCase& c = GetParam();
  TempDir dir;
  std::unique_ptr<VirtualDisplay> display;
  std::vector<std::string> env = {"DISPLAY", "WAYLAND_DISPLAY", "TERM=xterm-256color"};
  if (c.host == Host::Window) {
#ifndef QDV_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    display = std::make_unique<VirtualDisplay>();
    if (display->display().empty()) GTEST_SKIP() << "no Xvfb";
    const char* asan = std::getenv("ASAN_OPTIONS");
    env = {"DISPLAY=" + display->display(), "SDL_RENDER_DRIVER=software",
           std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0"};
  }
  Pty pty;
  PipedChild::Files files;
  files.err = dir.File("err");
  if (c.output == Output::DevFull) files.out = "/dev/full";
  if (c.host == Host::Terminal) {
    ASSERT_GE(pty.slave, 0);
    files.in_fd = pty.slave;
    if (c.output == Output::TerminalGone) files.out_fd = pty.slave;
  }
  PipedChild demo({std::string(QDV_BIN_DIR) + "/qdvdemo"}, QDV_BIN_DIR, env, files);
  ASSERT_TRUE(demo.Started());
  pty.CloseSlave();  // the child's only
  if (c.output == Output::ReaderGone) {
    ASSERT_NE(demo.ReadUntil("mode: ", std::chrono::seconds(20)).find("mode: "), std::string::npos);
    demo.CloseOutput();
    // Something more to write: the end of input's "^C", the break's "^C", a prompt again.
    if (c.host == Host::Stream) demo.CloseInput();
    if (c.host == Host::Window) kill(demo.pid(), SIGINT);
    if (c.host == Host::Terminal) {
      ASSERT_EQ(write(pty.master, "x\n", 2), 2);
    }
  } else if (c.output == Output::TerminalGone) {
    ASSERT_TRUE(pty.WaitFor("Select"));
    pty.CloseMaster();
  }
  PipedChild::End end;
  ASSERT_TRUE(demo.Wait(kEnd, end)) << "still running";
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.code, c.code);
  if (c.message) {
    EXPECT_EQ(ReadFile(dir.File("err")), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, OutputErrors,
    testing::Values(
        OutputCase{"StreamFullDisk", Host::Stream, Output::DevFull, kExitOutputFailed, kFullDiskMessage.c_str()},
        OutputCase{"StreamReaderGone", Host::Stream, Output::ReaderGone, kExitReaderGone, ""},
        OutputCase{"WindowFullDisk", Host::Window, Output::DevFull, kExitOutputFailed, kFullDiskMessage.c_str()},
        OutputCase{"WindowReaderGone", Host::Window, Output::ReaderGone, kExitReaderGone, ""},
        // Typed in a terminal, output into a pipe (qdvdemo | head -c 5): the stream host.
        OutputCase{"TerminalPipedReaderGone", Host::Terminal, Output::ReaderGone, kExitReaderGone, ""},
        // The terminal host leaves the last text screen on standard error then.
        OutputCase{"TerminalGone", Host::Terminal, Output::TerminalGone, kExitBreak, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The path prompt on a pipe, with a data folder that holds no driver: DEL (127), Tab and Ctrl+A are not taken
// nor echoed, Backspace deletes; Ctrl-Break then ends the program.
TEST(PathPrompt, ControlKeysAreNotTaken) {
  TempDir dir;
  {
    std::ofstream keys(dir.File("keys"), std::ios::binary);
    keys << "0ab\x7f"
            "c\t\x01"
            "dx\b\r\x03";
  }
  PipedChild::Files files;
  files.in = dir.File("keys");
  PipedChild demo({std::string(QDV_BIN_DIR) + "/qdvdemo", "--data", dir.path()}, {}, {"DISPLAY", "WAYLAND_DISPLAY"},
                  files);
  ASSERT_TRUE(demo.Started());
  PipedChild::End end;
  ASSERT_TRUE(demo.Wait(kEnd, end));
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, kExitBreak);
  const std::string out = demo.ReadUntil("\n^C\n", std::chrono::seconds(5));
  EXPECT_NE(out.find("<Ctrl-Break> to quit:\nabcdx\b \b\n\nGraphics error: "), std::string::npos) << out;
  EXPECT_EQ(out.find_first_of(std::string("\x7f\t\x01", 3)), std::string::npos) << out;
}

// --help and --version on a full disk: the same code and message as a run's.
TEST(HelpText, OnAFullDiskSaysSo) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    TempDir dir;
    PipedChild::Files files;
    files.out = "/dev/full";
    files.err = dir.File("err");
    PipedChild demo({std::string(QDV_BIN_DIR) + "/qdvdemo", option}, {}, {}, files);
    PipedChild::End end;
    ASSERT_TRUE(demo.Wait(kEnd, end));
    EXPECT_EQ(end.code, kExitOutputFailed);
    EXPECT_EQ(ReadFile(dir.File("err")), kFullDiskMessage);
  }
}

}  // namespace
}  // namespace qdv::test
