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

#include <algorithm>
#include <chrono>
#include <string>

#include "hosts/pty_demo.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using SteadyClock = std::chrono::steady_clock;

bool Raw(const struct termios& t) { return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO); }

// Into the first graphics screen, whose picture the demo draws in quadrant blocks.
void StartGraphics(PtyDemo& demo) {
  ASSERT_TRUE(demo.Started());
  ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
  demo.Type("0");
  ASSERT_TRUE(demo.ReadUntil("\xE2\x96")) << "a picture in blocks";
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
    ASSERT_TRUE(demo.WaitUntilStalled()) << "the terminal's buffer full";
    kill(demo.pid(), sig);
    // The restore's writes give up after two seconds; the rest is the exit of a process
    // that may be slow to be scheduled on a loaded machine (under ASan too).
    EXPECT_EQ(demo.Wait(seconds(5), true), 255) << "within five seconds";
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
  ASSERT_TRUE(demo.WaitUntilStalled()) << "the terminal's buffer full";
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
    EXPECT_TRUE(demo.ReadUntil("\xE2\x96", seconds(10))) << "and the picture redrawn";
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
  ASSERT_TRUE(demo.ReadUntil("\xE2\x96"));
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

// A link of 20 kB/s that buffers (a pipe, ssh): once the replies have measured it, no frame
// is larger than the link carries in about a fifth of a second (a changed row or band may
// go over it), the status report comes in parts until the link is quiet; Esc ends the
// program.
TEST(TerminalPty, ASlowLinkGetsFramesItCanCarry) {
  for (const char* method : {"quadrants", "sixel"}) {
    SCOPED_TRACE(method);
    PtyDemo demo(160, 50, method);  // a large frame: fine cells, a large picture
    ASSERT_TRUE(demo.Started());
    demo.SlowLink(20000);
    demo.AnswerDeviceAttributes();
    ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
    ASSERT_TRUE(demo.ReadUntilQuiet(milliseconds(700)));
    demo.Forget();
    demo.Type("0");
    ASSERT_TRUE(demo.ReadUntil(std::string(method) == "sixel" ? ";2;100;100;100" : "\xE2\x96"));
    ASSERT_TRUE(demo.ReadUntilQuiet(milliseconds(1500), seconds(60)));
    size_t largest = 0, total = 0, frames = 0;
    const std::string& seen = demo.Seen();
    for (size_t at = 0, end; (end = seen.find("\x1b[5n", at)) != std::string::npos; at = end + 4, ++frames) {
      largest = std::max(largest, end - at);
      total += end - at;
    }
    // The link went quiet: the host had nothing more to send, the report had come whole.
    EXPECT_GT(total, 2 * largest) << "the report in parts, " << frames << " frames";
    EXPECT_LE(largest, 8000u);
    demo.Type("\x1b");
    EXPECT_EQ(demo.Wait(seconds(10)), 0);
    EXPECT_TRUE(demo.SettingsAsBefore());
  }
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
