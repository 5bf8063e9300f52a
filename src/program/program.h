// The program: start-up dialogue, graphics start, the fixed sequence of screens, and the
// exit handler that always closes graphics.
#pragma once

#include <cstdint>

namespace qdv {

// The program entry; never returns (it ends through TerminateProgram).
[[noreturn]] void RunDemoSequence();
// Returns only when graphics runs (its exit handler installed); otherwise ends the program.
void StartGraphics();
// Every program-wide variable back to its value at the program's start.
void ResetProgramVariables();
// The screens of the sequence, and the pages of a whole run: the start-up prompt's and
// every screen's (where the program waits for a key; the gallery writes one file each).
int SequenceScreenCount();
int SequencePageCount();

}  // namespace qdv
