// The built program in a window on a virtual X display (the window host), as a person at a
// machine without a GPU sees it: the time to the first frame, the processor share and peak
// memory at a key wait and while a screen animates, and the time from a key to the frame
// that shows it. Xvfb's own work is not counted. Each figure starts its own display.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bin_dir_main.h"
#include "process_cpu.h"
#include "virtual_display.h"

namespace qdv {
namespace {

// From starting the program to its window showing the banner (a lit pixel), as seen by
// polling the X server (each look takes some milliseconds of its own). Argument 1: with
// SDL's software renderer instead of the default (OpenGL, on a virtual display Mesa's).
void BM_WindowStartToFirstFrame(benchmark::State& state) {
  if (!HaveTool("Xvfb") || !HaveTool("xdotool") || !HaveTool("xwd")) {
    state.SkipWithError("Xvfb, xdotool or xwd is not installed");
    return;
  }
  for (auto _ : state) {
    VirtualDisplay display;
    if (display.name.empty()) {
      state.SkipWithError("Xvfb did not start");
      return;
    }
    const auto t0 = SteadyClock::now();
    const pid_t demo = Spawn({"./qdvdemo"}, display.name, state.range(0) == 1);
    while (!WindowShowsSomething(display.name) && SteadyClock::now() - t0 < std::chrono::seconds(10)) {
    }
    state.SetIterationTime(Seconds(SteadyClock::now() - t0));
    KillChild(demo);
  }
}
BENCHMARK(BM_WindowStartToFirstFrame)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Processor time of the window host over five seconds at the first screen's key wait
// (the X server's own work not counted).
void BM_WindowIdleKeyWaitCpu(benchmark::State& state) {
  if (!HaveTool("Xvfb") || !HaveTool("xdotool")) {
    state.SkipWithError("Xvfb or xdotool is not installed");
    return;
  }
  for (auto _ : state) {
    VirtualDisplay display;
    if (display.name.empty()) {
      state.SkipWithError("Xvfb did not start");
      return;
    }
    const pid_t demo = Spawn({"./qdvdemo"}, display.name);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string key = "DISPLAY=" + display.name + " xdotool search --name '^qdvdemo' windowfocus --sync key 0";
    (void)!std::system(key.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const double cpu0 = CpuSecondsOf(demo);
    const auto t0 = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double wall = Seconds(SteadyClock::now() - t0);
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_core"] = 100.0 * (CpuSecondsOf(demo) - cpu0) / wall;
    KillChild(demo);
  }
}
BENCHMARK(BM_WindowIdleKeyWaitCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The window's dump (xwd) as the X server has it; empty when there is none.
std::string WindowDump(const std::string& display) {
  const std::string command = "DISPLAY=" + display +
                              " sh -c 'w=$(xdotool search --onlyvisible --name \"^qdvdemo\" | tail -1); "
                              "[ -n \"$w\" ] && xwd -silent -id $w' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string dump;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) dump.append(buf, n);
  pclose(pipe);
  return dump;
}

void Keys(const std::string& display, const std::string& keys) {
  const std::string command =
      "DISPLAY=" + display + " xdotool search --name '^qdvdemo' windowfocus --sync key " + keys + " >/dev/null 2>&1";
  (void)!std::system(command.c_str());
}

// Processor share and peak memory over five seconds in mode 0, at the status report's key
// wait (first argument 0) or on the FillEllipse screen, which animates (1); without the
// study panel (second argument 0) or with it shown (1, Ctrl+F1 at the start: what the panel
// costs); on a 1280 x 1024 display, the default window 1067 x 800. The renderer is the
// program's own choice: without a GPU, the software path.
void BM_WindowCpuAndMemory(benchmark::State& state) {
  if (!HaveTool("Xvfb") || !HaveTool("xdotool")) {
    state.SkipWithError("Xvfb or xdotool is not installed");
    return;
  }
  for (auto _ : state) {
    VirtualDisplay display("1280x1024x24");
    if (display.name.empty()) {
      state.SkipWithError("Xvfb did not start");
      return;
    }
    const pid_t demo = Spawn({"./qdvdemo", "--mode", "0"}, display.name);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (state.range(1)) Keys(display.name, "ctrl+F1");
    for (int i = 0; i < 2 * state.range(0); ++i) {
      Keys(display.name, "space");
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const double cpu0 = CpuSecondsOf(demo);
    const auto t0 = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double wall = Seconds(SteadyClock::now() - t0);
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_core"] = 100.0 * (CpuSecondsOf(demo) - cpu0) / wall;
    state.counters["peak_MB"] = PeakMegabytesOf(demo);
    KillChild(demo);
  }
  state.SetLabel(std::string(state.range(0) ? "animating" : "key wait") + (state.range(1) ? ", study panel" : ""));
}
BENCHMARK(BM_WindowCpuAndMemory)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// From a key (xdotool) to the window showing the next screen, as seen by polling the X
// server (each look takes some milliseconds of its own, which the figure includes).
void BM_WindowKeyToFrame(benchmark::State& state) {
  if (!HaveTool("Xvfb") || !HaveTool("xdotool") || !HaveTool("xwd")) {
    state.SkipWithError("Xvfb, xdotool or xwd is not installed");
    return;
  }
  VirtualDisplay display;
  if (display.name.empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const pid_t demo = Spawn({"./qdvdemo", "--mode", "0"}, display.name);
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  double worst = 0, total = 0;
  int samples = 0;
  for (auto _ : state) {
    const std::string before = WindowDump(display.name);
    const auto t0 = SteadyClock::now();
    Keys(display.name, "space");
    while (WindowDump(display.name) == before && SteadyClock::now() - t0 < std::chrono::seconds(5)) {
    }
    const double latency = Seconds(SteadyClock::now() - t0);
    state.SetIterationTime(latency);
    worst = std::max(worst, latency);
    total += latency;
    ++samples;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the next screen settles
  }
  state.counters["mean_ms"] = 1000 * total / std::max(samples, 1);
  state.counters["worst_ms"] = 1000 * worst;
  KillChild(demo);
}
BENCHMARK(BM_WindowKeyToFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qdv

int main(int argc, char** argv) { return RunBenchmarksInBinDir(argc, argv); }
