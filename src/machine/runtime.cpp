// The runtime: program end through the exit-handler chain, runtime errors, and the
// random generator (a Weyl sequence mixed by xor-shift-multiply).
#include "machine/runtime.h"

#include <string_view>

#include "machine/clock.h"

namespace qdv {

void Runtime::RunChain() {
  while (exit_handler != nullptr) {
    const ExitProc handler = exit_handler;
    exit_handler = nullptr;
    // A handler that ends the program again has run the rest of the chain already; the
    // loop then finds it empty and goes on.
    try {
      handler();
    } catch (const ProgramExit&) {
    }
  }
}

void Runtime::Terminate(int code) {
  exit_code = code;
  terminating_ = true;
  RunChain();
  ended_ = true;
  final_code_ = exit_code;
  throw ProgramExit{exit_code};
}

void Runtime::Error(int code, CodeLocation where) {
  exit_code = code;
  terminating_ = true;
  RunChain();
  if (write_) {
    write_("Runtime error " + std::to_string(code) + " at " + FormatLocation(where) + ".");
    write_("\r\n");
  }
  ended_ = true;
  final_code_ = code;
  throw ProgramExit{code};
}

uint32_t Runtime::Next() {
  seed += 0x9E3779B9u;
  uint32_t z = seed;
  z ^= z >> 16;
  z *= 0x7FEB352Du;
  z ^= z >> 15;
  z *= 0x846CA68Bu;
  z ^= z >> 16;
  return z;
}

uint16_t Runtime::Random(uint16_t n) {
  const uint64_t z = Next();
  return static_cast<uint16_t>((z * n) >> 32);
}

void Runtime::Randomize() { seed = randomize_seed_ ? *randomize_seed_ : clock_.TimeOfDayHundredths(); }

std::string Runtime::FormatLocation(CodeLocation where) {
  std::string_view file = where.file ? where.file : "";
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return std::string(file) + ":" + std::to_string(where.line);
}

}  // namespace qdv
