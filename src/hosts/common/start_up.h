// The first thing any main of a host calls, before anything opens a file or a connection:
//   - the stop signals (SIGINT, SIGTERM, SIGHUP) are blocked until InstallStopSignals takes
//     them (stop_signals.h), so one that comes during start-up is handled, not a kill;
//   - standard input, output and error are made safe: a closed one is reopened on /dev/null,
//     so that no file or connection (an X display, say) gets its number, and is remembered
//     as closed (a write to a closed standard output then fails: standard_output.h);
//   - SIGPIPE and SIGXFSZ are ignored: a reader gone away or a file grown past `ulimit -f`
//     is a failed write with its own exit code, not a kill past the exit handler.
// NOTE: a signal that comes while the system still loads the program (before main) gets
// its default action: the shell then shows 128 + its number.
// DEPENDENCIES: stop_signals.h.
#pragma once

namespace qdv {

void PrepareProcess();

// True when descriptor `fd` (0, 1 or 2) was closed when PrepareProcess ran.
bool StandardDescriptorClosed(int fd);

// Ignores SIGPIPE and SIGXFSZ (PrepareProcess does it; a host may do it again).
void IgnoreFailedWriteSignals();

}  // namespace qdv
