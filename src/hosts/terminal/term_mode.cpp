// Raw mode, the full screen, and restoring both from any thread or signal handler.
#include "hosts/terminal/term_mode.h"

#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "hosts/common/ending_signals.h"
#include "hosts/common/start_up.h"
#include "hosts/common/stop_signals.h"
#include "hosts/terminal/term_output.h"

namespace qdv::term_mode {
namespace {

constexpr char kEnterScreen[] = "\x1b[22;0t\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
// Cleared before it is left: a terminal without an alternate screen (GNU screen's
// default) keeps the last frame otherwise.
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?2026l\x1b[H\x1b[2J\x1b[?25h\x1b[?7h\x1b[?1049l\x1b[23;0t";
constexpr int kRestoreTimeoutMs = 200;  // for a terminal that does not read, all writes together

int terminal_in = -1;
struct termios saved_termios;
struct termios raw_termios;
std::atomic<bool> terminal_raw{false};
char leave_extra[64];
std::atomic<size_t> leave_extra_size{0};

std::atomic<bool> suspend_request{false};
std::atomic<bool> continued{false};
std::atomic<bool> resized{false};

long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Writes what is left of the restore's time; async-signal-safe.
void WriteScreen(const char* s, size_t n, long deadline_ms) {
  const long left = deadline_ms - NowMs();
  if (left > 0) TermOutput::EmergencyWrite(s, n, static_cast<int>(left));
}

extern "C" void OnEndingSignal(int sig) {
  const int saved_errno = errno;
  Restore();
  EndByDefault(sig);
  errno = saved_errno;
}

extern "C" void OnSuspendSignal(int) { suspend_request.store(true); }
extern "C" void OnContinue(int) { continued.store(true); }
extern "C" void OnResize(int) { resized.store(true); }
extern "C" void RestoreAtExit() { Restore(); }

std::terminate_handler previous_terminate = nullptr;

void OnTerminate() {
  Restore();
  if (previous_terminate) previous_terminate();
  std::abort();
}

void Handle(int sig, void (*handler)(int), bool restart) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = restart ? SA_RESTART : 0;
  sigaction(sig, &action, nullptr);
}

bool SetRaw() {
  if (!Foreground()) return false;
  terminal_raw.store(true);
  if (tcsetattr(terminal_in, TCSANOW, &raw_termios) != 0) {
    terminal_raw.store(false);
    return false;
  }
  WriteScreen(kEnterScreen, sizeof kEnterScreen - 1, NowMs() + kRestoreTimeoutMs);
  return true;
}

}  // namespace

bool Enter(int in_fd) {
  if (tcgetattr(in_fd, &saved_termios) != 0) return false;
  terminal_in = in_fd;
  raw_termios = saved_termios;
  raw_termios.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw_termios.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_termios.c_cflag |= CS8;
  raw_termios.c_cc[VMIN] = 1;
  raw_termios.c_cc[VTIME] = 0;
  InstallSignalHandlers();
  if (!Foreground() && !StopUntilForeground()) return false;
  return SetRaw();
}

bool Reenter() { return terminal_in >= 0 && SetRaw(); }

void Restore() {
  if (!terminal_raw.exchange(false) || !Foreground()) return;  // in the background the shell has the terminal
  const long deadline = NowMs() + kRestoreTimeoutMs;
  const size_t extra = leave_extra_size.load();
  if (extra > 0) WriteScreen(leave_extra, extra, deadline);
  WriteScreen(kLeaveScreen, sizeof kLeaveScreen - 1, deadline);
  tcsetattr(terminal_in, TCSANOW, &saved_termios);
}

void SetLeaveExtra(std::string_view bytes) {
  const size_t n = bytes.size() < sizeof leave_extra ? bytes.size() : sizeof leave_extra - 1;
  leave_extra_size.store(0);
  std::memcpy(leave_extra, bytes.data(), n);
  leave_extra_size.store(n);
}

int SuspendChar() {
  if (terminal_in < 0) return -1;
  const cc_t c = saved_termios.c_cc[VSUSP];
  return c == _POSIX_VDISABLE ? -1 : c;
}

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreAtExit);
  previous_terminate = std::set_terminate(OnTerminate);
  IgnoreFailedWriteSignals();
  HandleEndingSignals(OnEndingSignal, false);
  Handle(SIGTSTP, OnSuspendSignal, true);
  // Not restarted: a call the terminal refuses in the background returns, the host looks.
  for (int sig : {SIGTTIN, SIGTTOU}) Handle(sig, OnSuspendSignal, false);
  Handle(SIGCONT, OnContinue, true);
  Handle(SIGWINCH, OnResize, true);
}

bool TakeSuspendRequest() { return suspend_request.exchange(false); }
bool TakeContinued() { return continued.exchange(false); }
bool TakeResized() { return resized.exchange(false); }

bool Foreground() { return terminal_in < 0 || TermOutput::Foreground(terminal_in); }

namespace {

// Stops the process group with `sig`'s default action; back when continued.
void StopWith(int sig) {
  Handle(sig, SIG_DFL, true);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  continued.store(false);
  kill(0, sig);
  // An orphaned process group (no shell to continue it) does not stop for these signals:
  // the process stops alone then, until a SIGCONT.
  if (!continued.load()) kill(getpid(), SIGSTOP);
  Handle(sig, OnSuspendSignal, sig == SIGTSTP);
}

}  // namespace

bool StopUntilForeground() {
  Restore();
  int sig = Foreground() ? SIGTSTP : SIGTTOU;
  while (!StopSignalPending()) {
    StopWith(sig);
    if (Foreground()) break;
    sig = SIGTTOU;
  }
  suspend_request.store(false);
  return !StopSignalPending();
}

void BlockHostSignals(sigset_t* before) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH}) sigaddset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, before);
}

}  // namespace qdv::term_mode
