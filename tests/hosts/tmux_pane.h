// A tmux server of our own with one pane that runs the demo, for the terminal host's
// end-to-end tests.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {

inline std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// One tmux server of our own, with one pane that runs the demo from the build's bin
// directory and records the terminal settings before and after, and the exit code.
class TmuxPane {
 public:
  // Runs the demo in `run_dir` (the build's bin directory, where the driver file is), which
  // is its data folder too.
  // `options`: more of the demo's command line (words without quotes); `program`: another
  // program of the build's bin directory.
  explicit TmuxPane(const std::string& run_dir = QDV_BIN_DIR, int cols = 100, int rows = 30,
                    const std::string& options = "", const std::string& program = "qdvdemo")
      : socket_("qdvhost-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {
    const std::string d = dir_.path();
    const std::string script = "cd '" + run_dir + "' && stty -g > '" + d + "/before' && sh -c 'echo $$ > \"" + d +
                               "/pid\"; exec \"" + std::string(QDV_BIN_DIR) + "/" + program + "\" --data . " + options +
                               "'; echo $? > '" + d + "/code.tmp'; stty -g > '" + d + "/after'; mv '" + d +
                               "/code.tmp' '" + d + "/code'; sleep 60";
    started_ = Tmux({"new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows), script}) == 0;
  }
  ~TmuxPane() { Tmux({"kill-server"}); }

  bool Started() const { return started_; }
  int Tmux(std::vector<std::string> args, std::string* out = nullptr) {
    args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return RunCommand(args, out, std::chrono::seconds(10));
  }
  // The pane's rows `first` to `last` (all of them by default).
  std::string Screen(int first = -1, int last = -1) {
    std::string out;
    std::vector<std::string> args = {"capture-pane", "-p"};
    if (first >= 0) args.insert(args.end(), {"-S", std::to_string(first), "-E", std::to_string(last)});
    Tmux(args, &out);
    return out;
  }
  bool ScreenShows(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                   int first = -1, int last = -1) {
    return WaitUntil([&] { return Screen(first, last).find(text) != std::string::npos; }, timeout);
  }
  // The cursor's row in the pane.
  int CursorRow() {
    std::string out;
    Tmux({"display-message", "-p", "#{cursor_y}"}, &out);
    return std::atoi(out.c_str());
  }
  void Keys(const std::string& keys) { Tmux({"send-keys", keys}); }
  // From now on, everything written to the pane (its raw bytes) is appended to `file`.
  bool Record(const std::string& file) { return Tmux({"pipe-pane", "cat >> '" + file + "'"}) == 0; }
  pid_t DemoPid() { return static_cast<pid_t>(std::atoi(ReadFile(dir_.File("pid")).c_str())); }
  // The demo's exit code, or -1 if it has not ended within the time.
  int Code(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    if (!WaitUntil([&] { return FileExists(dir_.File("code")); }, timeout)) return -1;
    return std::atoi(ReadFile(dir_.File("code")).c_str());
  }
  std::string Before() { return Trim(ReadFile(dir_.File("before"))); }
  std::string After() { return Trim(ReadFile(dir_.File("after"))); }

 private:
  static inline int count_ = 0;
  TempDir dir_;
  std::string socket_;
  bool started_ = false;
};

}  // namespace qdv::test
