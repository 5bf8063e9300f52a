/*
 * Starts child processes with posix_spawn and polls them against deadlines on the steady clock, so
 * that a hung child cannot hold up a test for good. SpawnWith prepares arguments and environment,
 * and its caller's callback lays out descriptors 0 to 2: Spawn does so for Child and RunCommand,
 * PipedChild for itself. In both child classes a positive pid_ means a child not yet reaped; it
 * turns to -1 once the child is collected, so a later kill cannot reach a stranger that got the
 * same number. VirtualDisplay builds on Child, TempDir and WaitUntil.
 */
#include "support/process_util.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace qdv::test {

bool HaveTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so it needs this mutable string; on failure path_
  // stays empty and the destructor removes nothing.
  std::string pattern = (std::filesystem::temp_directory_path() / "qdvhost-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// A file that is missing or cannot be opened reads as an empty string, which lets callers poll for
// one that is still to be written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

namespace {

// The pointers lead into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged; the null at the end is what exec expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// The environment with the entries "NAME=value" of `extra` set and those "NAME" removed.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra) {
      // "A=1" and a bare "A" both give the name A, since substr up to npos takes the whole entry;
      // either one drops the inherited A.
      if (x.substr(0, x.find('=')) == name) replaced = true;
    }
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& x : extra) {
    // A bare name is not added back, and that is how it removes the variable.
    if (x.find('=') != std::string::npos) env.push_back(x);
  }
  return env;
}

// Starts argv in `dir` with the file actions `redirect` adds.
pid_t SpawnWith(const std::vector<std::string>& argv_in, const std::string& dir,
                const std::vector<std::string>& env_extra,
                const std::function<void(posix_spawn_file_actions_t*)>& redirect) {
  std::vector<std::string> argv = argv_in;
  std::vector<std::string> env = Environment(env_extra);
  if (!dir.empty()) {
    // posix_spawn has no portable chdir: go through the shell's cd.
    std::vector<std::string> wrapped = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir};
    // After -c's script the next word becomes $0 and the rest "$@": {"prog", "x"} in /d runs as sh
    // -c script /d prog x, so neither path nor arguments are parsed as shell text. The exec keeps
    // the pid that of the program itself, which signals and exit codes rely on.
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    argv = wrapped;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  redirect(&actions);
  pid_t pid = -1;
  // Taken only now, as wrapping replaced argv and would have left earlier pointers dangling.
  auto args = Pointers(argv);
  auto envp = Pointers(env);
  // The call returns an error number, not -1. With a `dir` it is the shell that starts, so a
  // missing program shows up as the shell's exit code and not as a failed start.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env,
            const std::string& out_file, int out_fd, const std::string& err_file = {}) {
  return SpawnWith(argv, dir, env, [&](posix_spawn_file_actions_t* actions) {
    // A child that reads its input meets the end at once and does not wait on the terminal of the
    // test run.
    posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
    // A descriptor takes precedence over both file names, and standard error is then discarded.
    if (out_fd >= 0) {
      posix_spawn_file_actions_adddup2(actions, out_fd, 1);
      posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0);
    } else {
      const std::string target = out_file.empty() ? "/dev/null" : out_file;
      posix_spawn_file_actions_addopen(actions, 1, target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err_file.empty()) {
        // File actions run in the order added, so 1 is already the target here. Sharing one open
        // file, and so one offset, keeps the two streams from overwriting each other.
        posix_spawn_file_actions_adddup2(actions, 1, 2);
      } else {
        posix_spawn_file_actions_addopen(actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      }
    }
  });
}

// An exit with 3 gives 3; a death by SIGKILL (9) gives 128 + 9 = 137, the shell's convention.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env,
             const std::string& out_file, const std::string& err_file)
    : pid_(Spawn(argv, dir, env, out_file, -1, err_file)) {}

Child::~Child() { Kill(); }

int Child::Wait(std::chrono::milliseconds timeout) {
  // Once the child is collected, further calls return the stored code; for one that never started
  // that is -1.
  if (pid_ <= 0) return code_;
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      code_ = DecodeStatus(status);
      pid_ = -1;
      return code_;
    }
    // The child cannot be waited for, for instance because it was collected elsewhere: forget the
    // pid and leave the code at -1.
    if (r < 0) {
      pid_ = -1;
      return code_;
    }
    // Checked after the poll, so even a timeout of 0 looks once; Running() depends on it.
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// -1 alone could also mean never started, so pid_ decides. It must be read second, because Wait
// resets it on finding the child ended.
bool Child::Running() { return Wait(std::chrono::milliseconds(0)) == -1 && pid_ > 0; }

void Child::Kill() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so this wait is short; it collects the zombie. code_ keeps its -1.
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
}

PipedChild::PipedChild(const std::vector<std::string>& argv, const std::string& dir,
                       const std::vector<std::string>& env, const Files& files) {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  // Close-on-exec keeps the test's ends out of the child, while the copies dup2 makes on 0 and 1
  // lose the flag. A child holding the write end of its own input would never see that input end.
  if ((files.in.empty() && files.in_fd < 0 && pipe2(in, O_CLOEXEC) != 0) ||
      (files.out.empty() && files.out_fd < 0 && pipe2(out, O_CLOEXEC) != 0))
    return;
  pid_ = SpawnWith(argv, dir, env, [&](posix_spawn_file_actions_t* actions) {
    if (files.in_fd >= 0) posix_spawn_file_actions_adddup2(actions, files.in_fd, 0);
    else if (files.in.empty()) posix_spawn_file_actions_adddup2(actions, in[0], 0);
    else posix_spawn_file_actions_addopen(actions, 0, files.in.c_str(), O_RDONLY, 0);
    if (files.out_fd >= 0) posix_spawn_file_actions_adddup2(actions, files.out_fd, 1);
    else if (files.out.empty()) posix_spawn_file_actions_adddup2(actions, out[1], 1);
    else posix_spawn_file_actions_addopen(actions, 1, files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string err = files.err.empty() ? "/dev/null" : files.err;
    posix_spawn_file_actions_addopen(actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  });
  // The child has its copies; an output end left open here would keep ReadUntil from ever seeing
  // the end of the output.
  if (in[0] >= 0) close(in[0]);
  if (out[1] >= 0) close(out[1]);
  in_ = in[1];
  out_ = out[0];
  // ReadUntil must return to its clock when nothing is there, so reads may not block.
  if (out_ >= 0) fcntl(out_, F_SETFL, O_NONBLOCK);
}

PipedChild::~PipedChild() {
  CloseInput();
  CloseOutput();
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

void PipedChild::Type(const std::string& bytes) {
  // The negation uses the result, since GCC warns about an ignored write even under a plain cast
  // to void.
  if (in_ >= 0 && !bytes.empty()) (void)!write(in_, bytes.data(), bytes.size());
}

void PipedChild::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

// read_ grows over all calls and is never cleared, so a text that came earlier matches at once,
// and one split between two reads is still found.
std::string PipedChild::ReadUntil(const std::string& text, std::chrono::milliseconds timeout) {
  WaitUntil(
      [&] {
        char buf[4096];
        ssize_t n = -1;
        while (out_ >= 0 && (n = read(out_, buf, sizeof buf)) > 0) read_.append(buf, static_cast<size_t>(n));
        // n is 0 when every writer has closed; -1, as with an empty pipe, means poll again.
        return out_ < 0 || read_.find(text) != std::string::npos || n == 0;
      },
      timeout);
  return read_;
}

void PipedChild::CloseOutput() {
  if (out_ >= 0) close(out_);
  out_ = -1;
}

bool PipedChild::Wait(std::chrono::milliseconds timeout, End& end) {
  int status = 0;
  const bool ended = pid_ > 0 && WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
  // Also false at once for a child that never started or was already collected; `end` is left
  // untouched then.
  if (!ended) return false;
  pid_ = -1;
  end.exited = WIFEXITED(status);
  end.code = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return true;
}

VirtualDisplay::VirtualDisplay(const std::string& screen) {
  if (!HaveTool("Xvfb")) return;
  // A display number of our own, drawn at random from a wide range: Xvfb's own search
  // (-displayfd alone) starts at 0, where servers started at once race for the same stale
  // lock and one can take the other's socket. A number in use (its lock there, or the server
  // refusing it) is passed over; Xvfb writes the number to a file once it accepts clients.
  // -noreset: a server resets when its last client leaves, and one that connects meanwhile
  // (the program after a test's xdotool) is refused, so SDL found no display now and then.
  std::mt19937 pick(static_cast<uint32_t>(getpid()) ^
                    static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> numbers(1000, 30999);
  for (int attempt = 0; attempt < 8 && display_.empty(); ++attempt) {
    const std::string number = std::to_string(numbers(pick));
    if (access(("/tmp/.X" + number + "-lock").c_str(), F_OK) == 0) continue;
    const std::string fd_file = dir_.File("display");
    // A number left by the previous attempt must not be taken for this server's answer.
    std::remove(fd_file.c_str());
    xvfb_ = std::make_unique<Child>(
        std::vector<std::string>{
            "sh", "-c",
            "exec Xvfb :" + number + " -displayfd 3 -noreset -screen 0 " + screen + " -nolisten tcp 3>\"$0\"", fd_file},
        "", std::vector<std::string>{}, dir_.File("xvfb.txt"));
    // Its first start on a new, busy machine compiles the keymap and reads the fonts: slow.
    WaitUntil([&] { return !xvfb_->Running() || (!ReadFile(fd_file).empty() && ReadFile(fd_file).back() == '\n'); },
              std::chrono::seconds(60));
    // Only a live server that reported exactly the number asked for counts: "1234\n" gives
    // ":1234". Otherwise display_ stays empty and the next of at most eight attempts draws another
    // number.
    if (xvfb_->Running() && ReadFile(fd_file) == number + "\n") display_ = ":" + number;
  }
}

VirtualDisplay::~VirtualDisplay() {
  // Ended as a server likes it: killed, it would leave its lock file, and two servers that
  // start at once may both take a display whose lock is stale.
  if (xvfb_ && xvfb_->Running()) {
    kill(xvfb_->pid(), SIGTERM);
    // A server that outlasts this is killed by Child's destructor; xvfb_ is declared after dir_,
    // so it goes before the directory does.
    xvfb_->Wait(std::chrono::seconds(5));
  }
}

int RunCommand(const std::vector<std::string>& argv, std::string* output, std::chrono::milliseconds timeout,
               const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = Spawn(argv, {}, env, {}, fds[1]);
  close(fds[1]);
  if (pid <= 0) {
    close(fds[0]);
    return -1;
  }
  // Output is drained while the child runs, as one that filled the pipe would block and never end.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string out;
  const auto end = std::chrono::steady_clock::now() + timeout;
  int code = -1;
  for (;;) {
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    int status = 0;
    // Bytes written between the last read and the exit are still in the pipe, hence one more drain
    // before the code is taken.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
      code = DecodeStatus(status);
      break;
    }
    // On a timeout the result is -1, yet `output` still gets what had arrived.
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(fds[0]);
  if (output) *output = out;
  return code;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so the condition is tried at least once even with a timeout of 0.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool WaitUntilSteady(const std::function<std::string()>& sample, std::chrono::milliseconds quiet,
                     std::chrono::milliseconds timeout, std::string* settled) {
  std::string last = sample();
  return WaitUntil(
      [&] {
        // The pause sits inside the condition, so the deadline is only looked at between samples
        // and can be overrun by about one `quiet` period.
        std::this_thread::sleep_for(quiet);
        std::string now = sample();
        const bool steady = !now.empty() && now == last;
        last = std::move(now);
        if (settled) *settled = last;
        return steady;
      },
      timeout);
}

int BytesWaiting(int fd) {
  int waiting = 0;
  return ioctl(fd, FIONREAD, &waiting) == 0 ? waiting : -1;
}

bool WaitUntilStalled(int fd, std::chrono::milliseconds timeout) {
  return WaitUntilSteady(
      [fd] {
        const int waiting = BytesWaiting(fd);
        // "0" is a valid sample, so an empty pipe counts as stalled; an error gives the empty
        // string, which is never steady.
        return waiting >= 0 ? std::to_string(waiting) : std::string();
      },
      std::chrono::milliseconds(300), timeout);
}

}  // namespace qdv::test
