// The program: start-up dialogue, graphics start, the fixed sequence of screens, and the
// exit handler that always closes graphics.
#pragma once

#include "graphics/types.h"
#include "machine/runtime.h"

namespace qdv {

class Machine;
class Graphics;
class CallObserver;

// The program entry; never returns (it ends through TerminateProgram).
[[noreturn]] void RunDemoSequence();
// Returns only when graphics runs; otherwise ends the program.
void StartGraphics();
// Detection routine of the user driver PLANE256.
int16_t DetectVga256();
// Exit handler: puts the previous handler back and closes graphics.
void CloseGraphicsOnExit();

// Runs the whole program on this thread with the given machine and library and returns
// its exit code. Resets the program-wide variables first, so it may run more than once.
int RunProgram(Machine& machine, Graphics& graphics, CallObserver* observer = nullptr);
// Runs any routine of the program the same way (tests run single screens with it).
int RunProgramRoutine(Machine& machine, Graphics& graphics, void (*routine)(), CallObserver* observer = nullptr);

}  // namespace qdv
