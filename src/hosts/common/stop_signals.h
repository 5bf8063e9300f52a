// Signals that end the program as Ctrl-Break (SIGINT, SIGTERM, SIGHUP): the handlers only
// set a flag, which the host takes. They are blocked from main's start (start_up.h) until
// a host installs them; one that came meanwhile is then handled at once.
#pragma once

namespace qdv {

enum class BlockedCalls {
  Restart,    // interrupted system calls go on (the host's loop polls the flag)
  Interrupt,  // a blocked read returns, so that the break is seen at once
};

// Blocks the stop signals in the calling thread (and the threads it starts).
void BlockStopSignals();
// Unblocks them (their handlers, or their default action, take them from here on).
void UnblockStopSignals();
// Installs the handlers, then unblocks the signals.
void InstallStopSignals(BlockedCalls calls);
// A stop signal arrived (and is still pending).
bool StopSignalPending();
// A stop signal arrived since the last call.
bool TakeStopSignal();

}  // namespace qdv
