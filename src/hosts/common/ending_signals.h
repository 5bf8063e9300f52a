// The signals whose default action ends the process and that a handler can catch: the
// standard ones (HUP, INT, QUIT, ILL, TRAP, ABRT, BUS, FPE, USR1, SEGV, USR2, PIPE, ALRM,
// TERM, STKFLT, XCPU, XFSZ, VTALRM, PROF, POLL, PWR, SYS) and every real-time signal,
// SIGRTMIN to SIGRTMAX. (KILL cannot be caught; the two signals below SIGRTMIN belong to
// the C library's threads and cannot be handled or blocked.)
#pragma once

#include <vector>

namespace qdv {

std::vector<int> EndingSignals();

// Installs `handler` for each of EndingSignals() but those the process ignores (SIGPIPE,
// SIGXFSZ, or any its parent made it ignore) and, unless `stop_signals_too`, the stop
// signals (stop_signals.h); the signal is blocked while its handler runs.
void HandleEndingSignals(void (*handler)(int), bool stop_signals_too);

// For a handler of HandleEndingSignals once its work is done: the signal again, with its
// default action, which ends the process as the handler returns. Async-signal-safe.
void EndByDefault(int sig);

}  // namespace qdv
