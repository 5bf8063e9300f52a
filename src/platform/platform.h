// The program-facing operations: the graphics library, console, keyboard, timer, random
// generator, heap, program end and software interrupts, with 16-bit argument types. They
// are declared in the installed headers <qdv/graph.h> and <qdv/system.h> (what any program
// of the kit sees); each forwards to the bound Graphics object and Machine. The program
// includes nothing else.
//
// Every call can be observed (name and arguments, then the result) by a CallObserver;
// tests record the calls to check draw orders without looking at pixels.
#pragma once

#include <qdv/graph.h>
#include <qdv/system.h>

#include "platform/trace.h"

namespace qdv {

class Machine;
class Graphics;

// ---- Binding ---------------------------------------------------------------------------
// The machine and library the operations use, and an optional observer of every call.
void BindPlatform(Machine* machine, Graphics* graphics, CallObserver* observer = nullptr);
void SetCallObserver(CallObserver* observer);
Machine& BoundMachine();
Graphics& BoundGraphics();

}  // namespace qdv
