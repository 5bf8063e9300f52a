// Non-blocking frames to the terminal, and the bounded writes of the restore path.
#include "hosts/terminal/term_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>

namespace qdv {
namespace {

// Hands whole frames to a terminal through a non-blocking descriptor and keeps what does not fit
// for later. Submit stores a frame and calls Pump, which writes until the frame is out, the
// terminal is full, a write fails or the process is in the background; the caller repeats Pump to
// finish. The static EmergencyWrite has no object to ask, so it relies on two atomics: the
// descriptor that Open publishes and the mark of a frame stopped partway.
std::atomic<int> output_fd{-1};
std::atomic<bool> frame_cut{false};  // a frame's bytes stopped in the middle

// Monotonic milliseconds (clock_gettime is async-signal-safe).
long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// False can also mean that part of the data went out. The foreground test is repeated before each
// write because the terminal can change hands during a wait.
bool WriteBounded(int fd, const char* data, size_t n, long deadline_ms) {
  while (n > 0) {
    if (!TermOutput::Foreground(fd)) return false;
    const ssize_t w = write(fd, data, n);
    if (w > 0) {
      data += w;
      n -= static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    // A full terminal and an interrupted write both come here. Waiting only for what is left of
    // the deadline keeps repeated interruptions from extending the total.
    const long left = deadline_ms - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left));
  }
  return true;
}

}  // namespace

TermOutput::~TermOutput() { Close(); }

bool TermOutput::Open(int fd) {
  // Gives back an earlier descriptor and resets fd_ to -1, which the fallback test below relies
  // on.
  Close();
  if (!isatty(fd)) return false;
  // A description of our own when the terminal can be opened by name.
  char name[PATH_MAX];
  if (ttyname_r(fd, name, sizeof name) == 0) {
    const int own = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0 && isatty(own)) {
      fd_ = own;
      own_fd_ = true;
    } else if (own >= 0) {
      close(own);
    }
  }
  // O_NONBLOCK belongs to the open file description, so here it also affects whoever shares it;
  // Close puts the saved flags back.
  if (fd_ < 0) {
    fd_ = fd;
    saved_flags_ = fcntl(fd, F_GETFL);
    if (saved_flags_ >= 0) fcntl(fd, F_SETFL, saved_flags_ | O_NONBLOCK);
  }
  output_fd.store(fd_);
  return true;
}

void TermOutput::Close() {
  if (fd_ < 0) return;
  // Withdrawn before the close, so that an EmergencyWrite starting later goes to standard output
  // and not to a closed or reused number.
  output_fd.store(-1);
  if (own_fd_) close(fd_);
  if (!own_fd_ && saved_flags_ >= 0) fcntl(fd_, F_SETFL, saved_flags_);
  fd_ = -1;
  own_fd_ = false;
  saved_flags_ = -1;
  pending_.clear();
  sent_ = 0;
}

bool TermOutput::Submit(std::string frame) {
  if (Busy() || fd_ < 0 || failed_) return false;
  pending_ = std::move(frame);
  sent_ = 0;
  Pump();
  return true;
}

bool TermOutput::Foreground(int fd) {
  const pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();  // not the controlling terminal: no job control
}

void TermOutput::Pump() {
  // In the background the loop ends with the frame kept, so Busy() stays true until a later Pump
  // can write it.
  while (Busy() && !failed_ && Foreground(fd_)) {
    const ssize_t w = write(fd_, pending_.data() + sent_, pending_.size() - sent_);
    if (w > 0) {
      sent_ += static_cast<size_t>(w);
      bytes_written_ += static_cast<size_t>(w);
      // Set after each write because a signal may come before the next one: 300 of 1000 bytes out
      // gives true, the last byte gives false.
      frame_cut.store(Busy(), std::memory_order_relaxed);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      frame_cut.store(sent_ > 0, std::memory_order_relaxed);
      return;
    }
    // Another error or a write of zero bytes ends the output; Submit refuses frames while this is
    // set.
    failed_ = true;
  }
  if (!Busy()) {
    pending_.clear();
    sent_ = 0;
  }
}

void TermOutput::Abort() {
  if (Busy() && sent_ > 0) frame_cut.store(true);
  pending_.clear();
  sent_ = 0;
}

void TermOutput::WriteMessage(int fd, const char* data, size_t n, int timeout_ms) {
  constexpr size_t kPiece = 128;  // a terminal that polls writable takes at least this much
  const long deadline = NowMs() + timeout_ms;
  while (n > 0) {
    const long left = deadline - NowMs();
    pollfd p{fd, POLLOUT, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || !(p.revents & POLLOUT)) return;
    if (!Foreground(fd)) return;
    const ssize_t w = write(fd, data, n < kPiece ? n : kPiece);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= static_cast<size_t>(w);
  }
}

void TermOutput::EmergencyWrite(const char* data, size_t n, int timeout_ms) {
  const int fd = output_fd.load();
  const int target = fd >= 0 ? fd : STDOUT_FILENO;
  const long deadline = NowMs() + timeout_ms;
  // CAN ends an escape sequence in progress; ST ends a picture's string.
  static const char kCancel[] = "\x18\x1b\\";
  // The exchange clears the mark, so the cancel sequence goes out once, and it shares one deadline
  // with the message.
  if (frame_cut.exchange(false)) {
    if (!WriteBounded(target, kCancel, sizeof kCancel - 1, deadline)) return;
  }
  WriteBounded(target, data, n, deadline);
}

}  // namespace qdv
