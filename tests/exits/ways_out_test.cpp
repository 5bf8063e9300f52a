// The ways out of the built program, on every host: with standard input, output or error
// closed; with every signal; with a stop signal in the first milliseconds after main
// starts. Each case ends as documented (exit_codes.h): by exit() with its code after the
// exit handler, or killed by the signal whose default ends the process, the terminal
// restored either way. Runs go in parallel, which also loads the machine as a user's might.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "launch.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using SteadyClock = std::chrono::steady_clock;

// The exit codes of qdvdemo --help.
constexpr int kExitOutputFailed = 74;
constexpr int kExitBreak = 255;

constexpr Host kHosts[] = {Host::Stream, Host::Terminal, Host::Window};
constexpr auto kStart = seconds(30);  // bounds, not expectations
constexpr auto kEnd = seconds(20);
const char kLeaveScreen[] = "\x1b[?1049l";

// The X display of the window cases, started once.
const std::string& Display() {
  static VirtualDisplay display;  // ended with the test process
  return display.display();
}

LaunchPlan Plan(Host host, int closed_fd = -1) {
  LaunchPlan plan;
  plan.host = host;
  plan.closed_fd = closed_fd;
  plan.display = Display();
  return plan;
}

bool SkipHost(Host host, std::string* why) {
#ifndef QDV_HAVE_SDL2
  if (host == Host::Window) return *why = "built without SDL2", true;
#endif
  if (host == Host::Window && Display().empty()) return *why = "no Xvfb", true;
  return false;
}

// Runs `count` jobs on `threads` threads; the failures they describe, one a line.
std::string RunInParallel(int count, int threads, const std::function<std::string(int)>& job) {
  std::atomic<int> next{0};
  std::mutex mutex;
  std::string failures;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (int i; (i = next++) < count;) {
        const std::string failure = job(i);
        if (failure.empty()) continue;
        std::lock_guard<std::mutex> lock(mutex);
        failures += failure + "\n";
      }
    });
  }
  for (auto& t : pool) t.join();
  return failures;
}

std::string Describe(const Launched::End& end) {
  return end.exited ? "exit " + std::to_string(end.code) : std::string("killed by ") + strsignal(end.signal);
}

// ---- closed standard descriptors ----

struct ClosedCase {
  Host host;
  int fd;
  bool ends_by_itself;  // else a SIGTERM at the prompt ends it
  int code;
  const char* error;  // standard error (nullptr: not looked at)
};

const char kClosedOutput[] = "qdvdemo: cannot write to standard output: Bad file descriptor\n";

// Closed input: the stream's end of input (a Ctrl-Break); closed output: the first write
// fails (74, said on standard error); closed error: nothing changes.
constexpr ClosedCase kClosedCases[] = {
    {Host::Stream, 0, true, kExitBreak, ""},
    {Host::Stream, 1, true, kExitOutputFailed, kClosedOutput},
    {Host::Stream, 2, false, kExitBreak, nullptr},
    // Not a terminal on both: the stream host, on the terminal's other side.
    {Host::Terminal, 0, true, kExitBreak, nullptr},
    {Host::Terminal, 1, true, kExitOutputFailed, kClosedOutput},
    {Host::Terminal, 2, false, kExitBreak, nullptr},
    {Host::Window, 0, false, kExitBreak, nullptr},
    {Host::Window, 1, true, kExitOutputFailed, kClosedOutput},
    {Host::Window, 2, false, kExitBreak, nullptr},
};

TEST(WaysOut, ClosedStandardDescriptors) {
  const std::string failures = RunInParallel(std::size(kClosedCases), 9, [](int i) {
    const ClosedCase& c = kClosedCases[i];
    std::ostringstream name;
    name << HostName(c.host) << " with descriptor " << c.fd << " closed: ";
    std::string why;
    if (SkipHost(c.host, &why)) return std::string();
    Launched demo(Plan(c.host, c.fd));
    if (!demo.Started()) return name.str() + "not started";
    if (!c.ends_by_itself) {
      if (!demo.ReadUntil("Select", kStart)) return name.str() + "no prompt";
      kill(demo.pid(), SIGTERM);
    }
    Launched::End end;
    if (!demo.Wait(kEnd, end)) return name.str() + "still runs";
    if (!end.exited || end.code != c.code) return name.str() + Describe(end) + ", not " + std::to_string(c.code);
    if (c.error && demo.ErrorOutput() != c.error) return name.str() + "standard error: " + demo.ErrorOutput();
    if (c.host == Host::Terminal && c.fd == 2 && !demo.TerminalAsBefore()) return name.str() + "terminal not restored";
    return std::string();
  });
  EXPECT_EQ(failures, "");
}

// ---- a file size limit (ulimit -f) on standard output ----

// The console output into a file that may not grow past 64 bytes: the write that would
// is a failed write (EFBIG), 74, not a kill by SIGXFSZ. (The terminal host writes to the
// terminal, which has no size: there SIGXFSZ itself is ignored, see the signal table.)
TEST(WaysOut, AFileSizeLimitIsAFailedWrite) {
  for (Host host : {Host::Stream, Host::Window}) {
    std::string why;
    if (SkipHost(host, &why)) continue;
    TempDir dir;
    LaunchPlan plan = Plan(host);
    plan.out_file = dir.File("out");
    plan.file_size_limit = 64;
    Launched demo(plan);
    ASSERT_TRUE(demo.Started());
    Launched::End end;
    ASSERT_TRUE(demo.Wait(kEnd, end)) << HostName(host) << ": still runs";
    EXPECT_TRUE(end.exited && end.code == kExitOutputFailed) << HostName(host) << ": " << Describe(end);
    EXPECT_EQ(demo.ErrorOutput(), "qdvdemo: cannot write to standard output: File too large\n") << HostName(host);
    EXPECT_EQ(ReadFile(dir.File("out")).size(), 64u) << HostName(host) << ": up to the limit";
  }
}

// ---- text from outside in messages ----

// A variable, an option's value: their control bytes reach the terminal as escapes.
TEST(WaysOut, MessagesShowControlBytesAsEscapes) {
  LaunchPlan terminal = Plan(Host::Terminal);
  terminal.env = {"QDVDEMO_GRAPHICS=\x1b]0;owned\x07\x1b[2J"};
  Launched demo(terminal);
  ASSERT_TRUE(demo.Started());
  ASSERT_TRUE(demo.ReadUntil("Select", kStart));
  kill(demo.pid(), SIGTERM);
  Launched::End end;
  ASSERT_TRUE(demo.Wait(kEnd, end));
  EXPECT_NE(demo.ErrorOutput().find("QDVDEMO_GRAPHICS=\\x1B]0;owned\\x07\\x1B[2J is none of"), std::string::npos)
      << demo.ErrorOutput();
  LaunchPlan stream = Plan(Host::Stream);
  stream.args = {"--data", "\x1b[2J"};
  Launched bad(stream);
  ASSERT_TRUE(bad.Wait(kEnd, end));
  EXPECT_EQ(end.code, 2);
  EXPECT_EQ(bad.ErrorOutput().rfind("qdvdemo: no folder '\\x1B[2J' for --data\n", 0), 0u) << bad.ErrorOutput();
}

// ---- every signal ----

enum class Outcome { Break, Ignored, Killed };

// What `sig` does to a running program; the job control signals (STOP, TSTP, TTIN, TTOU)
// have tests of their own, KILL cannot be caught.
Outcome OutcomeOf(int sig) {
  switch (sig) {
    case SIGINT:
    case SIGTERM:
    case SIGHUP: return Outcome::Break;
    case SIGPIPE:  // failed writes are their own ways out
    case SIGXFSZ:
    case SIGCHLD:  // ignored by default
    case SIGURG:
    case SIGWINCH:
    case SIGCONT: return Outcome::Ignored;
    default: return Outcome::Killed;
  }
}

std::vector<int> TableSignals() {
  std::vector<int> out;
  for (int sig = 1; sig < 32; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP && sig != SIGTSTP && sig != SIGTTIN && sig != SIGTTOU) out.push_back(sig);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) out.push_back(sig);
  return out;
}

TEST(WaysOut, EverySignalOnEveryHost) {
  const std::vector<int> signals = TableSignals();
  std::atomic<long> worst_ms{0};
  for (Host host : kHosts) {
    std::string why;
    if (SkipHost(host, &why)) {
      std::printf("%s host skipped: %s\n", HostName(host), why.c_str());
      continue;
    }
    const std::string failures = RunInParallel(static_cast<int>(signals.size()), 8, [&](int i) {
      const int sig = signals[static_cast<size_t>(i)];
      const std::string name = std::string(HostName(host)) + ", signal " + std::to_string(sig) + ": ";
      Launched demo(Plan(host));
      if (!demo.Started() || !demo.ReadUntil("Select", kStart)) return name + "no prompt";
      const Outcome outcome = OutcomeOf(sig);
      const auto sent = SteadyClock::now();
      kill(demo.pid(), sig);
      if (outcome == Outcome::Ignored) kill(demo.pid(), SIGTERM);  // it still runs: it ends as a break
      Launched::End end;
      if (!demo.Wait(kEnd, end)) return name + "still runs";
      const long ms = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - sent).count();
      for (long w = worst_ms.load(); ms > w && !worst_ms.compare_exchange_weak(w, ms);) {
      }
      const bool ok =
          outcome == Outcome::Killed ? !end.exited && end.signal == sig : end.exited && end.code == kExitBreak;
      if (!ok) return name + Describe(end);
      if (host == Host::Terminal) {
        if (!demo.TerminalAsBefore()) return name + "terminal settings not restored";
        if (demo.output().rfind(kLeaveScreen) == std::string::npos) return name + "still in the full screen";
      }
      return std::string();
    });
    EXPECT_EQ(failures, "") << HostName(host);
  }
  std::printf("%zu signals on each host; worst time from the signal to the end: %ld ms\n", signals.size(),
              worst_ms.load());
}

// ---- Esc in the window ----

// xdotool on `display`; its exit code.
int Xdo(const std::string& display, const std::vector<std::string>& args, std::string* out = nullptr) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, out, seconds(10), {"DISPLAY=" + display});
}

// Esc at the first screen at unlimited speed, mode 1, many times over, several windows at
// once: the window is taken down while it is busiest, and X may still answer requests
// about it after it is gone. Each end is 0, never Xlib's exit(1) for an error about the
// window. (A key typed while the window is mapped may be lost: Esc goes again until it
// ends.)
TEST(WaysOut, EscInTheWindowAlwaysEndsWithZero) {
  constexpr int kRuns = 200, kDisplays = 8;
  std::string why;
  if (SkipHost(Host::Window, &why)) GTEST_SKIP() << why;
  if (!HaveTool("xdotool")) GTEST_SKIP() << "no xdotool";
  std::vector<std::unique_ptr<VirtualDisplay>> displays;
  for (int i = 0; i < kDisplays; ++i) {
    displays.push_back(std::make_unique<VirtualDisplay>());
    ASSERT_FALSE(displays.back()->display().empty());
  }
  std::atomic<int> next_display{0};
  std::atomic<long> worst_ms{0};
  thread_local int my_display = -1;
  const std::string failures = RunInParallel(kRuns, kDisplays, [&](int i) {
    if (my_display < 0) my_display = next_display++;
    const std::string& display = displays[static_cast<size_t>(my_display)]->display();
    const std::string name = "run " + std::to_string(i) + ": ";
    LaunchPlan plan = Plan(Host::Window);
    plan.display = display;
    plan.args = {"--mode", "1", "--speed", "max"};
    Launched demo(plan);
    if (!demo.Started() || !demo.ReadUntil("Select", kStart)) return name + "no prompt";
    std::string window;
    const auto give_up = SteadyClock::now() + kStart;
    Launched::End end;
    while (!demo.Wait(milliseconds(0), end) && window.empty() && SteadyClock::now() < give_up) {
      Xdo(display, {"search", "--onlyvisible", "--name", "^qdvdemo"}, &window);
    }
    if (demo.Wait(milliseconds(0), end)) {
      return name + "ended before Esc: " + Describe(end) + "; standard error: " + demo.ErrorOutput();
    }
    if (window.find('\n') != std::string::npos) window.resize(window.find('\n'));
    auto sent = SteadyClock::now();
    bool ended = false;
    for (int tries = 0; tries < 50 && !ended; ++tries) {
      sent = SteadyClock::now();
      Xdo(display, {"windowfocus", "--sync", window});
      Xdo(display, {"key", "Escape"});
      ended = demo.Wait(milliseconds(500), end);
    }
    if (!ended && !demo.Wait(kEnd, end)) return name + "still runs";
    const long ms = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - sent).count();
    for (long w = worst_ms.load(); ms > w && !worst_ms.compare_exchange_weak(w, ms);) {
    }
    if (!end.exited || end.code != 0) return name + Describe(end) + "; standard error: " + demo.ErrorOutput();
    return std::string();
  });
  EXPECT_EQ(failures, "");
  std::printf("%d Esc ends on %d displays at once; worst time from the key to the end: %ld ms\n", kRuns, kDisplays,
              worst_ms.load());
}

// ---- a terminal that stopped reading ----

// At each of the 32 key waits of mode 0 after the prompt in turn, the terminal stops
// reading (its buffer fills with the frames of an animated screen) and Esc or SIGTERM ends
// the program: it ends with its code and the terminal's settings back, the restore's
// writes given up in bounded time.
TEST(WaysOut, EveryScreenEndsWhileTheTerminalDoesNotRead) {
  constexpr int kScreens = 32;  // the 32nd key ends the program
  // The mode switch screen takes a key for text mode and one back to graphics: there Esc
  // ends it only at the third or the second key.
  constexpr int kModeSwitchAt = 26;
  auto escs_to_end = [](int keys_before) {
    return keys_before == kModeSwitchAt ? 3 : keys_before == kModeSwitchAt + 1 ? 2 : 1;
  };
  std::atomic<long> worst_ms{0};
  const std::string failures = RunInParallel(2 * kScreens, 6, [&](int i) {
    const int keys_before = i / 2;
    const bool by_esc = i % 2 == 0;
    const std::string name = "after " + std::to_string(keys_before) + " keys" + (by_esc ? ", Esc: " : ", SIGTERM: ");
    LaunchPlan plan = Plan(Host::Terminal);
    plan.args = {"--mode", "0", "--speed", "max"};
    Launched demo(plan);
    if (!demo.Started() || !demo.ReadUntil("\x1b[?1049h", kStart)) return name + "no full screen";
    for (int s = 0; s < keys_before; ++s) {  // on to the screen, reading meanwhile
      demo.Type(" ");
      demo.ReadUntil("never shown", milliseconds(30));
    }
    if (!demo.WaitUntilStalled(kStart)) return name + "its output never filled the terminal";  // nobody reads
    auto sent = SteadyClock::now();
    if (by_esc) {
      for (int k = escs_to_end(keys_before); k > 0; --k) {
        sent = SteadyClock::now();
        demo.Type("\x1b");
        if (k > 1) std::this_thread::sleep_for(milliseconds(100));
      }
    } else {
      kill(demo.pid(), SIGTERM);
    }
    // Waits without reading (Wait reads the output only once the process has ended).
    int status = 0;
    pid_t r = 0;
    while ((r = waitpid(demo.pid(), &status, WNOHANG)) == 0 && SteadyClock::now() - sent < kEnd) {
      std::this_thread::sleep_for(milliseconds(1));
    }
    if (r != demo.pid()) return name + "still runs";
    demo.MarkReaped(status);
    const long ms = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - sent).count();
    for (long w = worst_ms.load(); ms > w && !worst_ms.compare_exchange_weak(w, ms);) {
    }
    const int want = by_esc ? 0 : kExitBreak;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != want) return name + "ended with status " + std::to_string(status);
    if (!demo.TerminalAsBefore()) return name + "terminal settings not restored";
    return std::string();
  });
  EXPECT_EQ(failures, "");
  std::printf("%d ends with a terminal that does not read; worst time from the key or signal to the end: %ld ms\n",
              2 * kScreens, worst_ms.load());
}

// ---- a stop signal in the first milliseconds ----

// main blocks the stop signals before anything else and keeps them blocked until their
// handlers are there: seen from outside, the block comes first. Only the window's start-up
// (SDL's video and the window, before the handlers) is long enough to be seen every time.
TEST(WaysOut, TheWindowBlocksStopSignalsUntilItsHandlersAreThere) {
  std::string why;
  if (SkipHost(Host::Window, &why)) GTEST_SKIP() << why;
  Launched demo(Plan(Host::Window));
  ASSERT_TRUE(demo.Started());
  bool blocked_first = false;
  const auto give_up = SteadyClock::now() + kStart;
  for (Launched::TermState s; !(s = demo.SigtermState()).caught && !s.gone && SteadyClock::now() < give_up;) {
    blocked_first |= s.blocked;
  }
  EXPECT_TRUE(blocked_first);
  const Launched::TermState handled = demo.SigtermState();
  EXPECT_TRUE(handled.caught && !handled.blocked) << "handled and no more blocked";
}

// SIGTERM 0 to 20 ms after the program was started (exec'd): it ends through the exit
// handler with 255, or, sent while the system still loaded the program (before main
// blocked it: /proc shows it neither blocked nor handled), by the signal itself, as any
// program would.
TEST(WaysOut, StopSignalInTheFirstMilliseconds) {
  constexpr int kDelaysMs[] = {0, 1, 2, 5, 10, 20};
  constexpr int kRuns = 10;
  for (Host host : kHosts) {
    std::string why;
    if (SkipHost(host, &why)) {
      std::printf("%s host skipped: %s\n", HostName(host), why.c_str());
      continue;
    }
    std::atomic<long> worst_ms{0};
    std::atomic<int> before_main{0};
    const int count = static_cast<int>(std::size(kDelaysMs)) * kRuns;
    const std::string failures = RunInParallel(count, 6, [&](int i) {
      const int delay = kDelaysMs[i % std::size(kDelaysMs)];
      const std::string name =
          std::string(HostName(host)) + ", SIGTERM " + std::to_string(delay) + " ms after the start: ";
      Launched demo(Plan(host));
      if (!demo.Started()) return name + "not started";
      std::this_thread::sleep_for(milliseconds(delay));
      const Launched::TermState state = demo.SigtermState();
      const auto sent = SteadyClock::now();
      kill(demo.pid(), SIGTERM);
      Launched::End end;
      if (!demo.Wait(kEnd, end)) return name + "still runs";
      const long ms = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - sent).count();
      for (long w = worst_ms.load(); ms > w && !worst_ms.compare_exchange_weak(w, ms);) {
      }
      const bool in_main = state.blocked || state.caught;
      if (!in_main && !end.exited && end.signal == SIGTERM) {
        ++before_main;
        return std::string();
      }
      if (!end.exited || end.code != kExitBreak) return name + Describe(end);
      if (host == Host::Terminal && !demo.TerminalAsBefore()) return name + "terminal settings not restored";
      return std::string();
    });
    EXPECT_EQ(failures, "") << HostName(host);
    std::printf("%s host: %d runs, %d of them signalled before main; worst time from the signal to the end: %ld ms\n",
                HostName(host), count, before_main.load(), worst_ms.load());
  }
}

}  // namespace
}  // namespace qdv::test
