// Signals that end the program as Ctrl-Break (SIGINT, SIGTERM, SIGHUP): the handlers only
// set a flag, which the host takes.
#pragma once

namespace qdv {

enum class BlockedCalls {
  Restart,    // interrupted system calls go on (the host's loop polls the flag)
  Interrupt,  // a blocked read returns, so that the break is seen at once
};

void InstallStopSignals(BlockedCalls calls);
// A stop signal arrived (and is still pending).
bool StopSignalPending();
// A stop signal arrived since the last call.
bool TakeStopSignal();

}  // namespace qdv
