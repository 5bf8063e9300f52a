/*
 * However deep in the routine the program ends, TerminateProgram's exit arrives here as a
 * ProgramExit exception, and the platform is unbound before the caller gets control back.
 */
#include "runner/run_program.h"

#include "machine/runtime.h"
#include "platform/platform.h"
#include "program/program.h"

namespace qdv {

int RunProgramRoutine(Machine& machine, Graphics& graphics, const std::function<void()>& routine,
                      CallObserver* observer) {
  ResetProgramVariables();
  BindPlatform(&machine, &graphics, observer);
  try {
    routine();
    TerminateProgram(0);
  } catch (const ProgramExit& exit) {
    BindPlatform(nullptr, nullptr, nullptr);
    // Keeps the low byte: 256 gives 0 and -1 gives 255.
    return exit.code & 0xFF;
  } catch (...) {
    // StudySessionEnded from the study gate passes through here.
    BindPlatform(nullptr, nullptr, nullptr);
    throw;
  }
}

int RunProgram(Machine& machine, Graphics& graphics, CallObserver* observer) {
  return RunProgramRoutine(
      machine, graphics, [] { RunDemoSequence(); }, observer);
}

int ProgramPageCount() { return SequencePageCount(); }

}  // namespace qdv
