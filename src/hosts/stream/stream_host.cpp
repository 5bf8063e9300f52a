#include "hosts/stream/stream_host.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "hosts/common/host.h"
#include "hosts/common/standard_output.h"
#include "hosts/common/stop_signals.h"
#include "hosts/common/transcript.h"
#include "runner/program_runner.h"
#include "runner/session.h"

namespace qdv {

int ReadStandardInputByte() {
  for (;;) {
    if (StopSignalPending()) return -1;
    unsigned char b = 0;
    const ssize_t n = read(STDIN_FILENO, &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

bool ByteKeySource::Feed(Keyboard& keyboard, int byte) {
  if (byte < 0) {
    ended_ = true;
    keyboard.PushBreak();
    return false;
  }
  const uint8_t b = static_cast<uint8_t>(byte);
  const bool after_cr = after_cr_;
  after_cr_ = false;
  if (extended_) {
    extended_ = false;
    keyboard.Push(ExtendedKeyWord(b));
  } else if (b == 0) {
    extended_ = true;
  } else if (b == 3) {
    keyboard.PushBreak();
  } else if (b == '\n') {
    if (!after_cr) keyboard.Push(KeyWordForChar('\r'));
  } else {
    after_cr_ = (b == '\r');
    keyboard.Push(KeyWordForChar(b));
  }
  return true;
}

void ByteKeySource::OnEmpty(Keyboard& keyboard, bool blocking) {
  // Reads until a key is waiting: a pipe's keys arrive in order whatever the program polls.
  while (keyboard.Count() == 0) {
    if (ended_ || StopSignalPending()) {
      keyboard.PushBreak();
      return;
    }
    Feed(keyboard, read_byte_());
  }
}

namespace {

// A program sees the Ctrl-Break of a stop signal only at a key read or a console write; one
// that does neither is ended with 255 two seconds after the signal, as on the other hosts.
// The watch is a thread of its own that takes no signal (started while they are blocked);
// it looks for the signal every 50 ms. The host's end stops it at once and does not wait
// for it: on a busy machine the thread may not even have run yet.
class StopWatch {
 public:
  StopWatch() : thread_(Watch) {}
  ~StopWatch() {
    thread_.request_stop();
    thread_.detach();
  }
  StopWatch(const StopWatch&) = delete;
  StopWatch& operator=(const StopWatch&) = delete;

 private:
  static void Watch(std::stop_token ended) {
    using namespace std::chrono_literals;
    std::mutex mutex;
    std::condition_variable wake;
    bool over = false;
    const std::stop_callback end(ended, [&] {
      const std::lock_guard<std::mutex> lock(mutex);
      over = true;
      wake.notify_one();
    });
    std::unique_lock<std::mutex> lock(mutex);
    const auto running_after = [&](std::chrono::milliseconds wait) {
      return !wake.wait_for(lock, wait, [&] { return over; });
    };
    while (!StopSignalPending()) {
      if (!running_after(50ms)) return;
    }
    if (running_after(ProgramRunner::kBreakGrace)) ProgramRunner::Abandon();
  }

  std::jthread thread_;
};

}  // namespace

int RunStreamHost(const HostSettings& settings, std::string_view graphics_note) {
  const StopWatch watch;
  InstallStopSignals(BlockedCalls::Interrupt);
  Session session(SessionFor(settings, SessionConfig{}));  // virtual time, unpaced
  Machine& machine = session.machine();
  StandardOutput out(machine.runtime());
  Transcript transcript(machine.video(), [&out](std::string_view bytes) { out.Write(bytes); });
  bool noted = graphics_note.empty();
  ByteKeySource keys([&] {
    if (!noted && machine.video().Mode() != VideoMode::Text80x25) {
      noted = true;
      transcript.EndLine();
      out.Write(graphics_note);
    }
    return ReadStandardInputByte();
  });
  machine.keyboard().SetSource(&keys);
  machine.console().SetSink([&](std::string_view bytes) { transcript.Write(bytes); });
  const int code = settings.program ? session.RunRoutine(settings.program) : session.Run();
  return out.ExitCode(code, settings.program_name.c_str());
}

}  // namespace qdv
