// The runtime: the exit-handler chain, program end, runtime errors and the random
// generator.
//
// Program end: TerminateProgram sets the exit code, runs the chain (each handler is taken
// off before it is called and may install the next one), then ends the program thread by
// throwing ProgramExit, which the thread's top level catches.
//
// Random generator: the 32-bit state is the whole seed. Each step adds the Weyl constant
// 9E3779B9h and mixes the sum (xor-shift-multiply), so every seed, 0 included, starts a
// sequence of full period 2^32. Random(n) scales the 32-bit output: (out * n) >> 32.
#pragma once

#include <qdv/records.h>  // ExitProc

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qdv {

class Clock;

// Where in the program's source a call was made (file and line of the caller).
struct CodeLocation {
  const char* file = "";
  int line = 0;
};

// Thrown by TerminateProgram once the handlers have run; caught at the program thread's top.
struct ProgramExit {
  int code;
};

class Runtime {
 public:
  explicit Runtime(Clock& clock) : clock_(clock) {}

  ExitProc exit_handler = nullptr;
  int exit_code = 0;

  // Runs the exit-handler chain and ends the program thread with `code`.
  [[noreturn]] void Terminate(int code);
  // Runtime error n: the handlers run, then "Runtime error n at LOCATION." is written.
  [[noreturn]] void Error(int code, CodeLocation where);

  // Where runtime-error messages and other late output go (the console).
  void SetMessageWriter(std::function<void(const std::string&)> writer) { write_ = std::move(writer); }

  bool Terminating() const { return terminating_; }
  bool Ended() const { return ended_; }
  int FinalCode() const { return final_code_; }

  // The generator.
  uint32_t seed = 0;
  uint32_t Next();
  uint16_t Random(uint16_t n);
  void Randomize();
  // Tools that need repeatable runs make Randomize give this seed.
  void SetRandomizeSeed(std::optional<uint32_t> seed) { randomize_seed_ = seed; }

  static std::string FormatLocation(CodeLocation where);

 private:
  void RunChain();
  Clock& clock_;
  bool terminating_ = false;
  bool ended_ = false;
  int final_code_ = 0;
  std::optional<uint32_t> randomize_seed_;
  std::function<void(const std::string&)> write_;
};

}  // namespace qdv
