// Standard output for the program's console output (the stream host's transcript, the
// window host's echo): each piece written whole with write(2), nothing buffered to lose.
//
// A failed write ends the output (later pieces are dropped) and ends the program through
// its exit-handler chain, like every other way out: a reader gone away (EPIPE) quietly with
// kExitReaderGone, any other error (ENOSPC, EIO, ...) with kExitOutputFailed and, once the
// host is done, one message on standard error (see exit_codes.h). A standard output that
// was closed at the start (start_up.h) fails every write with EBADF. SIGPIPE and SIGXFSZ
// are ignored for the whole process from the first StandardOutput on, so that a reader
// gone away or a file past its size limit (EFBIG) is a failed write and not a kill past the
// exit handler.
// DEPENDENCIES: machine/runtime.h (Terminate), exit_codes.h, start_up.h.
#pragma once

#include <unistd.h>

#include <string_view>

namespace qdv {

class Runtime;

class StandardOutput {
 public:
  // Writes to `fd` (tests pass another descriptor) for the program of `runtime`.
  explicit StandardOutput(Runtime& runtime, int fd = STDOUT_FILENO);

  // Writes all of `bytes`, waiting while a non-blocking descriptor is full; the first
  // failure ends the program (Runtime::Terminate) unless it is ending already.
  // NOTE: call it on the program's thread, where the console's sink runs.
  void Write(std::string_view bytes);

  // The errno of the failed write, or 0.
  int Error() const { return error_; }
  // The process's exit code for a program that ended with `code`: `code` while every write
  // succeeded, else kExitReaderGone or kExitOutputFailed; the latter writes
  // "PROGRAM: cannot write to standard output: REASON" on standard error (once).
  int ExitCode(int code, const char* program);

 private:
  Runtime& runtime_;
  int fd_;
  int error_ = 0;
  bool reported_ = false;
};

// Writes `text` whole to standard output when no program runs (--help, --version): the
// exit code, 0 when it was written, else as ExitCode gives it (with the same message).
int WriteStandardOutput(std::string_view text, const char* program);

}  // namespace qdv
