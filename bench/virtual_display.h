// The built program on a virtual X display of a benchmark's own (Xvfb -displayfd): start
// it, see its window show something (xwd, polled), read its peak memory, end it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace qdv {

using SteadyClock = std::chrono::steady_clock;

inline double Seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

inline bool HaveTool(const char* name) {
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Starts a child with `argv` and extra environment; output to /dev/null.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& display, bool software_renderer = false) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (software_renderer) setenv("SDL_RENDER_DRIVER", "software", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

inline void KillChild(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// A virtual X display of our own; empty display name when Xvfb cannot start.
struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;
  explicit VirtualDisplay(const char* screen = "1024x768x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen, "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (n > 0) name = ":" + std::string(number, std::strcspn(number, "\n"));
  }
  ~VirtualDisplay() { KillChild(pid); }
};

// True when the window of the demo on `display` shows anything but black (xwd dump: the
// header, then 32-bit pixels; a non-zero byte past the header is a lit pixel).
inline bool WindowShowsSomething(const std::string& display) {
  const std::string command = "DISPLAY=" + display +
                              " sh -c 'w=$(xdotool search --onlyvisible --name \"^qdvdemo\" | tail -1); "
                              "[ -n \"$w\" ] && xwd -silent -id $w' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  std::string dump;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) dump.append(buf, n);
  pclose(pipe);
  if (dump.size() < 4096) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(dump.data());
  const uint32_t header = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  const uint32_t ncolors = uint32_t{p[76]} << 24 | uint32_t{p[77]} << 16 | uint32_t{p[78]} << 8 | p[79];
  for (size_t i = header + ncolors * 12; i < dump.size(); ++i) {
    if (p[i] != 0 && (i - header) % 4 != 3) return true;
  }
  return false;
}

// The peak resident memory of `pid` (VmHWM), in MB of 2^20 bytes; 0 if unknown.
inline double PeakMegabytesOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

}  // namespace qdv
