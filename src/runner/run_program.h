// Running the program on the calling thread: binds the program-facing operations to a
// machine and a library, resets the program-wide variables, runs the program (or one of
// its routines) until it ends through TerminateProgram, and returns its exit code.
#pragma once

#include <functional>

#include "platform/trace.h"

namespace qdv {

class Machine;
class Graphics;

// The whole program, from RunDemoSequence.
int RunProgram(Machine& machine, Graphics& graphics, CallObserver* observer = nullptr);
// Any routine of the program the same way (tests run single screens with it); a routine
// that returns ends the program like its normal end, with exit code 0.
int RunProgramRoutine(Machine& machine, Graphics& graphics, const std::function<void()>& routine,
                      CallObserver* observer = nullptr);
// The pages of a whole run of the program (the gallery writes one file each), counted by
// the sequence's own table.
int ProgramPageCount();

}  // namespace qdv
