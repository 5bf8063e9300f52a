// The terminal host: the machine's screen drawn in the terminal itself (alternate screen,
// truecolor cells, see term_screen.h), keys from raw mode (see term_keys.h), at about 30
// frames a second and only where cells changed.
//
// The terminal is restored (termios, colours, cursor, line wrap, the normal screen) on
// every way out: the program's end, a stop signal, an exception escaping the program
// thread, std::terminate, exit, and the fatal signals (which are then raised again).
// A "dumb" terminal (TERM unset or dumb) gets the stream host instead.
// After restoring, the final text screen of the machine is printed, as a DOS prompt
// would show it, followed by any crash message.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "hosts/cp437.h"
#include "hosts/host.h"
#include "hosts/stop_signals.h"
#include "runner/program_runner.h"
#include "hosts/term_keys.h"
#include "hosts/term_screen.h"
#include "machine/machine.h"

namespace qdv {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kFrameInterval = std::chrono::milliseconds(33);
constexpr auto kEscTimeout = std::chrono::milliseconds(30);
constexpr auto kIdleLook = std::chrono::milliseconds(10);

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?2026l\x1b[?25h\x1b[?7h\x1b[?1049l";

struct termios saved_termios;
std::atomic<bool> terminal_raw{false};
std::atomic<bool> resized{false};

void WriteAll(const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = write(STDOUT_FILENO, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
}

// Async-signal-safe: only write() and tcsetattr().
void RestoreTerminal() {
  if (!terminal_raw.exchange(false)) return;
  WriteAll(kLeaveScreen, sizeof kLeaveScreen - 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
}

extern "C" void OnTerminalFatalSignal(int sig) {
  RestoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

extern "C" void OnTerminalResize(int) { resized.store(true); }

extern "C" void RestoreTerminalAtExit() { RestoreTerminal(); }

std::terminate_handler previous_terminate = nullptr;

void OnTerminate() {
  RestoreTerminal();
  if (previous_terminate) previous_terminate();
  std::abort();
}

bool EnterRawMode() {
  if (tcgetattr(STDIN_FILENO, &saved_termios) != 0) return false;
  struct termios raw = saved_termios;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  static bool hooks_installed = false;
  if (!hooks_installed) {
    hooks_installed = true;
    std::atexit(RestoreTerminalAtExit);
    previous_terminate = std::set_terminate(OnTerminate);
    struct sigaction fatal {};
    fatal.sa_handler = OnTerminalFatalSignal;
    sigemptyset(&fatal.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) sigaction(sig, &fatal, nullptr);
    struct sigaction winch {};
    winch.sa_handler = OnTerminalResize;
    sigemptyset(&winch.sa_mask);
    winch.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &winch, nullptr);
    signal(SIGPIPE, SIG_IGN);
  }
  terminal_raw.store(true);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    terminal_raw.store(false);
    return false;
  }
  WriteAll(kEnterScreen, sizeof kEnterScreen - 1);
  return true;
}

void TerminalSize(int& cols, int& rows) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  } else {
    cols = 80;
    rows = 25;
  }
}

// The text screen the program left, up to its last non-blank row, as the DOS prompt
// would show it after the program.
std::string FinalTextScreen(const VideoSnapshot& frame) {
  if (frame.mode != VideoMode::Text80x25) return {};
  std::string out;
  int last = -1;
  std::vector<std::string> lines(Video::kTextRows);
  for (int r = 0; r < Video::kTextRows; ++r) {
    int end = 0;
    for (int c = 0; c < Video::kTextCols; ++c) {
      const uint8_t ch = static_cast<uint8_t>(frame.text[r * Video::kTextCols + c]);
      if (ch != ' ' && ch != 0) end = c + 1;
    }
    for (int c = 0; c < end; ++c) lines[r] += Cp437ToUtf8(static_cast<uint8_t>(frame.text[r * Video::kTextCols + c]));
    if (end > 0) last = r;
  }
  for (int r = 0; r <= last; ++r) out += lines[r] + "\n";
  return out;
}

void PushKeys(Keyboard& keyboard, const std::vector<TermKey>& keys) {
  for (const TermKey& k : keys) {
    if (k.is_break) {
      keyboard.PushBreak();
    } else {
      keyboard.Push(k.word);
    }
  }
}

}  // namespace

int RunTerminalHost(const HostSettings& settings) {
  // A terminal that cannot place its cursor ("dumb") gets the plain stream.
  const char* term = std::getenv("TERM");
  const bool dumb = term == nullptr || *term == '\0' || std::string(term) == "dumb";
  if (dumb || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !EnterRawMode()) return RunStreamHost(settings);
  InstallStopSignals(BlockedCalls::Restart);

  const SessionConfig session = SessionFor(settings, ProgramRunner::RealTimeSession());
  auto runner = std::make_unique<ProgramRunner>(nullptr, session);
  runner->machine().pacer().SetSpeedPercent(settings.speed_percent);
  Machine& machine = runner->machine();
  Keyboard& keyboard = machine.keyboard();
  runner->Start();

  auto frame = std::make_unique<VideoSnapshot>();
  TermKeyDecoder decoder;
  std::vector<TermKey> keys;
  TermGrid shown, next;
  int cols = 80, rows = 25;
  TerminalSize(cols, rows);
  uint64_t shown_seq = 0;
  bool redraw = true;
  SteadyClock::time_point last_draw{};
  SteadyClock::time_point last_byte = SteadyClock::now();

  while (!runner->Finished()) {
    // Sleep until the next frame may be drawn; when it may be drawn already, look for a
    // new one every 10 ms.
    const auto now = SteadyClock::now();
    SteadyClock::duration wait = kFrameInterval - (now - last_draw);
    if (wait <= SteadyClock::duration::zero()) wait = kIdleLook;
    if (decoder.Pending()) wait = std::min<SteadyClock::duration>(wait, kEscTimeout - (now - last_byte));
    int timeout_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count());
    if (timeout_ms < 1) timeout_ms = 1;
    struct pollfd pfd {STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&pfd, 1, timeout_ms);
    if (ready > 0 && (pfd.revents & POLLIN)) {
      uint8_t buf[256];
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        keys.clear();
        decoder.Feed(buf, static_cast<size_t>(n), keys);
        PushKeys(keyboard, keys);
        last_byte = SteadyClock::now();
      } else if (n == 0) {
        runner->RequestStop();  // the terminal went away
      }
    } else if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      runner->RequestStop();
    }
    if (decoder.Pending() && SteadyClock::now() - last_byte >= kEscTimeout) {
      keys.clear();
      decoder.Timeout(keys);
      PushKeys(keyboard, keys);
    }
    if (TakeStopSignal()) runner->RequestStop();
    if (runner->StopOverdue()) {
      RestoreTerminal();
      std::fputs("qdvdemo: the program did not stop; ended.\n", stderr);
      ProgramRunner::Abandon();
    }
    if (resized.exchange(false)) {
      TerminalSize(cols, rows);
      shown = TermGrid{};
      redraw = true;
    }
    if (SteadyClock::now() - last_draw < kFrameInterval) continue;
    const uint64_t seq = machine.video().PublishedSeq();
    if (seq == shown_seq && !redraw) continue;
    shown_seq = machine.video().CopySnapshot(*frame);
    ComposeGrid(*frame, cols, rows, next);
    redraw = false;
    // A frame that looks the same is not drawn and does not hold back the next one.
    if (next.cells == shown.cells && next.cols == shown.cols && next.cursor_row == shown.cursor_row &&
        next.cursor_col == shown.cursor_col) {
      continue;
    }
    const std::string out = DiffGrids(shown, next);
    WriteAll(out.data(), out.size());
    std::swap(shown, next);
    redraw = false;
    last_draw = SteadyClock::now();
  }

  const int code = runner->Join();
  machine.video().CopySnapshot(*frame);
  RestoreTerminal();
  const std::string final_screen = FinalTextScreen(*frame);
  WriteAll(final_screen.data(), final_screen.size());
  const std::string crash = runner->CrashMessage();
  if (!crash.empty()) std::fprintf(stderr, "qdvdemo: internal error: %s\n", crash.c_str());
  return code;
}

}  // namespace qdv
