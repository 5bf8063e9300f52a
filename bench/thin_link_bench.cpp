// The terminal host over a slow link: the built program on a pseudo-terminal whose other
// side takes 20 kB a second, as a terminal at the end of a thin ssh connection shows it.
// The fake terminal answers the start-up queries (device attributes, sixel or kitty as the
// method asks) and each status request once, when it has shown the bytes before it.
//
// Three links (argument "link"): 0 reads the pseudo-terminal at the rate itself (the
// program feels the back-pressure); 1 reads it at once into an unbounded buffer that is
// shown at the rate (a pipe that buffers, like ssh's windows); 2 reads and shows at once
// (a local terminal, for comparison). THIN_LINK_PROGRAM names another program to run
// instead of the built qdvdemo (an older build, to compare).
//
// Figures, per method (0 quadrants, 1 sixel, 2 kitty) and link:
//   BM_SlowLinkKeyToEffect: the mode key typed at the prompt to the end of the first
//     frame of the status report shown (its white text in sight); the counter whole_page_s
//     is the time until the last byte before the link stays quiet for a second (the whole
//     page shown as it finally looks);
//   BM_SlowLinkEscToPrompt: Esc typed on an animated screen (FillEllipse) to the program
//     ended with all it wrote shown (the shell's prompt would show then).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libdeflate.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bin_dir_main.h"

namespace qdv {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr double kBytesPerSecond = 20000;
constexpr double kBurst = 1000;  // the most shown at once after a pause (50 ms of the rate)
constexpr const char* kMethods[] = {"quadrants", "sixel", "kitty"};
constexpr int kSixel = 1, kKitty = 2;
constexpr const char* kLinks[] = {", pty", ", buffered", ", fast"};

double Seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

class SlowTerminal {
 public:
  SlowTerminal(int method, int link) : method_(method), buffered_(link != 0), fast_(link == 2) {}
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
      unsetenv("TMUX");
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      const char* program = std::getenv("THIN_LINK_PROGRAM");
      execl(program ? program : "./qdvdemo", "qdvdemo", "--host", "terminal", static_cast<char*>(nullptr));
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
  // Runs the link until nothing more has been shown for `quiet`; the time the last byte
  // was shown.
  SteadyClock::time_point ShowUntilQuiet(SteadyClock::duration quiet, SteadyClock::duration timeout) {
    const auto end = SteadyClock::now() + timeout;
    auto last = SteadyClock::now();
    size_t seen = shown_.size();
    while (SteadyClock::now() < end && SteadyClock::now() - last < quiet && Step()) {
      if (shown_.size() != seen) {
        seen = shown_.size();
        last = SteadyClock::now();
      }
    }
    return last;
  }
  size_t Shown() const { return shown_.size(); }
  size_t Find(const std::string& text, size_t from) const { return shown_.find(text, from); }
  const std::string& ShownBytes() const { return shown_; }

 private:
  // One turn of the link: bytes from the program (all there are when buffered, else
  // only what the rate allows), shown at the rate, queries answered as shown. False once
  // the program has ended and its side is drained.
  bool Step() {
    const auto now = SteadyClock::now();
    credit_ = fast_ ? 1e12 : std::min(kBurst, credit_ + Seconds(now - last_) * kBytesPerSecond);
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
      shown_.append(pending_, 0, show);
      pending_.erase(0, show);
      credit_ -= static_cast<double>(show);
      Answer();
    }
    if (!open && pending_.empty()) return false;
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, 2);
    return true;
  }
  // Replies to each query once, as it is shown in full.
  void Answer() {
    static const std::string kQueries[] = {"\x1b[5n", "\x1b[c", "\x1b[?1;1;0S", "\x1b_Gi=31,"};
    for (;;) {
      size_t at = std::string::npos, which = 0;
      for (size_t q = 0; q < std::size(kQueries); ++q) {
        const size_t found = shown_.find(kQueries[q], scanned_);
        if (found < at) at = found, which = q;
      }
      if (at == std::string::npos) break;
      scanned_ = at + kQueries[which].size();
      if (which == 0) Type("\x1b[0n");
      if (which == 1) Type(method_ == kSixel ? "\x1b[?62;4;22c" : "\x1b[?62;22c");
      if (which == 2) Type("\x1b[?1;0;256S");
      if (which == 3 && method_ == kKitty) Type("\x1b_Gi=31;OK\x1b\\");
    }
    // A query may be cut by the end of what is shown so far.
    scanned_ = std::max(scanned_, shown_.size() > 12 ? shown_.size() - 12 : 0);
  }

  int method_;
  bool buffered_, fast_;
  pid_t pid_ = -1;
  int master_ = -1;
  SteadyClock::time_point last_;
  double credit_ = 0;  // bytes the link may show now
  std::string pending_, shown_;
  size_t scanned_ = 0;  // queries before this are answered
};

// Decodes base64 (the kitty pictures' payload).
std::string FromBase64(const std::string& in) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : in) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* d = c ? std::strchr(digits, c) : nullptr;
    if (d == nullptr) continue;
    acc = acc << 6 | static_cast<uint32_t>(d - digits);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// True when a kitty picture shown after `from` holds a white pixel.
bool KittyWhite(const std::string& shown, size_t from) {
  for (size_t at = shown.find("\x1b_Ga=T", from); at != std::string::npos; at = shown.find("\x1b_Ga=T", at + 1)) {
    std::string payload;
    bool complete = false;
    for (size_t chunk = at; chunk != std::string::npos && !complete;) {
      const size_t semi = shown.find(';', chunk), end = shown.find("\x1b\\", chunk);
      if (semi == std::string::npos || end == std::string::npos) return false;
      complete = shown.find("m=0", chunk) < semi;
      payload += shown.substr(semi + 1, end - semi - 1);
      chunk = complete ? std::string::npos : end + 2;
    }
    const std::string packed = FromBase64(payload);
    std::vector<uint8_t> rgb(8 << 20);
    size_t size = 0;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    const libdeflate_result result =
        libdeflate_zlib_decompress(inflater, packed.data(), packed.size(), rgb.data(), rgb.size(), &size);
    libdeflate_free_decompressor(inflater);
    if (result != LIBDEFLATE_SUCCESS) continue;
    for (size_t i = 0; i + 2 < size; i += 3) {
      if (rgb[i] == 255 && rgb[i + 1] == 255 && rgb[i + 2] == 255) return true;
    }
  }
  return false;
}

// True when the status report's white text has been shown after `from`, as a white
// register of a sixel picture, a block element (U+2580-U+25BF), or white pixels of a kitty picture;
// `end` is then where that frame ends (its status request).
bool ReportShown(const SlowTerminal& term, int method, size_t from, size_t* end) {
  const std::string& shown = term.ShownBytes();
  size_t mark;
  if (method == kKitty) {
    if (!KittyWhite(shown, from)) return false;
    mark = shown.rfind("\x1b_Ga=T");
  } else {
    mark = shown.find(method == kSixel ? ";2;100;100;100" : "\xE2\x96", from);
  }
  if (mark == std::string::npos) return false;
  *end = shown.find("\x1b[5n", mark);
  return *end != std::string::npos;
}

void BM_SlowLinkKeyToEffect(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  double whole = 0;
  for (auto _ : state) {
    SlowTerminal term(method, static_cast<int>(state.range(1)));
    if (!term.Start() || !term.ShowUntil("Select graphics mode:", 0, std::chrono::seconds(20))) {
      state.SkipWithError("no prompt");
      return;
    }
    term.ShowFor(std::chrono::milliseconds(500));
    const size_t from = term.Shown();
    const auto t0 = SteadyClock::now();
    term.Type("0");
    const auto deadline = SteadyClock::now() + std::chrono::seconds(30);
    size_t end = 0;
    while (!ReportShown(term, method, from, &end)) {
      if (SteadyClock::now() >= deadline) {
        state.SkipWithError("no picture");
        return;
      }
      term.ShowFor(std::chrono::milliseconds(5));
    }
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
    whole += Seconds(term.ShowUntilQuiet(std::chrono::seconds(1), std::chrono::seconds(30)) - t0);
    term.Type("\x1b");
    term.ShowToTheEnd(std::chrono::seconds(30));
  }
  state.counters["whole_page_s"] = benchmark::Counter(whole, benchmark::Counter::kAvgIterations);
  state.SetLabel(std::string(kMethods[method]) + kLinks[state.range(1)]);
}
BENCHMARK(BM_SlowLinkKeyToEffect)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SlowLinkEscToPrompt(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SlowTerminal term(method, static_cast<int>(state.range(1)));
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
  state.SetLabel(std::string(kMethods[method]) + kLinks[state.range(1)]);
}
BENCHMARK(BM_SlowLinkEscToPrompt)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qdv

int main(int argc, char** argv) { return RunBenchmarksInBinDir(argc, argv); }
