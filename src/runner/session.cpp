/*
 * Builds the machine, then the library on top of it, and queues the typed keys before either run
 * function hands both to the program runner.
 */
#include "runner/session.h"

#include "graphics/graphics.h"
#include "runner/run_program.h"

namespace qdv {
namespace {

MachineConfig ConfigFor(const SessionConfig& config) {
  MachineConfig machine;
  machine.virtual_time = config.virtual_time;
  machine.current_directory = config.data_directory;
  return machine;
}

}  // namespace

// machine_ is declared before graphics_, so it exists when the library takes it and is destroyed
// after it.
Session::Session(const SessionConfig& config)
    : machine_(std::make_unique<Machine>(ConfigFor(config))), graphics_(std::make_unique<Graphics>(*machine_)) {
  machine_->pacer().Enable(config.paced);
  for (const uint16_t word : config.typed_keys) machine_->keyboard().Push(word);
}

Session::~Session() = default;

int Session::Run(CallObserver* observer) { return RunProgram(*machine_, *graphics_, observer); }

int Session::RunRoutine(void (*routine)(), CallObserver* observer) {
  return RunProgramRoutine(*machine_, *graphics_, routine, observer);
}

}  // namespace qdv
