// Small helpers for the end-to-end tests of the hosts: child processes with bounded
// waits, temporary directories, tools on PATH, files.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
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
  // entries "NAME=value"; standard output and error go to `out_file` (empty: /dev/null).
  Child(const std::vector<std::string>& argv, const std::string& dir = {}, const std::vector<std::string>& env = {},
        const std::string& out_file = {});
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

// Runs a command to its end (bounded); returns its exit code and its standard output.
int RunCommand(const std::vector<std::string>& argv, std::string* output = nullptr,
               std::chrono::milliseconds timeout = std::chrono::seconds(20), const std::vector<std::string>& env = {});

// Polls `condition` every 50 ms until it holds or `timeout` passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace qdv::test
