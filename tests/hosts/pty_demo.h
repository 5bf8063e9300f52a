// qdvdemo on the terminal host in a pseudo-terminal of our own, which reads only when the
// test says so.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {

// qdvdemo (or another program of the build, `name`) on the terminal host in a
// pseudo-terminal of cols x rows.
class PtyDemo {
 public:
  // `graphics`: QDVDEMO_GRAPHICS for the demo, if any; `env`: more of its environment,
  // each "NAME=VALUE".
  explicit PtyDemo(int cols = 100, int rows = 30, const char* graphics = nullptr, const char* term = "xterm-256color",
                   std::vector<std::string> env = {}, const char* name = "qdvdemo") {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    const std::string program = std::string(QDV_BIN_DIR) + "/" + name;  // made before the fork
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) return;
    // The settings the demo must leave behind, read before it can change them.
    tcgetattr(master_, &before_);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);  // the pseudo-terminal becomes the demo's controlling terminal
      if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0 || dup2(slave, 0) < 0 || dup2(slave, 1) < 0 ||
          dup2(slave, 2) < 0 || chdir(QDV_BIN_DIR) != 0)
        _exit(127);
      close(slave);
      const struct rlimit no_core { 0, 0 };
      setrlimit(RLIMIT_CORE, &no_core);  // the crash signals leave no core file behind
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("COLORTERM");
      setenv("TERM", term, 1);
      if (graphics) setenv("QDVDEMO_GRAPHICS", graphics, 1);
      for (std::string& entry : env) putenv(entry.data());
      execl(program.c_str(), name, "--host", "terminal", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyDemo() {
    if (pid_ > 0 && code_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Started() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }
  // Reads what the demo wrote until `text` shows after the last Forget(), or the time passes.
  bool ReadUntil(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (seen_.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      const int look = replies_due_.empty() ? 100 : 5;
      if (poll(&p, 1, static_cast<int>(std::min<long>(left, look))) <= 0) {
        ReplyWhenDue();
        continue;
      }
      char buf[65536];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) Take(buf, static_cast<size_t>(n));
      if (n <= 0 && errno != EAGAIN) return false;
    }
    return true;
  }
  // Answers each status request read from now on, as a terminal does (else none).
  void AnswerStatusRequests(bool answer) { answer_ = answer; }
  // Answers the device attributes query of the start (as a VT220 without sixel does): the
  // terminal then counts as one that answers, whose frames wait for their replies.
  void AnswerDeviceAttributes() { answer_attributes_ = true; }
  // Without reading: until the program has written and is blocked on a full terminal.
  bool WaitUntilStalled() {
    return WaitUntil([&] { return BytesWaiting(master_) > 0; }, std::chrono::seconds(20)) &&
           test::WaitUntilStalled(master_, std::chrono::seconds(20));
  }
  // From now on a terminal at the end of a link of `bytes_per_second` that buffers: each
  // status request answered once the bytes before it would have crossed the link.
  void SlowLink(double bytes_per_second) {
    answer_ = true;
    rate_ = bytes_per_second;
  }
  // Reads until nothing more comes for `quiet` (the program waits for a key), or the time
  // passes.
  bool ReadUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
      if (std::chrono::steady_clock::now() - last >= quiet) return true;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, replies_due_.empty() ? 20 : 5) <= 0) {
        ReplyWhenDue();
        continue;
      }
      char buf[65536];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        Take(buf, static_cast<size_t>(n));
        last = std::chrono::steady_clock::now();
      }
    }
    return false;
  }
  void Forget() { seen_.clear(); }
  const std::string& Seen() const { return seen_; }
  void Type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }
  // The line settings as the demo's side of the terminal has them now.
  struct termios Settings() const {
    struct termios t {};
    tcgetattr(master_, &t);
    return t;
  }
  bool SettingsAsBefore() const {
    const struct termios now = Settings();
    return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag &&
           now.c_cflag == before_.c_cflag;
  }
  // Waits for the demo to end: its exit code, 128 + n after signal n, -1 on time out. It
  // reads what the demo writes meanwhile, as a terminal does, unless `stalled`.
  int Wait(std::chrono::milliseconds timeout, bool stalled = false) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (code_ < 0 && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (stalled) usleep(20000);
      else ReadUntil("\x01\x02never written", std::chrono::milliseconds(20));
    }
    return code_;
  }
  // Waits until the demo is stopped (job control), reading what it writes meanwhile as a
  // terminal does (a frame on its way must not fill the terminal's buffer before the
  // restoring sequences).
  bool WaitStopped(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status)) return true;
      ReadUntil("\x01\x02never written", std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  void Take(const char* data, size_t n) {
    const size_t from = seen_.size() >= 3 ? seen_.size() - 3 : 0;  // a request cut between reads
    seen_.append(data, n);
    if (rate_ > 0) {
      link_free_ =
          std::max(link_free_, std::chrono::steady_clock::now()) +
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(n / rate_));
    }
    for (size_t at = seen_.find("\x1b[5n", from); answer_ && at != std::string::npos;
         at = seen_.find("\x1b[5n", at + 1)) {
      if (rate_ > 0) {
        replies_due_.push_back(link_free_);
      } else {
        Type("\x1b[0n");
      }
    }
    for (size_t at = seen_.find("\x1b[c", from); answer_attributes_ && at != std::string::npos;
         at = seen_.find("\x1b[c", at + 1))
      Type("\x1b[?62;22c");
    ReplyWhenDue();
  }
  void ReplyWhenDue() {
    while (!replies_due_.empty() && replies_due_.front() <= std::chrono::steady_clock::now()) {
      Type("\x1b[0n");
      replies_due_.erase(replies_due_.begin());
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int code_ = -1;
  bool answer_ = false;
  bool answer_attributes_ = false;
  double rate_ = 0;                                    // bytes a second of a slow link, else 0
  std::chrono::steady_clock::time_point link_free_{};  // when the link has carried what was read
  std::vector<std::chrono::steady_clock::time_point> replies_due_;
  struct termios before_ {};
  std::string seen_;
};

}  // namespace qdv::test
