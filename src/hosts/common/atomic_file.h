// Files written whole or not at all: the bytes go to a temporary file beside the target
// (".NAME.tmp-PID-N" in the same directory), which is renamed over the target only once it
// is complete and closed without error. On any failure the temporary file is removed and
// the target is left as it was: a full disk or a failed run leaves no broken file behind.
// A program that installs RemoveTemporaryFileOnSignals also removes it when a signal ends
// the process while a file is being written (one writer at a time is covered so).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace qdv {

// Writes the file `path` through `fill`, which writes into the open file and returns false
// when it fails. True on success; else false, and `error` (when given) says what failed,
// e.g. "No space left on device".
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& fill,
                         std::string* error = nullptr);

// Every signal whose default ends the process (ending_signals.h, the stop signals
// included) first removes the temporary file being written, then ends the process by its
// default action. Unblocks the stop signals (start_up.h blocks them).
void RemoveTemporaryFileOnSignals();

}  // namespace qdv
