// Job control with a real shell: an interactive bash in a pseudo-terminal of our own runs
// the terminal host as a job; the test types what a person types (Ctrl-Z, bg, fg, kill %1)
// and looks at what the shell says, the terminal's settings and the job's process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using SteadyClock = std::chrono::steady_clock;

constexpr char kPrompt[] = "READY$ ";
constexpr char kPicture[] = "\xE2\x96";  // the first graphics screen in cells: a block element, U+2580-U+25BF

class Shell {
 public:
  Shell() {
    struct winsize ws {};
    ws.ws_col = 100;
    ws.ws_row = 30;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(QDV_BIN_DIR) != 0) _exit(127);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("COLORTERM");
      unsetenv("QDVDEMO_GRAPHICS");
      setenv("TERM", "xterm-256color", 1);
      setenv("PS1", kPrompt, 1);
      execlp("bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Shell() {
    if (job_ > 0) kill(job_, SIGKILL);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // The terminal goes away (its window closed).
  void Hangup() {
    close(master_);
    master_ = -1;
  }
  bool Started() const { return pid_ > 0 && master_ >= 0; }
  void Type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }
  void Forget() { seen_.clear(); }
  const std::string& Seen() const { return seen_; }

  // Reads until `text` shows after the last Forget(), or the time passes.
  bool ReadUntil(const std::string& text, milliseconds timeout = seconds(15)) {
    const auto end = SteadyClock::now() + timeout;
    while (seen_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<milliseconds>(end - SteadyClock::now()).count();
      if (left <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::min<long>(left, 100))) <= 0) continue;
      char buf[65536];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) seen_.append(buf, static_cast<size_t>(n));
      if (n <= 0 && errno != EAGAIN) return false;
    }
    return true;
  }
  // Runs a command in the shell itself (job control's builtins see its jobs only there)
  // and returns its output, without the last line end.
  std::string Ask(const std::string& command) {
    const std::string file = dir_.File("answer" + std::to_string(++asked_));
    const std::string done = "<<" + std::to_string(asked_ * 2) + ">>";
    Forget();
    Type("{ " + command + "; } >" + file + " 2>&1; echo \"<<$((" + std::to_string(asked_) + "*2))>>\"\r");
    if (!ReadUntil(done + "\r\n", seconds(10))) return "(no answer)";
    std::string out = ReadFile(file);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Starts the demo as a job (`how` ends the command line: "" or " &") and learns its pid.
  void StartDemo(const std::string& how = "") {
    ReadUntil(kPrompt);
    settings_ = Ask("stty -g");
    Forget();
    Type("./qdvdemo --host terminal" + how + "\r");
  }
  pid_t Job() {
    if (job_ <= 0) job_ = std::atoi(Ask("jobs -p %1").c_str());
    return job_;
  }
  // The job's process state from /proc ('T' stopped, 'R'/'S' running; 0 when gone).
  char JobState() {
    std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const size_t close = line.rfind(')');
    return close + 2 < line.size() ? line[close + 2] : 0;
  }
  // The job's processor time so far in clock ticks (user + system).
  long JobTicks() {
    std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::atol(field.c_str());
      if (i == 15) stime = std::atol(field.c_str());
    }
    return utime + stime;
  }
  bool JobGone(milliseconds timeout) {
    return WaitUntil([&] { return JobState() == 0 || JobState() == 'Z'; }, timeout);
  }
  // The shell's terminal settings are as before the job.
  bool SettingsAsBefore() { return Ask("stty -g") == settings_; }

 private:
  pid_t pid_ = -1;
  pid_t job_ = -1;
  int master_ = -1;
  std::string seen_;
  std::string settings_;
  TempDir dir_;
  int asked_ = 0;
};

// Into the first graphics screen; then Ctrl-Z, which the shell reports as a stopped job.
void StartAndSuspend(Shell& shell) {
  ASSERT_TRUE(shell.Started());
  shell.StartDemo();
  ASSERT_TRUE(shell.ReadUntil("Select graphics mode:"));
  shell.Type("0");
  ASSERT_TRUE(shell.ReadUntil(kPicture)) << "a picture in blocks";
  shell.Forget();
  shell.Type("\x1a");
  ASSERT_TRUE(shell.ReadUntil("Stopped")) << shell.Seen();
  EXPECT_NE(shell.Seen().find("\x1b[?1049l"), std::string::npos) << "the normal screen came back first";
  ASSERT_TRUE(shell.ReadUntil(kPrompt));
  ASSERT_GT(shell.Job(), 0);
}

// In the background the job stops when it would draw, as the shell expects, and takes no
// processor time; fg brings it back, redrawn, and it ends as usual.
TEST(TerminalJobs, BgStopsForTheTerminalAndFgRedraws) {
  Shell shell;
  StartAndSuspend(shell);
  shell.Forget();
  shell.Type("bg\r");
  ASSERT_TRUE(shell.ReadUntil(kPrompt));
  EXPECT_TRUE(WaitUntil([&] { return shell.Ask("jobs -l %1").find("Stopped (tty output)") != std::string::npos; },
                        seconds(10)));
  const long ticks = shell.JobTicks();
  usleep(500000);
  EXPECT_EQ(shell.JobTicks(), ticks) << "no processor time in the background";
  EXPECT_EQ(shell.JobState(), 'T');
  EXPECT_EQ(shell.Seen().find("\x1b[?1049h"), std::string::npos) << "nothing drawn in the background";

  shell.Forget();
  shell.Type("fg\r");
  EXPECT_TRUE(shell.ReadUntil("\x1b[?1049h")) << "the full screen again";
  EXPECT_TRUE(shell.ReadUntil(kPicture)) << "and the picture redrawn";
  shell.Forget();
  shell.Type("\x1b");
  ASSERT_TRUE(shell.ReadUntil(kPrompt)) << shell.Seen();
  EXPECT_EQ(shell.Ask("echo $?"), "0");
  EXPECT_TRUE(shell.SettingsAsBefore());
}

// The usual ways to end a suspended or background job end it through the program's own
// end, the terminal as before: the shell's kill (SIGTERM, then SIGCONT), a service
// manager's SIGTERM and SIGCONT, the SIGHUP and SIGCONT of a hang-up. (A stopped process
// sees no signal but SIGKILL before it is continued.)
TEST(TerminalJobs, KillEndsASuspendedOrBackgroundJob) {
  struct Case {
    const char* name;
    bool bg;  // bg after Ctrl-Z
    int sig;  // sent to the job with SIGCONT by the test (0: the shell's kill %1)
  };
  const Case cases[] = {
      {"Ctrl-Z, kill %1", false, 0},
      {"bg, kill %1", true, 0},
      {"bg, SIGTERM", true, SIGTERM},
      {"Ctrl-Z, SIGHUP", false, SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    StartAndSuspend(shell);
    if (c.bg) {
      shell.Type("bg\r");
      EXPECT_TRUE(WaitUntil([&] { return shell.Ask("jobs -l %1").find("Stopped (tty output)") != std::string::npos; },
                            seconds(10)));
    }
    if (c.sig == 0) {
      shell.Type("kill %1\r");
    } else {
      kill(shell.Job(), c.sig);
      kill(shell.Job(), SIGCONT);
    }
    EXPECT_TRUE(shell.JobGone(seconds(10)));
    EXPECT_TRUE(WaitUntil([&] { return shell.Ask("jobs").empty(); }, seconds(10)));
    EXPECT_TRUE(shell.SettingsAsBefore());
  }
}

// Closing the terminal (a hang-up) ends a stopped job too.
TEST(TerminalJobs, AHangUpEndsAStoppedJob) {
  Shell shell;
  StartAndSuspend(shell);
  shell.Hangup();
  EXPECT_TRUE(shell.JobGone(seconds(10)));
}

// Started in the background it waits, stopped, for the terminal; fg shows the dialogue.
TEST(TerminalJobs, StartedInTheBackgroundWaitsForTheForeground) {
  Shell shell;
  ASSERT_TRUE(shell.Started());
  shell.StartDemo(" &");
  ASSERT_GT(shell.Job(), 0);
  EXPECT_TRUE(WaitUntil([&] { return shell.Ask("jobs -l %1").find("Stopped (tty output)") != std::string::npos; },
                        seconds(10)));
  shell.Forget();
  shell.Type("fg\r");
  EXPECT_TRUE(shell.ReadUntil("Select graphics mode:"));
  shell.Forget();
  shell.Type("2");
  ASSERT_TRUE(shell.ReadUntil(kPrompt)) << shell.Seen();
  EXPECT_EQ(shell.Ask("echo $?"), "0");
  EXPECT_TRUE(shell.SettingsAsBefore());
}

}  // namespace
}  // namespace qdv::test
