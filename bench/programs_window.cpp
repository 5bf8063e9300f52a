// WindowPrompt: qdvdemo in a window with its default renderer on a virtual display (a
// machine without a GPU), from its start to the prompt on its standard output (the window
// exists by then and presents the prompt at its next turn, within a frame; polling the X
// server would cost more than the start itself), and its peak memory once the window
// shows the prompt.
#include <poll.h>

#include <thread>

#include "programs_bench.h"
#include "virtual_display.h"

namespace qdv {
namespace {

bool WaitUntilShown(const std::string& display, std::chrono::seconds timeout) {
  const auto end = SteadyClock::now() + timeout;
  while (!WindowShowsSomething(display)) {
    if (SteadyClock::now() > end) return false;
  }
  return true;
}

}  // namespace

Figure WindowPrompt() {
  if (!HaveTool("Xvfb") || !HaveTool("xdotool") || !HaveTool("xwd")) return Figure::Failed("no Xvfb, xdotool or xwd");
  std::vector<double> prompt, peak;
  for (int turn = 0; turn < 5; ++turn) {
    VirtualDisplay display;
    if (display.name.empty()) return Figure::Failed("Xvfb did not start");
    int out[2];
    if (pipe(out) != 0) return Figure::Failed("no pipe");
    const auto t0 = SteadyClock::now();
    const pid_t demo = fork();
    if (demo == 0) {
      dup2(out[1], 1);
      setenv("DISPLAY", display.name.c_str(), 1);
      execl("./qdvdemo", "qdvdemo", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string seen;
    while (seen.find("Select graphics mode: ") == std::string::npos &&
           SteadyClock::now() - t0 < std::chrono::seconds(20)) {
      pollfd p{out[0], POLLIN, 0};
      char buf[256];
      if (poll(&p, 1, 1) > 0) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
      }
    }
    prompt.push_back(Seconds(SteadyClock::now() - t0));
    const bool shown = seen.find("Select graphics mode: ") != std::string::npos &&
                       WaitUntilShown(display.name, std::chrono::seconds(20));
    close(out[0]);
    if (!shown) {
      KillChild(demo);
      return Figure::Failed("the window did not show the prompt");
    }
    peak.push_back(PeakMegabytesOf(demo));
    KillChild(demo);
  }
  Figure f;
  f.values = {{"prompt_ms", Median(prompt) * 1e3},
              {"prompt_low_ms", Quartile(prompt, 1) * 1e3},
              {"prompt_high_ms", Quartile(prompt, 3) * 1e3},
              {"peak_MB", Median(peak)}};
  return f;
}

}  // namespace qdv
