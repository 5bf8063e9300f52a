// The real program on its program thread in a benchmark's process, with a host loop in
// miniature that takes its frames as the hosts do.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "machine/machine.h"
#include "runner/program_runner.h"

namespace qdv {

// A host loop in miniature: takes every new frame, every 4 ms, for `duration`; returns
// the number of frames taken.
inline int HostLoop(Machine& machine, VideoSnapshot& frame, std::chrono::steady_clock::duration duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  uint64_t seq = machine.video().PublishedSeq();
  int frames = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    if (machine.video().PublishedSeq() != seq) {
      seq = machine.video().CopySnapshot(frame);
      ++frames;
    }
  }
  return frames;
}

// Waits until no new frame has come for `quiet` (the program waits for a key).
inline void WaitQuiet(Machine& machine, std::chrono::steady_clock::duration quiet) {
  uint64_t seq = machine.video().PublishedSeq();
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - since < quiet) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const uint64_t now_seq = machine.video().PublishedSeq();
    if (now_seq != seq) {
      seq = now_seq;
      since = std::chrono::steady_clock::now();
    }
  }
}

// Starts the program, answers the mode prompt with "0" once it shows, and waits until the
// first screen waits for its key.
inline void StartAtFirstScreen(ProgramRunner& runner) {
  runner.Start();
  WaitQuiet(runner.machine(), std::chrono::milliseconds(200));
  runner.machine().keyboard().Push(0x0B30);
  WaitQuiet(runner.machine(), std::chrono::milliseconds(500));
}

}  // namespace qdv
