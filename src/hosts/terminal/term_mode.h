// The terminal's mode while the terminal host runs, and its restoration on every way out.
//
// Enter(): raw mode (no echo, no line editing, no signals from keys: Ctrl-C and Ctrl-Z come
// as bytes), the alternate screen, no line wrap, the cursor hidden, the title saved.
// Restore(): all of that undone; async-signal-safe, idempotent, and bounded in time: a
// terminal that does not read gets 200 ms in all (TermOutput's EmergencyWrite).
//
// Signals: every catchable signal whose default ends the process (ending_signals.h: QUIT,
// USR1, USR2, ALRM, XCPU, VTALRM, PROF, PWR, POLL, STKFLT, the crash signals SEGV, BUS,
// ILL, FPE, ABRT, TRAP, SYS, and the real-time signals) restores the terminal and is raised
// again with its default action. INT, TERM and HUP are stop requests (stop_signals.h);
// PIPE and XFSZ are ignored (start_up.h), as is any signal the process was started
// ignoring. TSTP, TTIN and TTOU ask the host to suspend (TakeSuspendRequest); CONT and
// WINCH are reported to the host too.
//
// Job control: in the background (the terminal's foreground process group is not ours)
// the terminal is never touched, neither its settings nor its screen; the process stops
// itself with SIGTTOU ("Stopped (tty output)") until it is in the foreground again.
#pragma once

#include <signal.h>

#include <string_view>

namespace qdv {

namespace term_mode {

// Saves the settings of the terminal on `in_fd` and enters raw mode and the full screen
// (written through TermOutput, which must be open), after waiting stopped for the
// foreground if started in the background; false (nothing changed) when the settings
// cannot be read or set.
bool Enter(int in_fd);
// Enters raw mode and the full screen again after a suspension or a stop from outside (the
// settings saved by Enter stay).
bool Reenter();
// Async-signal-safe: the terminal as it was before Enter (the screen, then the settings).
void Restore();
// Extra output for Restore to send first (e.g. deleting the pictures the terminal keeps);
// at most 63 bytes, set before any picture is sent.
void SetLeaveExtra(std::string_view bytes);
// The terminal's suspend character (normally Ctrl-Z), or -1.
int SuspendChar();
// Installs the handlers described above (once).
void InstallSignalHandlers();

bool TakeSuspendRequest();
bool TakeContinued();
bool TakeResized();

// True while the terminal's foreground process group is this process's.
bool Foreground();
// Restores the terminal (in the foreground) and stops the process group as job control
// does: with SIGTSTP when in the foreground, else SIGTTOU, again as long as it is continued
// in the background. Returns true once continued in the foreground (the terminal is still
// restored; call Reenter), false when a stop signal came (a stopped process sees it when
// continued: the shell's kill sends SIGCONT after it). The signals must reach the calling
// thread only (BlockHostSignals), so that they are seen as soon as it is continued.
bool StopUntilForeground();
// Blocks the signals the host takes (stop, job control, resize) in the calling thread, to
// be inherited by the threads it starts; the previous mask in `before`.
void BlockHostSignals(sigset_t* before);
bool StopUntilForeground();

}  // namespace term_mode
}  // namespace qdv
