// The terminal host over a slow link: the built program on a pseudo-terminal whose other
// side takes 20 kB a second, as a terminal at the end of a thin ssh connection shows it.
// The fake terminal answers the start-up queries (device attributes, sixel when the
// method is sixel) and each status request once it has shown the bytes before it.
//
// Two links (argument "link"): 0 reads the pseudo-terminal at the rate itself (the
// program feels the back-pressure); 1 reads it at once into an unbounded buffer that is
// shown at the rate (a pipe that buffers, like ssh's windows).
//
// Figures, per method (0 quadrants, 1 sixel) and link:
//   BM_SlowLinkKeyToEffect: the mode key typed at the prompt to the end of the first
//     frame of the status report shown;
//   BM_SlowLinkEscToPrompt: Esc typed on an animated screen (FillEllipse) to the program
//     ended with all it wrote shown (the shell's prompt would show then).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "bin_dir_main.h"

namespace qdv {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr double kBytesPerSecond = 20000;
constexpr double kBurst = 1000;  // the most shown at once after a pause (50 ms of the rate)
constexpr const char* kMethods[] = {"quadrants", "sixel"};

double Seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

class SlowTerminal {
 public:
  SlowTerminal(int method, bool buffered) : method_(method), buffered_(buffered) {}
  ~SlowTerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Start() {
    struct winsize ws {};
    ws.ws_col = 100;
    ws.ws_row = 30;
    ws.ws_xpixel = 100 * 8;
    ws.ws_ypixel = 30 * 16;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("QDVDEMO_GRAPHICS");
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      execl("./qdvdemo", "qdvdemo", "--host", "terminal", static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    last_ = SteadyClock::now();
    return true;
  }
  void Type(const char* bytes) { (void)!write(master_, bytes, std::strlen(bytes)); }
  // Runs the link until `text` has been shown (after `from`), or the time passes.
  bool ShowUntil(const std::string& text, size_t from, SteadyClock::duration timeout) {
    const auto end = SteadyClock::now() + timeout;
    while (shown_.find(text, from) == std::string::npos) {
      if (SteadyClock::now() >= end || !Step()) return false;
    }
    return true;
  }
  // Runs the link until the program has ended and everything it wrote has been shown.
  bool ShowToTheEnd(SteadyClock::duration timeout) {
    const auto end = SteadyClock::now() + timeout;
    while (SteadyClock::now() < end) {
      if (!Step() && pending_.empty()) return true;
    }
    return false;
  }
  void ShowFor(SteadyClock::duration d) {
    const auto end = SteadyClock::now() + d;
    while (SteadyClock::now() < end && Step()) {
    }
  }
  size_t Shown() const { return shown_.size(); }
  size_t Find(const std::string& text, size_t from) const { return shown_.find(text, from); }

 private:
  // One turn of the link: bytes from the program (all there are when buffered, else
  // only what the rate allows), shown at the rate, queries answered as shown. False once
  // the program has ended and its side is drained.
  bool Step() {
    const auto now = SteadyClock::now();
    credit_ = std::min(kBurst, credit_ + Seconds(now - last_) * kBytesPerSecond);
    last_ = now;
    char buf[65536];
    const double room = credit_ - static_cast<double>(pending_.size());
    const size_t want = buffered_ ? sizeof buf : static_cast<size_t>(std::clamp(room, 0.0, double{sizeof buf}));
    bool open = true;
    if (want > 0) {
      const ssize_t n = read(master_, buf, want);
      if (n > 0) pending_.append(buf, static_cast<size_t>(n));
      if (n < 0 && errno != EAGAIN) open = false;  // EIO: the program has ended
    }
    const size_t show = std::min(pending_.size(), static_cast<size_t>(credit_));
    if (show > 0) {
      const size_t from = shown_.size() >= 16 ? shown_.size() - 16 : 0;
      shown_.append(pending_, 0, show);
      pending_.erase(0, show);
      credit_ -= static_cast<double>(show);
      Answer(from);
    }
    if (!open && pending_.empty()) return false;
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, 2);
    return true;
  }
  // Replies to the queries shown since `from`.
  void Answer(size_t from) {
    for (size_t at = shown_.find("\x1b[", from); at != std::string::npos; at = shown_.find("\x1b[", at + 1)) {
      if (shown_.compare(at, 4, "\x1b[5n") == 0) Type("\x1b[0n");
      if (shown_.compare(at, 3, "\x1b[c") == 0) Type(method_ == 1 ? "\x1b[?62;4;22c" : "\x1b[?62;22c");
    }
    for (size_t at = shown_.find("\x1b[?1;1;0S", from); at != std::string::npos;
         at = shown_.find("\x1b[?1;1;0S", at + 1))
      Type("\x1b[?1;0;256S");
  }

  int method_;
  bool buffered_;
  pid_t pid_ = -1;
  int master_ = -1;
  SteadyClock::time_point last_;
  double credit_ = 0;  // bytes the link may show now
  std::string pending_, shown_;
};

// What shows that a frame has the status report's white text (the first graphics frame
// is black): a white register of a sixel picture, an upper half block.
const char* PictureMark(int method) { return method == 1 ? ";2;100;100;100" : "\xE2\x96"; }

void BM_SlowLinkKeyToEffect(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SlowTerminal term(method, state.range(1) != 0);
    if (!term.Start() || !term.ShowUntil("Select graphics mode:", 0, std::chrono::seconds(20))) {
      state.SkipWithError("no prompt");
      return;
    }
    term.ShowFor(std::chrono::milliseconds(500));
    const size_t from = term.Shown();
    const auto t0 = SteadyClock::now();
    term.Type("0");
    // The end of the frame: its status request.
    if (!term.ShowUntil(PictureMark(method), from, std::chrono::seconds(30)) ||
        !term.ShowUntil("\x1b[5n", term.Find(PictureMark(method), from), std::chrono::seconds(30))) {
      state.SkipWithError("no picture");
      return;
    }
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
    term.Type("\x1b");
    term.ShowToTheEnd(std::chrono::seconds(30));
  }
  state.SetLabel(std::string(kMethods[method]) + (state.range(1) ? ", buffered" : ", pty"));
}
BENCHMARK(BM_SlowLinkKeyToEffect)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SlowLinkEscToPrompt(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SlowTerminal term(method, state.range(1) != 0);
    if (!term.Start() || !term.ShowUntil("Select graphics mode:", 0, std::chrono::seconds(20))) {
      state.SkipWithError("no prompt");
      return;
    }
    term.Type("0");
    // Two screens on (the status report, then the arcs), to FillEllipse's animation.
    for (int i = 0; i < 2; ++i) {
      term.ShowFor(std::chrono::seconds(3));
      term.Type(" ");
    }
    term.ShowFor(std::chrono::seconds(3));
    const auto t0 = SteadyClock::now();
    term.Type("\x1b");
    if (!term.ShowToTheEnd(std::chrono::seconds(60))) {
      state.SkipWithError("the program did not end");
      return;
    }
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
  }
  state.SetLabel(std::string(kMethods[method]) + (state.range(1) ? ", buffered" : ", pty"));
}
BENCHMARK(BM_SlowLinkEscToPrompt)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qdv

int main(int argc, char** argv) { return RunBenchmarksInBinDir(argc, argv); }
