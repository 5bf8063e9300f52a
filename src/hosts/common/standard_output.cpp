#include "hosts/common/standard_output.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hosts/common/exit_codes.h"
#include "hosts/common/start_up.h"
#include "machine/runtime.h"

namespace qdv {
namespace {

// Writes all of `bytes` to `fd`, waiting while a non-blocking descriptor is full; the errno
// of a failed write, or 0. Standard output closed at the start is only held by /dev/null.
int WriteAll(int fd, std::string_view bytes) {
  if (StandardDescriptorClosed(fd) && !bytes.empty()) return EBADF;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd pfd {
        fd, POLLOUT, 0
      };
      poll(&pfd, 1, -1);
    } else {
      return n < 0 ? errno : EIO;
    }
  }
  return 0;
}

// The exit code after a failed write with `error`; the message for all but a broken pipe.
int FailedWriteCode(int error, const char* program) {
  if (error == EPIPE) return kExitReaderGone;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(error));
  return kExitOutputFailed;
}

}  // namespace

StandardOutput::StandardOutput(Runtime& runtime, int fd) : runtime_(runtime), fd_(fd) { IgnoreFailedWriteSignals(); }

void StandardOutput::Write(std::string_view bytes) {
  if (error_ == 0) error_ = WriteAll(fd_, bytes);
  if (error_ != 0 && !runtime_.Terminating()) runtime_.Terminate(error_ == EPIPE ? kExitReaderGone : kExitOutputFailed);
}

int StandardOutput::ExitCode(int code, const char* program) {
  if (error_ == 0) return code;
  if (reported_) return error_ == EPIPE ? kExitReaderGone : kExitOutputFailed;
  reported_ = true;
  return FailedWriteCode(error_, program);
}

int WriteStandardOutput(std::string_view text, const char* program) {
  IgnoreFailedWriteSignals();
  const int error = WriteAll(STDOUT_FILENO, text);
  return error == 0 ? kExitNormal : FailedWriteCode(error, program);
}

}  // namespace qdv
