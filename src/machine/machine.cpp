// The emulated PC wired together: the runtime's messages go to the console, and the
// machine starts in text mode as the BIOS leaves it.
#include "machine/machine.h"

#include <algorithm>

namespace qdv {

Machine::Machine(const MachineConfig& config)
    : config_(config),
      video_(memory_),
      bios_(memory_, video_),
      clock_(config.virtual_time, config.start_of_day_us),
      heap_(memory_, Memory::kHeapBase, std::min(config.heap_bytes, Memory::kHeapLimit - Memory::kHeapBase)),
      runtime_(clock_),
      console_(video_, bios_, keyboard_, runtime_),
      pacer_(clock_, video_),
      drive_(config.current_directory) {
  runtime_.SetMessageWriter([this](const std::string& text) { console_.WriteMessage(text); });
  video_.SetMode(VideoMode::Text80x25);
}

void Machine::CallInterrupt(uint8_t number, InterruptRegisters& regs) {
  if (number == 0x10) bios_.Interrupt10(regs);
}

}  // namespace qdv
