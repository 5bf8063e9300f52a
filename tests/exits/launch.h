// The built qdvdemo started for the ways-out tests as a user starts it (no --host), where it
// picks the host asked for: the stream (pipes), the terminal (a pseudo-terminal of its own,
// as its controlling terminal) or the window (a given X display), optionally with standard
// input, output or error closed. The child
// starts with no signal blocked or ignored and no core file limit but 0.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

namespace qdv::test {

enum class Host { Stream, Terminal, Window };
const char* HostName(Host host);

struct LaunchPlan {
  Host host = Host::Stream;
  int closed_fd = -1;   // 0, 1 or 2: closed in the child; -1: none
  std::string display;  // the window's X display
  std::vector<std::string> args;
  std::string out_file;          // standard output into this file (not for the terminal)
  long file_size_limit = -1;     // bytes (RLIMIT_FSIZE, `ulimit -f`); -1: none
  std::vector<std::string> env;  // "NAME=value", before the launcher's own
};

class Launched {
 public:
  // Returns once the child has exec'd the program (or failed to).
  explicit Launched(const LaunchPlan& plan);
  ~Launched();
  Launched(const Launched&) = delete;
  Launched& operator=(const Launched&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Reads its output (a pipe, or the terminal) until `text` came; false at its end or after
  // `timeout`.
  bool ReadUntil(const std::string& text, std::chrono::milliseconds timeout);
  const std::string& output() const { return output_; }
  // Without reading: until the program is blocked on its full output.
  bool WaitUntilStalled(std::chrono::milliseconds timeout);
  // Types `bytes` (into the terminal, or standard input).
  void Type(const std::string& bytes);
  std::string ErrorOutput() const;
  // Whether SIGTERM is blocked, and whether it has a handler, now (/proc tells).
  struct TermState {
    bool blocked = false, caught = false, gone = false;
  };
  TermState SigtermState() const;

  struct End {
    bool exited = false;  // by exit(); else ended by `signal`
    int code = -1;
    int signal = 0;
  };
  // Waits up to `timeout`, reading its output meanwhile; false when it still runs. Once it
  // has ended, how it ended.
  bool Wait(std::chrono::milliseconds timeout, End& end);
  // The test waited for the child itself (waitpid), which ended so.
  void MarkReaped(int status) {
    reaped_ = true;
    end_ = {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0};
  }
  // For the terminal host: the terminal's local modes now and when it started.
  bool TerminalAsBefore();

 private:
  void Drain();
  pid_t pid_ = -1;
  int out_ = -1;  // read end of its output, or the terminal's master side
  int in_ = -1;   // write end of its input (the stream and the window)
  std::string err_file_;
  std::string output_;
  struct termios before_ {};
  bool reaped_ = false;
  End end_;
};

// "ASAN_OPTIONS=..." for a child that must die of the signals it is sent, not by the
// sanitizer's report, with leak checks off for the window (SDL keeps its allocations).
std::string ChildSanitizerOptions(Host host);

}  // namespace qdv::test
