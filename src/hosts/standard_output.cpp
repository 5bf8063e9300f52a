/*
 * Writes all bytes in order, retrying after interrupts and partial writes. The first real error is
 * kept: later writes send nothing, the runtime is told to terminate, and ExitCode reports it.
 */
#include "hosts/standard_output.h"

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "hosts/exit_codes.h"
#include "machine/runtime.h"

namespace qdv {

// With SIGPIPE ignored, a vanished reader makes write fail with EPIPE instead of killing the
// process.
StandardOutput::StandardOutput(Runtime& runtime, int fd) : runtime_(runtime), fd_(fd) { std::signal(SIGPIPE, SIG_IGN); }

void StandardOutput::Write(std::string_view bytes) {
  while (error_ == 0 && !bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd pfd {fd_, POLLOUT, 0};
      // A non-blocking descriptor that is full is waited on without a time limit, then tried
      // again.
      poll(&pfd, 1, -1);
    } else {
      error_ = n < 0 ? errno : EIO;
    }
  }
  if (error_ != 0 && !runtime_.Terminating())
    runtime_.Terminate(error_ == EPIPE ? kExitReaderGone : kExitOutputFailed);
}

int StandardOutput::ExitCode(int code, const char* program) {
  if (error_ == 0) return code;
  if (error_ == EPIPE) return kExitReaderGone;
  if (!reported_) {
    reported_ = true;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(error_));
  }
  return kExitOutputFailed;
}

}  // namespace qdv
