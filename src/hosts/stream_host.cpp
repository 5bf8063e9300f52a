#include "hosts/stream_host.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "driver/program.h"
#include "graphics/graphics.h"
#include "hosts/host.h"
#include "hosts/transcript.h"
#include "machine/machine.h"

namespace qdv {
namespace {

std::atomic<bool> stop_requested{false};

extern "C" void OnStopSignal(int) { stop_requested.store(true); }

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns so the break is seen
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

// One byte of standard input, or -1 at its end (or when a stop signal arrived).
int ReadStdinByte() {
  for (;;) {
    if (stop_requested.load()) return -1;
    unsigned char b = 0;
    const ssize_t n = read(STDIN_FILENO, &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

}  // namespace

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
    if (ended_ || stop_requested.load()) {
      keyboard.PushBreak();
      return;
    }
    Feed(keyboard, read_byte_());
  }
}

int RunStreamHost() {
  InstallStopSignals();
  MachineConfig config;
  config.virtual_time = true;
  Machine machine(config);
  Graphics graphics(machine);
  ByteKeySource keys(ReadStdinByte);
  machine.keyboard().SetSource(&keys);
  Transcript transcript(machine.video(), [](std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  });
  machine.console().SetSink([&](std::string_view bytes) { transcript.Write(bytes); });
  const int code = RunProgram(machine, graphics);
  std::fflush(stdout);
  return code;
}

}  // namespace qdv
