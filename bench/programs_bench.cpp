// The programs' aims, each measured by turns against its reference and written as JSON
// (table.py reads it; make bench runs this twice, an aim is met only when both runs meet
// it):
//   StreamStartUp  `printf 2 | qdvdemo` (the whole sequence on the stream) by turns with a
//                  C program that only returns, and the same sequence run in a fork of
//                  this process, whose libraries are loaded already (the demo's work): the start-up's cost is the
//                  difference of the first two less the third (wall time, the median of the turns);
//   Gallery        qdvdemo-gallery per mode, processor time of the process (median of turns);
//   WindowPrompt   the window with its default renderer under Xvfb: start to the prompt
//                  shown, and the peak memory once it shows (programs_window.cpp);
//   Kitty          the kitty encoder's frames per second at 1280 x 960 for the FillEllipse
//                  screen's frames, and the terminal host's share of a core while that
//                  screen animates on a pseudo-terminal (programs_terminal.cpp).
//
//   programs_bench --out FILE.json [FIGURE...]     (only the FIGUREs named, by the names above)
#include "programs_bench.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/common/host.h"

namespace qdv {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kStartTurns = 40;
// A run takes some 20 ms; others' work on a shared machine moves one run by half as much.
constexpr int kGalleryTurns = 11;

// Runs `argv` to its end with standard input from `input` (a file) and output to
// /dev/null; its wall time in seconds and its processor time in `cpu`; -1 when it failed.
double RunChild(const std::vector<std::string>& argv, const std::string& input, double* cpu = nullptr) {
  const auto t0 = SteadyClock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  rusage usage{};
  int status = 0;
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  if (cpu) {
    *cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  }
  return std::chrono::duration<double>(SteadyClock::now() - t0).count();
}

// The whole sequence on the stream host, keys from `input`, output to /dev/null, in a fork
// of this process (loaded already, and what the host leaves set stays there); its wall
// time from the host's start to its end.
double RunInProcess(const std::string& input) {
  int result[2];
  if (pipe(result) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input.c_str(), O_RDONLY), null = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(null, 1);
    HostSettings settings;
    settings.data_directory = ".";
    const auto t0 = SteadyClock::now();
    const int code = RunStreamHost(settings);
    const double wall = code == 0 ? std::chrono::duration<double>(SteadyClock::now() - t0).count() : -1;
    (void)!write(result[1], &wall, sizeof wall);
    _exit(0);
  }
  close(result[1]);
  double wall = -1;
  if (pid < 0 || read(result[0], &wall, sizeof wall) != sizeof wall) wall = -1;
  close(result[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return wall;
}

Figure StreamStartUp(const std::string& scratch) {
  const std::string keys = scratch + "/keys";
  std::ofstream(keys) << "2";
  std::vector<double> program, trivial, work, extra;
  for (int turn = 0; turn < kStartTurns; ++turn) {
    const double p = RunChild({"./qdvdemo"}, keys), t = RunChild({"./trivial_start"}, keys);
    const double w = RunInProcess(keys);
    if (p < 0 || t < 0 || w < 0) return Figure::Failed("a run of the sequence failed");
    program.push_back(p), trivial.push_back(t), work.push_back(w), extra.push_back(p - t - w);
  }
  Figure f;
  f.values = {{"qdvdemo_ms", Median(program) * 1e3},
              {"trivial_ms", Median(trivial) * 1e3},
              {"work_ms", Median(work) * 1e3},
              {"extra_ms", Median(extra) * 1e3},
              {"extra_low_ms", Quartile(extra, 1) * 1e3},
              {"extra_high_ms", Quartile(extra, 3) * 1e3}};
  return f;
}

Figure Gallery(const std::string& scratch, int mode) {
  std::vector<double> cpu;
  const std::string out = scratch + "/gallery";
  for (int turn = 0; turn < kGalleryTurns; ++turn) {
    std::filesystem::remove_all(out);
    double c = 0;
    if (RunChild({"./qdvdemo-gallery", "--mode", std::to_string(mode), "--polls", "600", "--out", out}, "", &c) < 0)
      return Figure::Failed("the gallery did not end with exit code 0");
    cpu.push_back(c);
  }
  uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out)) bytes += entry.file_size();
  Figure f;
  f.values = {{"cpu_ms", Median(cpu) * 1e3}, {"files_kB", static_cast<double>(bytes) / 1e3}};
  return f;
}

void WriteJson(const std::string& path, const std::vector<std::pair<std::string, Figure>>& figures) {
  std::ofstream out(path);
  out << "{\"programs\": {";
  for (size_t i = 0; i < figures.size(); ++i) {
    out << (i ? ", " : "") << '"' << figures[i].first << "\": {";
    const Figure& f = figures[i].second;
    if (!f.error.empty()) out << "\"error\": \"" << f.error << '"';
    for (size_t k = 0; k < f.values.size(); ++k)
      out << (k || !f.error.empty() ? ", " : "") << '"' << f.values[k].first << "\": " << f.values[k].second;
    out << '}';
  }
  out << "}}\n";
}

}  // namespace

double Median(std::vector<double> v) { return Quartile(std::move(v), 2); }

double Quartile(std::vector<double> v, int q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(q) / 4)];
}

}  // namespace qdv

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--out") != 0) {
    std::fprintf(stderr, "usage: programs_bench --out FILE.json [FIGURE...]\n");
    return 2;
  }
  const std::vector<std::string> only(argv + 3, argv + argc);
  auto wanted = [&](const std::string& name) {
    return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
  };
  const std::string out = std::filesystem::absolute(argv[2]).string();
  if (chdir(QDV_BIN_DIR) != 0) {
    std::perror("qdvdemo build directory");
    return 1;
  }
  char scratch[] = "/tmp/qdv-programs-bench-XXXXXX";
  if (!mkdtemp(scratch)) return 1;
  std::vector<std::pair<std::string, qdv::Figure>> figures;
  if (wanted("StreamStartUp")) figures.emplace_back("StreamStartUp", qdv::StreamStartUp(scratch));
  for (int mode : {0, 1}) {
    const std::string name = "Gallery" + std::to_string(mode);
    if (wanted(name)) figures.emplace_back(name, qdv::Gallery(scratch, mode));
  }
  if (wanted("WindowPrompt")) figures.emplace_back("WindowPrompt", qdv::WindowPrompt());
  if (wanted("Kitty")) figures.emplace_back("Kitty", qdv::KittyAnimation());
  std::filesystem::remove_all(scratch);
  qdv::WriteJson(out, figures);
  return 0;
}
