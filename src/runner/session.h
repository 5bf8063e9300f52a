// A session: one emulated machine and one graphics library wired for the program. Every
// host and tool starts the program through a session (on its own thread, or on a program
// thread with ProgramRunner); none builds a machine or a library itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "machine/machine.h"
#include "platform/trace.h"

namespace qdv {

class Graphics;

struct SessionConfig {
  bool virtual_time = true;              // Delay advances the clock without sleeping
  bool paced = false;                    // run at the pace of a period PC
  std::filesystem::path data_directory;  // the machine's current directory (empty: the process's)
  std::vector<uint16_t> typed_keys;      // BIOS key words in the buffer before the program starts
};

class Session {
 public:
  explicit Session(const SessionConfig& config = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Machine& machine() { return *machine_; }
  // The library, for the runner's own readers of its state (study mode).
  const Graphics& graphics() const { return *graphics_; }

  // Runs the whole program on this thread and returns its exit code.
  int Run(CallObserver* observer = nullptr);
  // Runs one routine of the program the same way (a routine that returns ends with 0).
  int RunRoutine(void (*routine)(), CallObserver* observer = nullptr);

 private:
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Graphics> graphics_;
};

}  // namespace qdv
