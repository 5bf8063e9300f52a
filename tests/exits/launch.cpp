/*
 * Forks the program with pipes or a pseudo-terminal as its standard streams and follows it to its
 * end. The constructor prepares strings and descriptors before the fork and returns once a pipe
 * made for the purpose shows that the exec happened or failed. From then on ReadUntil and Wait
 * move the child's output into output_ through Drain, so a child that writes much stalls while
 * neither runs. Wait or MarkReaped records the end, and the destructor kills and reaps a child
 * that has none recorded.
 */
#include "launch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/paths.h"
#include "support/process_util.h"

extern char** environ;

namespace qdv::test {
namespace {

using SteadyClock = std::chrono::steady_clock;
// Tests launch from several threads of one process, so the process id alone would give their error
// files the same name.
std::atomic<unsigned> launch_counter{0};

// The test's environment without the display and terminal variables, then `extra`.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // getenv finds the first entry of a name, so an inherited one left in here would hide the
    // value appended below.
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "TERM" || name == "COLORTERM" ||
        name == "QDVDEMO_GRAPHICS" || name == "ASAN_OPTIONS" || name == "SDL_RENDER_DRIVER")
      continue;
    env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// A mask of one signal in /proc/PID/status's "NAME:\t<hex>" line.
bool StatusHasSignal(const std::string& status, const std::string& name, int sig) {
  const size_t at = status.find(name + ":\t");
  if (at == std::string::npos) return false;
  const unsigned long long mask = std::strtoull(status.c_str() + at + name.size() + 2, nullptr, 16);
  // Signal n is bit n - 1: SIGTERM, 15, is bit 14, so a mask of 4000 (hex) has it.
  return (mask >> (sig - 1)) & 1;
}

}  // namespace

const char* HostName(Host host) {
  switch (host) {
    case Host::Stream: return "stream";
    case Host::Terminal: return "terminal";
    case Host::Window: return "window";
  }
  return "";
}

std::string ChildSanitizerOptions(Host host) {
  return std::string("ASAN_OPTIONS=detect_leaks=") + (host == Host::Window ? "0" : "1") +
         ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:handle_sigtrap=0";
}

Launched::Launched(const LaunchPlan& plan) {
  err_file_ = std::string(P_tmpdir) + "/qdvdemo-ways-" + std::to_string(getpid()) + "-" +
              std::to_string(launch_counter++) + ".err";
  const int err = open(err_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int child_in = -1, child_out = -1;
  std::string slave_name;
  if (plan.host == Host::Terminal) {
    out_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    // Returning before the fork leaves pid_ at -1, which Started() reports as false.
    if (out_ < 0 || grantpt(out_) != 0 || unlockpt(out_) != 0 || ptsname_r(out_, name, sizeof name) != 0) return;
    slave_name = name;
    struct winsize ws {};
    ws.ws_col = 100;
    ws.ws_row = 30;
    ioctl(out_, TIOCSWINSZ, &ws);
    // Taken before the child exists, so these are settings it cannot have changed yet.
    tcgetattr(out_, &before_);
  } else {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    child_in = in[0];
    in_ = in[1];
    child_out = out[1];
    out_ = out[0];
    if (!plan.out_file.empty()) {
      // With the pipe's write end replaced by the file, output_ stays empty and ReadUntil cannot
      // find its text.
      close(child_out);
      child_out = open(plan.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
  }
  std::vector<std::string> extra = plan.env;  // the first of a name is the one seen
  extra.push_back(ChildSanitizerOptions(plan.host));
  if (plan.host == Host::Terminal) extra.insert(extra.end(), {"TERM=xterm-256color", "QDVDEMO_GRAPHICS=quadrants"});
  if (plan.host == Host::Window) extra.insert(extra.end(), {"DISPLAY=" + plan.display, "SDL_RENDER_DRIVER=software"});
  const std::vector<std::string> env = ChildEnvironment(extra);
  std::vector<std::string> args = {std::string(QDV_BIN_DIR) + "/qdvdemo"};
  args.insert(args.end(), plan.args.begin(), plan.args.end());
  // Everything the child needs is made here: after fork only async-signal-safe calls.
  std::vector<char*> argv, envp;
  // These pointers reach into args and env_copy, which must not change from here to the exec.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_copy = env;
  for (auto& e : env_copy) envp.push_back(e.data());
  envp.push_back(nullptr);
  const struct rlimit no_core { 0, 0 };
  const rlim_t size_limit = plan.file_size_limit < 0 ? RLIM_INFINITY : static_cast<rlim_t>(plan.file_size_limit);
  const struct rlimit file_size { size_limit, size_limit };
  int exec_pipe[2];  // closed by the exec
  if (pipe2(exec_pipe, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // A blocked mask and ignored signals survive an exec, so both are reset here.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < 65; ++sig) sigaction(sig, &dfl, nullptr);
    setrlimit(RLIMIT_CORE, &no_core);
    setrlimit(RLIMIT_FSIZE, &file_size);
    if (chdir(QDV_BIN_DIR) != 0) _exit(127);
    if (plan.host == Host::Terminal) {
      // The new session has to come first: only a session leader without a terminal gets one by
      // opening it.
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);  // the controlling terminal
      if (slave < 0) _exit(127);
      child_in = child_out = slave;
    }
    dup2(child_in, 0);
    dup2(child_out, 1);
    dup2(err, 2);
    // The exec pipe stays open until the exec itself closes it; closed here, it would let the
    // parent go on too early. Descriptors from 64 up rely on O_CLOEXEC.
    for (int fd = 3; fd < 64; ++fd) {
      if (fd != exec_pipe[1]) close(fd);
    }
    // Must follow the dup2 calls, which would open the descriptor again.
    if (plan.closed_fd >= 0) close(plan.closed_fd);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The read below ends when the last write end is gone, so the parent's own goes first. A failed
  // exec ends it too: Started() is then true and the exit code 127.
  close(exec_pipe[1]);
  char byte;
  while (read(exec_pipe[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(exec_pipe[0]);
  // Held open here, the child's write end would keep the output pipe from ever reporting its end.
  if (child_in >= 0) close(child_in);
  if (child_out >= 0) close(child_out);
  if (err >= 0) close(err);
  // Without this, Drain would block as soon as it had read what is there.
  if (out_ >= 0) fcntl(out_, F_SETFL, O_NONBLOCK);
}

Launched::~Launched() {
  // A reaped pid may already belong to another process, so it must not be killed.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
  unlink(err_file_.c_str());
}

// Stops alike at no more data for now, at the end and on an error; callers tell these apart by
// other means.
void Launched::Drain() {
  char buf[65536];
  ssize_t n;
  while (out_ >= 0 && (n = read(out_, buf, sizeof buf)) > 0) output_.append(buf, static_cast<size_t>(n));
}

bool Launched::ReadUntil(const std::string& text, std::chrono::milliseconds timeout) {
  const auto end = SteadyClock::now() + timeout;
  // Searches everything read so far, so text that came before this call matches at once.
  while (output_.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
    if (left <= 0 || out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::min<long>(left, 50))) <= 0) continue;
    const size_t before = output_.size();
    Drain();
    // A hang-up can come with output still unread, so it counts as the end only when a read
    // brought nothing new.
    if (output_.size() == before && (p.revents & POLLHUP)) return false;
  }
  return true;
}

bool Launched::WaitUntilStalled(std::chrono::milliseconds timeout) { return test::WaitUntilStalled(out_, timeout); }

void Launched::Type(const std::string& bytes) {
  // The terminal's master side serves both directions, so in_ is -1 there.
  const int fd = in_ >= 0 ? in_ : out_;
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) output_ += "[typing failed]";
}

std::string Launched::ErrorOutput() const { return ReadFile(err_file_); }

Launched::TermState Launched::SigtermState() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
  std::stringstream text;
  text << file.rdbuf();
  const std::string status = text.str();
  return {StatusHasSignal(status, "SigBlk", SIGTERM), StatusHasSignal(status, "SigCgt", SIGTERM), status.empty()};
}

bool Launched::Wait(std::chrono::milliseconds timeout, End& end) {
  // A second waitpid on a reaped child would fail, so later calls get the stored end.
  if (reaped_) {
    end = end_;
    return true;
  }
  const auto until = SteadyClock::now() + timeout;
  for (;;) {
    // Emptying the output each round lets a child blocked on a full pipe or terminal go on and
    // end.
    Drain();
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      reaped_ = true;
      // Picks up what was written between the last read and the end.
      Drain();
      end.exited = WIFEXITED(status);
      end.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      end_ = end;
      return true;
    }
    // The time is checked after waitpid, so a timeout of 0 still makes one full check.
    if (r < 0 || SteadyClock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool Launched::TerminalAsBefore() {
  struct termios now {};
  if (tcgetattr(out_, &now) != 0) return false;
  // Local and input flags decide: a terminal left without echo or line editing gives false.
  return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag;
}

}  // namespace qdv::test
