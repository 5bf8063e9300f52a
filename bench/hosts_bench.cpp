// What a person notices of the interactive hosts: processor time while the program waits
// for a key, frames per second during an animation, the time from a key to the frame that
// shows its effect, and the time from start to the first text frame.
//
// The in-process figures run the real program on the window and terminal hosts' program
// thread (real time, paced) with a host loop that takes every new frame, as the hosts do.
// The terminal figures run the built program on a pseudo-terminal, as a person would; the
// window's are in window_bench.cpp.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bin_dir_main.h"
#include "machine/machine.h"
#include "process_cpu.h"
#include "program_loop.h"
#include "runner/program_runner.h"

namespace qdv {
namespace {

using SteadyClock = std::chrono::steady_clock;

double Seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Ends a runner's program (Esc at its key wait) and waits for it.
void Finish(ProgramRunner& runner) {
  runner.machine().keyboard().Push(0x011B);
  for (int i = 0; i < 400 && !runner.Finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!runner.Finished()) runner.RequestStop();
  runner.Join();
}

bool ShowsBanner(const VideoSnapshot& frame) {
  std::string row;
  for (int c = 0; c < Video::kTextCols; ++c) row.push_back(static_cast<char>(frame.text[c] & 0xFF));
  return row.find("VGA QDV Demo Program") != std::string::npos;
}

// Processor time of the whole process over five seconds at the first screen's key wait.
void BM_IdleKeyWaitCpu(benchmark::State& state) {
  auto frame = std::make_unique<VideoSnapshot>();
  for (auto _ : state) {
    ProgramRunner runner;
    StartAtFirstScreen(runner);
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = SteadyClock::now();
    HostLoop(runner.machine(), *frame, std::chrono::seconds(5));
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double wall = Seconds(SteadyClock::now() - t0);
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    Finish(runner);
  }
}
BENCHMARK(BM_IdleKeyWaitCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// New frames per second on the FillEllipse screen (the third).
void BM_AnimationFramesPerSecond(benchmark::State& state) {
  auto frame = std::make_unique<VideoSnapshot>();
  for (auto _ : state) {
    ProgramRunner runner;
    Keyboard& keyboard = runner.machine().keyboard();
    StartAtFirstScreen(runner);
    keyboard.Push(0x3920);
    WaitQuiet(runner.machine(), std::chrono::milliseconds(300));
    keyboard.Push(0x3920);
    HostLoop(runner.machine(), *frame, std::chrono::milliseconds(300));
    const auto t0 = SteadyClock::now();
    const int frames = HostLoop(runner.machine(), *frame, std::chrono::seconds(3));
    const double wall = Seconds(SteadyClock::now() - t0);
    state.SetIterationTime(wall);
    state.counters["frames_per_second"] = frames / wall;
    Finish(runner);
  }
}
BENCHMARK(BM_AnimationFramesPerSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// From a key pushed (as the host pushes it) to the first frame published after it: the
// mode key at the text prompt, then Space at the first screen's key wait.
void BM_KeyToFrameLatency(benchmark::State& state) {
  double worst = 0, total = 0;
  int samples = 0;
  for (auto _ : state) {
    ProgramRunner runner;
    Machine& machine = runner.machine();
    runner.Start();
    double sum = 0;
    for (uint16_t key : {uint16_t{0x0B30}, uint16_t{0x3920}}) {
      WaitQuiet(machine, std::chrono::milliseconds(300));
      const uint64_t seq = machine.video().PublishedSeq();
      const auto t0 = SteadyClock::now();
      machine.keyboard().Push(key);
      while (machine.video().PublishedSeq() == seq) std::this_thread::yield();
      const double latency = Seconds(SteadyClock::now() - t0);
      sum += latency;
      worst = std::max(worst, latency);
      total += latency;
      ++samples;
    }
    state.SetIterationTime(sum);
    Finish(runner);
  }
  state.counters["mean_ms"] = 1000 * total / samples;
  state.counters["worst_ms"] = 1000 * worst;
}
BENCHMARK(BM_KeyToFrameLatency)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// From creating the machine to the first frame that shows the banner.
void BM_StartToFirstTextFrame(benchmark::State& state) {
  auto frame = std::make_unique<VideoSnapshot>();
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    ProgramRunner runner;
    runner.Start();
    for (;;) {
      if (runner.machine().video().PublishedSeq() > 0) {
        runner.machine().video().CopySnapshot(*frame);
        if (ShowsBanner(*frame)) break;
      }
      std::this_thread::yield();
    }
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
    runner.machine().keyboard().Push(0x0332);  // "2": quit
    runner.Join();
  }
}
BENCHMARK(BM_StartToFirstTextFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The built program on a pseudo-terminal (the terminal host) ---------------------------

struct PtyDemo {
  pid_t pid = -1;
  int master = -1;
  std::string output;

  // The program on a terminal of cols x rows, with QDVDEMO_GRAPHICS=`graphics` when given.
  bool Start(int cols = 160, int rows = 50, const char* graphics = nullptr) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_xpixel = static_cast<unsigned short>(cols * 8);  // cells of 8 x 16 pixels
    ws.ws_ypixel = static_cast<unsigned short>(rows * 16);
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return false;
    if (pid == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      if (graphics) setenv("QDVDEMO_GRAPHICS", graphics, 1);
      execl("./qdvdemo", "qdvdemo", static_cast<char*>(nullptr));
      _exit(127);
    }
    return true;
  }
  // Reads what the program wrote until `text` appears or `timeout` passes.
  bool ReadUntil(const std::string& text, SteadyClock::duration timeout) {
    const auto end = SteadyClock::now() + timeout;
    while (SteadyClock::now() < end) {
      if (output.find(text) != std::string::npos) return true;
      Drain(5);
    }
    return output.find(text) != std::string::npos;
  }
  void Drain(int ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(master, &set);
    timeval tv{0, ms * 1000};
    if (select(master + 1, &set, nullptr, nullptr, &tv) > 0) {
      char buf[65536];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) output.append(buf, static_cast<size_t>(n));
    }
  }
  void Type(const char* bytes) { (void)!write(master, bytes, std::strlen(bytes)); }
  // Processor seconds the program has used (user + system).
  double CpuSeconds() const { return CpuSecondsOf(pid); }
  void Stop() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      pid = -1;
    }
    if (master >= 0) close(master);
    master = -1;
  }
  ~PtyDemo() { Stop(); }
};

void BM_TerminalStartToBanner(benchmark::State& state) {
  for (auto _ : state) {
    PtyDemo demo;
    const auto t0 = SteadyClock::now();
    if (!demo.Start() || !demo.ReadUntil("VGA QDV Demo Program", std::chrono::seconds(10))) {
      state.SkipWithError("the program did not show its banner");
      return;
    }
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
    demo.Type("2");
    demo.ReadUntil("\x1b[?1049l", std::chrono::seconds(5));
  }
}
BENCHMARK(BM_TerminalStartToBanner)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TerminalIdleKeyWaitCpu(benchmark::State& state) {
  for (auto _ : state) {
    PtyDemo demo;
    if (!demo.Start() || !demo.ReadUntil("Select graphics mode:", std::chrono::seconds(10))) {
      state.SkipWithError("the program did not show its prompt");
      return;
    }
    demo.Type("0");
    const auto settle = SteadyClock::now() + std::chrono::milliseconds(1500);
    while (SteadyClock::now() < settle) demo.Drain(5);
    const double cpu0 = demo.CpuSeconds();
    const auto t0 = SteadyClock::now();
    while (SteadyClock::now() - t0 < std::chrono::seconds(5)) demo.Drain(20);
    const double wall = Seconds(SteadyClock::now() - t0);
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_core"] = 100.0 * (demo.CpuSeconds() - cpu0) / wall;
    demo.Type("\x1b");
  }
}
BENCHMARK(BM_TerminalIdleKeyWaitCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// From the mode key typed to the first graphics cells written to the terminal.
void BM_TerminalKeyToFrame(benchmark::State& state) {
  for (auto _ : state) {
    PtyDemo demo;
    if (!demo.Start() || !demo.ReadUntil("Select graphics mode:", std::chrono::seconds(10))) {
      state.SkipWithError("the program did not show its prompt");
      return;
    }
    // A person types some time after the prompt shows.
    const auto settle = SteadyClock::now() + std::chrono::milliseconds(200);
    while (SteadyClock::now() < settle) demo.Drain(5);
    const size_t before = demo.output.size();
    const auto t0 = SteadyClock::now();
    demo.Type("0");
    while (demo.output.find("\xE2\x96", before) == std::string::npos &&
           SteadyClock::now() - t0 < std::chrono::seconds(5)) {
      demo.Drain(1);
    }
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
    demo.Type("\x1b");
  }
}
BENCHMARK(BM_TerminalKeyToFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The terminal's methods, by benchmark argument.
constexpr const char* kGraphicsMethods[] = {"kitty", "sixel", "quadrants", "halfblocks"};

// What marks the start of a frame of a method in the output.
const char* FrameMark(int method) { return method == 0 ? "\x1b_Ga=T" : method == 1 ? "\x1bP" : "\x1b[?2026h"; }

size_t Count(const std::string& s, const std::string& what, size_t from = 0) {
  size_t n = 0;
  for (size_t at = s.find(what, from); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Into graphics, then Space `spaces` times at the screens' key waits.
bool GoToScreen(PtyDemo& demo, int spaces) {
  if (!demo.ReadUntil("Select graphics mode:", std::chrono::seconds(10))) return false;
  demo.Type("0");
  for (int i = 0; i < spaces; ++i) {
    const auto settle = SteadyClock::now() + std::chrono::milliseconds(400);
    while (SteadyClock::now() < settle) demo.Drain(5);
    demo.Type(" ");
  }
  const auto settle = SteadyClock::now() + std::chrono::milliseconds(500);
  while (SteadyClock::now() < settle) demo.Drain(5);
  return true;
}

// Starts the program on a cols x rows terminal with a method and goes to a screen; false
// (the benchmark skipped) when it does not get there.
bool StartAtScreen(PtyDemo& demo, benchmark::State& state, int cols, int rows, int method, int spaces) {
  if (demo.Start(cols, rows, kGraphicsMethods[method]) && GoToScreen(demo, spaces)) return true;
  state.SkipWithError("the program did not reach the screen");
  return false;
}

// Bytes written to a terminal that reads at once, per second, on an animated screen:
// args method (kGraphicsMethods), screen (2: FillEllipse, 6: SetRGBPalette's cycling),
// columns, rows.
void BM_TerminalBytesPerSecond(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  for (auto _ : state) {
    PtyDemo demo;
    if (!StartAtScreen(demo, state, static_cast<int>(state.range(2)), static_cast<int>(state.range(3)), method,
                       static_cast<int>(state.range(1)))) {
      return;
    }
    const size_t before = demo.output.size();
    const auto t0 = SteadyClock::now();
    while (SteadyClock::now() - t0 < std::chrono::seconds(3)) demo.Drain(5);
    const double wall = Seconds(SteadyClock::now() - t0);
    state.SetIterationTime(wall);
    state.counters["bytes_per_second"] = static_cast<double>(demo.output.size() - before) / wall;
    state.counters["frames_per_second"] = static_cast<double>(Count(demo.output, FrameMark(method), before)) / wall;
    demo.Type("\x1b");
  }
  state.SetLabel(kGraphicsMethods[method]);
}
BENCHMARK(BM_TerminalBytesPerSecond)
    ->ArgsProduct({{0, 1, 2, 3}, {2, 6}, {200}, {60}})
    ->ArgsProduct({{0, 1, 2, 3}, {2, 6}, {80}, {24}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// From Space typed at the status report to the first frame of the next screen written, per
// method, at 200 x 60.
void BM_TerminalKeyToFrameByMethod(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  for (auto _ : state) {
    PtyDemo demo;
    if (!StartAtScreen(demo, state, 200, 60, method, 0)) return;
    const size_t before = demo.output.size();
    const auto t0 = SteadyClock::now();
    demo.Type(" ");
    while (demo.output.find(FrameMark(method), before) == std::string::npos &&
           SteadyClock::now() - t0 < std::chrono::seconds(5)) {
      demo.Drain(1);
    }
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
    demo.Type("\x1b");
  }
  state.SetLabel(kGraphicsMethods[method]);
}
BENCHMARK(BM_TerminalKeyToFrameByMethod)
    ->DenseRange(0, 3)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The program's peak memory on a 3000 x 3000 terminal, per method, after three seconds of
// the FillEllipse screen.
void BM_TerminalPeakMemoryHuge(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  for (auto _ : state) {
    PtyDemo demo;
    if (!StartAtScreen(demo, state, 3000, 3000, method, 2)) return;
    const auto t0 = SteadyClock::now();
    while (SteadyClock::now() - t0 < std::chrono::seconds(3)) demo.Drain(5);
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
    std::ifstream status("/proc/" + std::to_string(demo.pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) state.counters["peak_MB"] = std::stod(line.substr(6)) / 1024.0;
    }
    demo.Type("\x1b");
  }
  state.SetLabel(kGraphicsMethods[method]);
}
BENCHMARK(BM_TerminalPeakMemoryHuge)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qdv

int main(int argc, char** argv) { return RunBenchmarksInBinDir(argc, argv); }
