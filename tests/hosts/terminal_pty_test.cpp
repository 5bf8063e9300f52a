// The terminal host on a pseudo-terminal of our own, which reads only when the test says
// so: a stalled terminal, job control and the signals that end the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/process_util.h"

namespace qdv::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using SteadyClock = std::chrono::steady_clock;

// qdvdemo on the terminal host in a pseudo-terminal of cols x rows.
class PtyDemo {
 public:
  // `graphics`: QDVDEMO_GRAPHICS for the demo, if any.
  explicit PtyDemo(int cols = 100, int rows = 30, const char* graphics = nullptr, const char* term = "xterm-256color") {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(QDV_BIN_DIR) != 0) _exit(127);
      const struct rlimit no_core { 0, 0 };
      setrlimit(RLIMIT_CORE, &no_core);  // the crash signals leave no core file behind
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("COLORTERM");
      setenv("TERM", term, 1);
      if (graphics) setenv("QDVDEMO_GRAPHICS", graphics, 1);
      execl(QDV_BIN_DIR "/qdvdemo", "qdvdemo", "--host", "terminal", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (master_ >= 0) {
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
      tcgetattr(master_, &before_);
    }
  }
  ~PtyDemo() {
    if (pid_ > 0 && code_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Started() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }
  // Reads what the demo wrote until `text` shows after the last Forget(), or the time passes.
  bool ReadUntil(const std::string& text, milliseconds timeout = seconds(15)) {
    const auto end = SteadyClock::now() + timeout;
    while (seen_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<milliseconds>(end - SteadyClock::now()).count();
      if (left <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::min<long>(left, 100))) <= 0) continue;
      char buf[65536];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) Take(buf, static_cast<size_t>(n));
      if (n <= 0 && errno != EAGAIN) return false;
    }
    return true;
  }
  // Answers each status request read from now on, as a terminal does (else none).
  void AnswerStatusRequests(bool answer) { answer_ = answer; }
  // Reads until nothing more comes for `quiet` (the program waits for a key), or the time
  // passes.
  bool ReadUntilQuiet(milliseconds quiet, milliseconds timeout = seconds(20)) {
    const auto end = SteadyClock::now() + timeout;
    auto last = SteadyClock::now();
    while (SteadyClock::now() < end) {
      if (SteadyClock::now() - last >= quiet) return true;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[65536];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        Take(buf, static_cast<size_t>(n));
        last = SteadyClock::now();
      }
    }
    return false;
  }
  void Forget() { seen_.clear(); }
  const std::string& Seen() const { return seen_; }
  void Type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }
  // The line settings as the demo's side of the terminal has them now.
  struct termios Settings() const {
    struct termios t {};
    tcgetattr(master_, &t);
    return t;
  }
  bool SettingsAsBefore() const {
    const struct termios now = Settings();
    return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag &&
           now.c_cflag == before_.c_cflag;
  }
  // Waits for the demo to end: its exit code, 128 + n after signal n, -1 on time out. It
  // reads what the demo writes meanwhile, as a terminal does, unless `stalled`.
  int Wait(milliseconds timeout, bool stalled = false) {
    const auto end = SteadyClock::now() + timeout;
    while (code_ < 0 && SteadyClock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (stalled) usleep(20000);
      else ReadUntil("\x01\x02never written", milliseconds(20));
    }
    return code_;
  }
  // Waits until the demo is stopped (job control), reading what it writes meanwhile as a
  // terminal does (a frame on its way must not fill the terminal's buffer before the
  // restoring sequences).
  bool WaitStopped(milliseconds timeout) {
    const auto end = SteadyClock::now() + timeout;
    while (SteadyClock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status)) return true;
      ReadUntil("\x01\x02never written", milliseconds(20));
    }
    return false;
  }

 private:
  void Take(const char* data, size_t n) {
    const size_t from = seen_.size() >= 3 ? seen_.size() - 3 : 0;  // a request cut between reads
    seen_.append(data, n);
    for (size_t at = seen_.find("\x1b[5n", from); answer_ && at != std::string::npos;
         at = seen_.find("\x1b[5n", at + 1))
      Type("\x1b[0n");
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int code_ = -1;
  bool answer_ = false;
  struct termios before_ {};
  std::string seen_;
};

bool Raw(const struct termios& t) { return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO); }

// Into the first graphics screen, whose picture the demo draws in quadrant blocks.
void StartGraphics(PtyDemo& demo) {
  ASSERT_TRUE(demo.Started());
  ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
  demo.Type("0");
  ASSERT_TRUE(demo.ReadUntil("\u2580")) << "a picture in blocks";
}

// A terminal that stops reading (flow control, a stalled connection): the stop signals
// still end the program within the grace period, and the settings come back.
TEST(TerminalPty, StopSignalsEndItWhileNobodyReads) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    PtyDemo demo(200, 60);
    StartGraphics(demo);
    // From here on nobody reads; the animation screens fill the terminal's buffer.
    demo.Type(" ");
    usleep(1500 * 1000);
    kill(demo.pid(), sig);
    EXPECT_EQ(demo.Wait(seconds(3), true), 255) << "within three seconds";
    EXPECT_TRUE(demo.SettingsAsBefore());
  }
}

// Frames that the terminal cannot take are dropped; once it reads again, the frame under
// way is finished and whole new frames follow.
TEST(TerminalPty, AStalledTerminalGetsWholeFramesWhenItDrains) {
  PtyDemo demo(200, 60);
  StartGraphics(demo);
  // On to the random ellipses, which are drawn until a key comes.
  demo.Type(" ");
  ASSERT_TRUE(demo.ReadUntilQuiet(milliseconds(600)));
  demo.Type(" ");
  usleep(1500 * 1000);
  demo.Forget();
  ASSERT_TRUE(demo.ReadUntil("\x1b[?2026l")) << "the frame under way ends";
  demo.Forget();
  ASSERT_TRUE(demo.ReadUntil("\x1b[?2026h"));
  EXPECT_TRUE(demo.ReadUntil("\x1b[?2026l")) << "a whole frame follows";
  demo.Type("\x1b");
  EXPECT_EQ(demo.Wait(seconds(10)), 0);
  EXPECT_TRUE(demo.SettingsAsBefore());
}

TEST(TerminalPty, SuspendsAndContinuesWithARedraw) {
  PtyDemo demo;
  StartGraphics(demo);
  ASSERT_TRUE(Raw(demo.Settings()));
  for (const char* how : {"SIGTSTP", "Ctrl-Z"}) {
    SCOPED_TRACE(how);
    demo.Forget();
    if (std::string(how) == "Ctrl-Z") {
      demo.Type("\x1a");
    } else {
      kill(demo.pid(), SIGTSTP);
    }
    ASSERT_TRUE(demo.WaitStopped(seconds(10)));
    EXPECT_TRUE(demo.ReadUntil("\x1b[?1049l", seconds(5))) << "the normal screen is back";
    EXPECT_TRUE(demo.SettingsAsBefore()) << "the settings are back while stopped";
    demo.Forget();
    kill(demo.pid(), SIGCONT);
    EXPECT_TRUE(demo.ReadUntil("\x1b[?1049h", seconds(10))) << "the full screen again";
    EXPECT_TRUE(demo.ReadUntil("\u2580", seconds(10))) << "and the picture redrawn";
    EXPECT_TRUE(Raw(demo.Settings()));
  }
  demo.Type("\x1b");
  EXPECT_EQ(demo.Wait(seconds(10)), 0);
  EXPECT_TRUE(demo.SettingsAsBefore());
}

// The dialogue's screen stays in the terminal after the program, its last line ended, so
// that the shell's prompt starts on a line of its own.
TEST(TerminalPty, LeavesTheLastTextScreenWithItsLastLineEnded) {
  PtyDemo demo;
  ASSERT_TRUE(demo.Started());
  ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
  demo.Forget();
  demo.Type("2");
  EXPECT_EQ(demo.Wait(seconds(10)), 0);
  demo.ReadUntil("\x1b[?1049l", seconds(5));
  demo.ReadUntil("Select graphics mode: 2\r\n", seconds(5));
  const std::string& out = demo.Seen();
  const size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  const std::string after = out.substr(left);
  EXPECT_NE(after.find("VGA QDV Demo Program"), std::string::npos) << after;
  EXPECT_EQ(after.substr(after.size() - 2), "\r\n") << after;
  EXPECT_TRUE(demo.SettingsAsBefore());
}

// A method forced by the environment: the pictures go out in its protocol (this terminal
// answers no query), and a kitty picture is deleted before the terminal is given back.
TEST(TerminalPty, ForcedPictureMethodsSendTheirPictures) {
  struct Case {
    const char* method;
    const char* picture;  // what starts a picture
    const char* at_end;   // what comes before the normal screen (nullptr: nothing to check)
  };
  const Case cases[] = {
      {"kitty", "\x1b_Ga=T,f=24,o=z,", "\x1b_Ga=d,d=A"},
      {"sixel", "\x1bP0;1;0q\"1;1;", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    PtyDemo demo(100, 30, c.method);
    ASSERT_TRUE(demo.Started());
    ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
    demo.Type("0");
    EXPECT_TRUE(demo.ReadUntil(c.picture));
    demo.Forget();
    demo.Type("\x1b");
    EXPECT_TRUE(demo.ReadUntil("\x1b[?1049l", seconds(10)));
    if (c.at_end) {
      EXPECT_NE(demo.Seen().find(c.at_end), std::string::npos);
    }
    EXPECT_EQ(demo.Wait(seconds(10)), 0);
    EXPECT_TRUE(demo.SettingsAsBefore());
  }
}

// A terminal without cursor addressing gets plain lines, in the terminal's own line mode,
// and one line where the graphics would be; the keys go on working to the usual end.
TEST(TerminalPty, ADumbTerminalGetsLinesAndANoteForTheGraphics) {
  PtyDemo demo(100, 30, nullptr, "dumb");
  ASSERT_TRUE(demo.Started());
  ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
  demo.Type("0\r");
  EXPECT_TRUE(demo.ReadUntil("the graphics need a terminal with cursor addressing"));
  EXPECT_EQ(demo.Seen().find("\x1b["), std::string::npos) << "no escape sequences";
  demo.Forget();
  demo.Type("\r\x1b\r");  // a key to the next screen, then Esc ends the program
  EXPECT_EQ(demo.Wait(seconds(10)), 0);
  EXPECT_EQ(demo.Seen().find("\x1b["), std::string::npos) << "no escape sequences";
  EXPECT_TRUE(demo.SettingsAsBefore());
}

// Flow control: a frame ends with a status request, and the next frame waits for the
// terminal's reply however much has changed; a terminal that answers keeps it on.
TEST(TerminalPty, AFrameWaitsForTheReplyToTheLastOne) {
  PtyDemo demo(100, 30, "quadrants");
  ASSERT_TRUE(demo.Started());
  demo.AnswerStatusRequests(true);
  ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
  demo.Type("0");
  ASSERT_TRUE(demo.ReadUntil("\u2580"));
  ASSERT_TRUE(demo.ReadUntilQuiet(milliseconds(500)));
  demo.AnswerStatusRequests(false);
  demo.Forget();
  demo.Type("x");  // the next screen
  ASSERT_TRUE(demo.ReadUntil("\x1b[5n")) << "a frame, then the request";
  demo.Forget();
  demo.Type("y");  // and the one after it, held back
  demo.ReadUntilQuiet(milliseconds(1000), milliseconds(1500));
  EXPECT_EQ(demo.Seen(), "") << "nothing more before the reply";
  demo.AnswerStatusRequests(true);
  demo.Type("\x1b[0n");
  EXPECT_TRUE(demo.ReadUntil("\x1b[5n")) << "the next frame after the reply";
  demo.Type("\x1b");
  EXPECT_EQ(demo.Wait(seconds(10)), 0);
  EXPECT_TRUE(demo.SettingsAsBefore());
}

// Signals whose default ends the process restore the terminal first and still end it so.
TEST(TerminalPty, EndingSignalsRestoreTheTerminal) {
  for (int sig : {SIGUSR1, SIGALRM, SIGQUIT, SIGSEGV}) {
    SCOPED_TRACE(strsignal(sig));
    PtyDemo demo;
    StartGraphics(demo);
    demo.Forget();
    kill(demo.pid(), sig);
    EXPECT_EQ(demo.Wait(seconds(10)), 128 + sig);
    EXPECT_TRUE(demo.SettingsAsBefore());
    EXPECT_TRUE(demo.ReadUntil("\x1b[?1049l", seconds(5))) << "the normal screen is back";
  }
}

}  // namespace
}  // namespace qdv::test
