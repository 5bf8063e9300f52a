// The gallery ended by a signal while it writes a page: the temporary file goes with it.
// A page is written in well under a millisecond, so the test does not race it: it traces the
// gallery's main thread, and when that thread is about to write to a temporary file it sends
// the signal to that thread and lets it go. The write ends, the signal is handled before the
// rename could follow.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

namespace fs = std::filesystem;

// The path that the traced process's descriptor `fd` refers to.
std::string PathOf(pid_t pid, long fd) {
  std::error_code error;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error).string();
}

// Runs the gallery into `dir` and sends `sig` to it as it begins to write a temporary file.
// Returns how the gallery ended (wait status), or -1 when it never wrote one.
int EndWhileWritingAPage(const std::string& dir, int sig) {
  const std::string gallery = std::string(QDV_BIN_DIR) + "/qdvdemo-gallery";
  const pid_t pid = fork();
  if (pid == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execl(gallery.c_str(), gallery.c_str(), "--out", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);  // stopped at its exec
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  long temporary_fd = -1;
  int pass_on = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass_on)));
    if (waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) return -1;
    pass_on = 0;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass_on = WSTOPSIG(status);  // a signal of its own: delivered as it would be
      continue;
    }
    __ptrace_syscall_info info{};
    ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info);
    if (info.op == PTRACE_SYSCALL_INFO_EXIT && temporary_fd < 0 && info.exit.rval >= 0 &&
        PathOf(pid, info.exit.rval).find(".tmp-") != std::string::npos) {
      temporary_fd = info.exit.rval;
    } else if (info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_write &&
               static_cast<long>(info.entry.args[0]) == temporary_fd) {
      break;
    }
  }
  syscall(SYS_tgkill, pid, pid, sig);
  ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(10'000);
  }
  return status;
}

TEST(GallerySignals, TheTemporaryFileGoesWithTheProcess) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGRTMIN + 2}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    const int status = EndWhileWritingAPage(dir.path(), sig);
    ASSERT_NE(status, -1) << "the gallery wrote no temporary file";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "wait status " << status;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
  }
}

}  // namespace
}  // namespace qdv::test
