// The emulated PC: conventional memory, VGA video and DAC, the video BIOS, keyboard,
// clock, heap, runtime and console, wired together. Tests make their own; the program
// uses the one that main wires up.
#pragma once

#include <cstdint>
#include <filesystem>

#include "machine/bios.h"
#include "machine/clock.h"
#include "machine/console.h"
#include "machine/drive.h"
#include "machine/heap.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "machine/pacer.h"
#include "machine/registers.h"
#include "machine/runtime.h"
#include "machine/video.h"

namespace qdv {

enum class Adapter : uint8_t { Vga, Mcga, None };

struct MachineConfig {
  Adapter adapter = Adapter::Vga;
  bool virtual_time = true;
  uint32_t heap_bytes = 384 * 1024;                   // a DOS program's free memory, roughly
  uint64_t start_of_day_us = 12ull * 3600 * 1000000;  // virtual clocks start at noon
  std::filesystem::path current_directory;            // the drive's folder; empty: the process's
};

class Machine {
 public:
  explicit Machine(const MachineConfig& config = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }
  Adapter adapter() const { return config_.adapter; }

  Memory& memory() { return memory_; }
  Video& video() { return video_; }
  VideoBios& bios() { return bios_; }
  Keyboard& keyboard() { return keyboard_; }
  Clock& clock() { return clock_; }
  Heap& heap() { return heap_; }
  Runtime& runtime() { return runtime_; }
  Console& console() { return console_; }
  Pacer& pacer() { return pacer_; }
  Drive& drive() { return drive_; }

  // A host whose program runs on its own thread: every real-time wait yields (clock.h).
  void SetYield(const Yield& yield) {
    clock_.SetYield(yield);
    keyboard_.SetYield(yield);
  }

  // Software interrupt. Only 10h (video BIOS) is served; others leave the registers alone.
  void CallInterrupt(uint8_t number, InterruptRegisters& regs);

 private:
  MachineConfig config_;
  Memory memory_;
  Video video_;
  VideoBios bios_;
  Keyboard keyboard_;
  Clock clock_;
  Heap heap_;
  Runtime runtime_;
  Console console_;
  Pacer pacer_;
  Drive drive_;
};

}  // namespace qdv
