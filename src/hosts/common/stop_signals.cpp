#include "hosts/common/stop_signals.h"

#include <atomic>
#include <csignal>

namespace qdv {
namespace {

std::atomic<bool> stop_signal{false};

extern "C" void OnStopSignal(int) { stop_signal.store(true); }

}  // namespace

void InstallStopSignals(BlockedCalls calls) {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = calls == BlockedCalls::Restart ? SA_RESTART : 0;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool StopSignalPending() { return stop_signal.load(); }

bool TakeStopSignal() { return stop_signal.exchange(false); }

}  // namespace qdv
