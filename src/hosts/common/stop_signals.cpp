/*
 * Three signals set one atomic flag, which the host looks at with StopSignalPending or takes with
 * TakeStopSignal.
 */
#include "hosts/common/stop_signals.h"

#include <pthread.h>

#include <atomic>
#include <csignal>

namespace qdv {
namespace {

std::atomic<bool> stop_signal{false};

extern "C" void OnStopSignal(int) { stop_signal.store(true); }

void MaskStopSignals(int how) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  pthread_sigmask(how, &set, nullptr);
}

}  // namespace

void BlockStopSignals() { MaskStopSignals(SIG_BLOCK); }

void UnblockStopSignals() { MaskStopSignals(SIG_UNBLOCK); }

void InstallStopSignals(BlockedCalls calls) {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = calls == BlockedCalls::Restart ? SA_RESTART : 0;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  // Last, because a signal held back until now is delivered here and must find its handler, not
  // the default action that ends the process.
  UnblockStopSignals();
}

bool StopSignalPending() { return stop_signal.load(); }

// Reading and clearing are one step, so a signal arriving between them is not lost.
bool TakeStopSignal() { return stop_signal.exchange(false); }

}  // namespace qdv
