// The exit codes of qdvdemo, one table for the hosts, --help and the manual page.
//
//   0    the normal end, 2 at the mode prompt, Esc at a key wait
//   1    graphics could not be started (any reason but a missing driver file), or the
//        host asked for with --host cannot run here
//   2    a bad command line (nothing was started)
//   74   a write to standard output failed (closed at the start, a full disk, a file size
//        limit, an I/O error); one message on standard error says why (74 is EX_IOERR of
//        sysexits.h)
//   141  standard output's reader went away (a broken pipe): the program ends quietly,
//        with the code a shell shows for a writer ended by SIGPIPE (128 + 13)
//   255  Ctrl-Break (Ctrl+C), SIGINT, SIGTERM, SIGHUP, a closed window or a lost terminal
//   n    runtime error n (203: heap exhausted, 204: a block freed that was not taken)
//
// NOTE: every way out runs the program's exit-handler chain first (it returns the display
// to text mode); only a program that does not stop after a Ctrl-Break is ended without it,
// with 255, two seconds later.
#pragma once

namespace qdv {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitStartUpFailed = 1;
inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitOutputFailed = 74;
inline constexpr int kExitReaderGone = 141;
inline constexpr int kExitBreak = 255;

// The table above as --help prints it (and so the manual page).
struct ExitCodeMeaning {
  const char* code;
  const char* meaning;  // a '\n' continues it on the next line
};
inline constexpr ExitCodeMeaning kExitCodeMeanings[] = {
    {"0", "the normal end, 2 at the prompt, Esc at a screen's wait"},
    {"1",
     "graphics could not start (a bad driver file, no graphics hardware), or the host\n"
     "asked for with --host cannot run here"},
    {"2", "a bad command line (nothing was started)"},
    {"74",
     "standard output could not be written (closed, a full disk, a file size limit,\n"
     "an I/O error)"},
    {"141", "standard output's reader went away (a broken pipe)"},
    {"203", "runtime error 203: the program's heap is exhausted"},
    {"204", "runtime error 204: a block freed that was not allocated"},
    {"255", "Ctrl-Break (Ctrl+C, a closed window, SIGINT, SIGTERM, SIGHUP)"},
};

}  // namespace qdv
