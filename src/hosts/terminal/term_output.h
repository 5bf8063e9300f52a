// The terminal host's output: whole frames written without ever blocking the host's loop.
//
// The terminal gets a description of its own opened non-blocking (so that the shell's,
// shared with standard input, stays as it was). A frame is handed over whole; what the
// terminal does not take at once is written by Pump() when poll says it can take more.
// While a frame is still on its way a new one is refused: the host drops it and composes
// the next from the newest picture once the terminal has drained.
//
// In the background (job control: the terminal belongs to the shell or another job) nothing
// is written: a frame waits, the restore path's writes are left out.
//
// NOTE: the restore path (signal handlers included) writes through EmergencyWrite, which
// is async-signal-safe and gives up after a bounded wait, so a stalled terminal never
// keeps the process from ending.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace qdv {

class TermOutput {
 public:
  TermOutput() = default;
  ~TermOutput();
  TermOutput(const TermOutput&) = delete;
  TermOutput& operator=(const TermOutput&) = delete;

  // Opens the terminal on `fd` for writing; false when it is not a terminal.
  bool Open(int fd);
  void Close();
  int fd() const { return fd_; }

  // True while a frame is still being written.
  bool Busy() const { return sent_ < pending_.size(); }
  // Starts writing `frame`; false (the frame is dropped) while the previous one is busy.
  bool Submit(std::string frame);
  // Writes what the terminal takes now, without waiting.
  void Pump();
  // The terminal refused a write for good (it went away).
  bool Failed() const { return failed_; }
  // Bytes handed to the terminal so far.
  size_t BytesWritten() const { return bytes_written_; }

  // Any thread, also in a signal handler: writes `n` bytes, waiting at most about
  // `timeout_ms` for a terminal that does not read. A frame cut short before is ended
  // first (its escape sequence cancelled), so what follows is understood.
  static void EmergencyWrite(const char* data, size_t n, int timeout_ms);
  // Writes `n` bytes to another descriptor (standard error) that may be a terminal which
  // does not read: in pieces small enough to never block, each once poll allows it, for
  // at most about `timeout_ms`.
  static void WriteMessage(int fd, const char* data, size_t n, int timeout_ms);
  // Async-signal-safe: false when `fd` is a terminal whose foreground process group is not
  // this process's.
  static bool Foreground(int fd);
  // Drops the rest of the current frame (the terminal is left mid-frame; the next
  // EmergencyWrite cancels it).
  void Abort();

 private:
  int fd_ = -1;
  bool own_fd_ = false;
  int saved_flags_ = -1;  // when the description is shared: its flags to put back
  std::string pending_;
  size_t sent_ = 0;
  bool failed_ = false;
  size_t bytes_written_ = 0;
};

}  // namespace qdv
