// Kitty: the kitty encoder at 1280 x 960 (160 x 49 cells of 8 x 20 pixels) over the
// FillEllipse screen's frames, in this process (frames per second of its processor time);
// then qdvdemo on a pseudo-terminal that answers as kitty does, on the same screen while it
// animates: the frames it sent per second and its share of a core.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "hosts/terminal/term_pictures.h"
#include "process_cpu.h"
#include "program_loop.h"
#include "programs_bench.h"

namespace qdv {
namespace {

using BenchClock = std::chrono::steady_clock;
constexpr int kCols = 160, kRows = 49, kCellW = 8, kCellH = 20;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Frames per second of the encoder's processor time over three seconds of the screen.
double EncoderFramesPerSecond() {
  ProgramRunner runner;
  StartAtFirstScreen(runner);
  Keyboard& keyboard = runner.machine().keyboard();
  keyboard.Push(0x3920);
  WaitQuiet(runner.machine(), std::chrono::milliseconds(300));
  keyboard.Push(0x3920);
  auto frame = std::make_unique<VideoSnapshot>();
  const PicturePlace place = PlacePicture(kCols, kRows, kCellW, kCellH, kMaxPictureWidth, kMaxPictureHeight);
  const auto end = BenchClock::now() + std::chrono::seconds(3);
  uint64_t seq = 0;
  int frames = 0;
  double cpu = 0;
  size_t bytes = 0;
  while (BenchClock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (runner.machine().video().PublishedSeq() == seq) continue;
    seq = runner.machine().video().CopySnapshot(*frame);
    const double c0 = ThreadCpuSeconds();
    bytes += EncodeKitty(*frame, place).size();
    cpu += ThreadCpuSeconds() - c0;
    ++frames;
  }
  runner.machine().keyboard().Push(0x011B);
  runner.RequestStop();
  runner.Join();
  return bytes > 0 && cpu > 0 ? frames / cpu : 0;
}

// The terminal side: reads everything, answers the start-up queries and each status
// request at once, counts the kitty frames.
struct KittyTerminal {
  pid_t pid = -1;
  int master = -1;
  std::string seen;
  size_t frames = 0;
  ~KittyTerminal() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
  bool Start() {
    winsize ws{};
    ws.ws_col = kCols, ws.ws_row = kRows, ws.ws_xpixel = kCols * kCellW, ws.ws_ypixel = kRows * kCellH;
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return false;
    if (pid == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("TERM", "xterm-kitty", 1);
      setenv("QDVDEMO_GRAPHICS", "kitty", 1);
      execl("./qdvdemo", "qdvdemo", "--host", "terminal", static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
  }
  void Type(const char* s) { (void)!write(master, s, std::strlen(s)); }
  // Runs for `d`, or until `text` shows (when given); true when it showed.
  bool Run(BenchClock::duration d, const char* text = nullptr) {
    const auto end = BenchClock::now() + d;
    while (BenchClock::now() < end) {
      if (text && seen.find(text) != std::string::npos) return true;
      pollfd p{master, POLLIN, 0};
      poll(&p, 1, 5);
      char buf[1 << 16];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) continue;
      const size_t from = seen.size() > 16 ? seen.size() - 16 : 0;
      seen.append(buf, static_cast<size_t>(n));
      for (size_t at = seen.find("\x1b", from); at != std::string::npos; at = seen.find("\x1b", at + 1)) {
        if (seen.compare(at, 4, "\x1b[5n") == 0) Type("\x1b[0n");
        if (seen.compare(at, 3, "\x1b[c") == 0) Type("\x1b[?62;22c");
        if (seen.compare(at, 8, "\x1b_Gi=31,") == 0) Type("\x1b_Gi=31;OK\x1b\\");
        if (seen.compare(at, 6, "\x1b_Ga=T") == 0) ++frames;
      }
      if (seen.size() > (1u << 20)) seen.erase(0, seen.size() - 64);  // keep the tail only
    }
    return false;
  }
};

}  // namespace

Figure KittyAnimation() {
  Figure f;
  const double encoder = EncoderFramesPerSecond();
  KittyTerminal term;
  if (!term.Start() || !term.Run(std::chrono::seconds(20), "Select graphics mode:"))
    return Figure::Failed("no prompt on the terminal");
  term.Type("0");
  term.Run(std::chrono::milliseconds(1500));
  term.Type(" ");
  term.Run(std::chrono::milliseconds(600));
  term.Type(" ");
  term.Run(std::chrono::milliseconds(600));
  const size_t frames0 = term.frames;
  const double cpu0 = CpuSecondsOf(term.pid);
  const auto t0 = BenchClock::now();
  term.Run(std::chrono::seconds(4));
  const double wall = std::chrono::duration<double>(BenchClock::now() - t0).count();
  f.values = {{"encoder_fps", encoder},
              {"terminal_fps", static_cast<double>(term.frames - frames0) / wall},
              {"cpu_percent", 100 * (CpuSecondsOf(term.pid) - cpu0) / wall}};
  return f;
}

}  // namespace qdv
