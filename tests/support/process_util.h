// Small helpers for the end-to-end tests of the hosts: child processes with bounded
// waits, temporary directories, tools on PATH, files.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qdv::test {

// True when `name` is an executable on PATH.
bool HaveTool(const std::string& name);

// A fresh directory under the system's temporary directory, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// A child process; the destructor kills it (SIGKILL) if it still runs.
class Child {
 public:
  // Starts argv[0] (searched on PATH) in `dir` (empty: here) with extra environment
  // entries "NAME=value" (an entry "NAME" removes the variable); standard output and error go to `out_file` (empty:
  // /dev/null), standard error to `err_file` instead when one is named.
  Child(const std::vector<std::string>& argv, const std::string& dir = {}, const std::vector<std::string>& env = {},
        const std::string& out_file = {}, const std::string& err_file = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // Waits up to `timeout` for the child to end; its exit code (128 + n after signal n),
  // or -1 when it still runs.
  int Wait(std::chrono::milliseconds timeout);
  bool Running();
  void Kill();

 private:
  pid_t pid_ = -1;
  int code_ = -1;
};

// A child whose standard input and output are pipes the test holds (or files, when named),
// with standard error into `err_file` (empty: /dev/null). The test types into its input,
// reads its output and may close either: a reader gone away, the end of input. How the
// child ended tells an exit from a signal.
class PipedChild {
 public:
  struct Files {
    std::string in, out, err;     // empty: a pipe (in, out) or /dev/null (err)
    int in_fd = -1, out_fd = -1;  // >= 0: this descriptor instead (a terminal's, say)
  };
  PipedChild(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env,
             const Files& files);
  ~PipedChild();
  PipedChild(const PipedChild&) = delete;
  PipedChild& operator=(const PipedChild&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void Type(const std::string& bytes);
  void CloseInput();
  // Reads until `text` has come (or the output ends, or `timeout` passes); all read so far.
  std::string ReadUntil(const std::string& text, std::chrono::milliseconds timeout);
  void CloseOutput();

  struct End {
    bool exited = false;  // by exit(); else ended by `signal`
    int code = -1;
    int signal = 0;
  };
  // Waits up to `timeout`; false when it still runs.
  bool Wait(std::chrono::milliseconds timeout, End& end);

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string read_;
};

// A virtual X display (Xvfb) of the test's own with a screen of `screen` (WIDTHxHEIGHTxDEPTH);
// display() is empty when it did not start; output() is what Xvfb printed.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen = "1024x768x24");
  ~VirtualDisplay();
  const std::string& display() const { return display_; }
  std::string output() const { return ReadFile(dir_.File("xvfb.txt")); }

 private:
  TempDir dir_;
  std::unique_ptr<Child> xvfb_;
  std::string display_;
};

// Runs a command to its end (bounded); returns its exit code and its standard output.
int RunCommand(const std::vector<std::string>& argv, std::string* output = nullptr,
               std::chrono::milliseconds timeout = std::chrono::seconds(20), const std::vector<std::string>& env = {});

// Polls `condition` every 50 ms until it holds or `timeout` passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
// Samples until two samples `quiet` apart are the same and not empty (a screen drawn
// whole, a writer blocked on a full terminal) or `timeout` passes; `settled` gets the
// last sample.
bool WaitUntilSteady(const std::function<std::string()>& sample, std::chrono::milliseconds quiet,
                     std::chrono::milliseconds timeout, std::string* settled = nullptr);
// The bytes waiting to be read from `fd` (a pipe, a terminal's master side); -1 on an error.
int BytesWaiting(int fd);
// Waits until a writer that nobody reads is blocked or has nothing more to write: the bytes
// waiting to be read from `fd` stop growing; false when they do not within `timeout`.
bool WaitUntilStalled(int fd, std::chrono::milliseconds timeout);

}  // namespace qdv::test
