/*
 * Lists the catchable ending signals, hooks one handler to those not ignored, and lets it finish
 * by raising the signal again.
 */
#include "hosts/common/ending_signals.h"

#include <csignal>

namespace qdv {

std::vector<int> EndingSignals() {
  std::vector<int> out = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                          SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                          SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) out.push_back(sig);
  return out;
}

void HandleEndingSignals(void (*handler)(int), bool stop_signals_too) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int sig : EndingSignals()) {
    if (!stop_signals_too && (sig == SIGINT || sig == SIGTERM || sig == SIGHUP)) continue;
    struct sigaction before {};
    // A null new action only reads the current one, so an ignored signal stays ignored.
    if (sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

void EndByDefault(int sig) {
  // The default must be back before raise, or the handler would be entered again.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace qdv
