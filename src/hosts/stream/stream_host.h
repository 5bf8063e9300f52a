// HOST: stream (RunStreamHost).
// DEPENDENCIES: standard input and output only; hosts/common, runner, machine.
// LIMITATIONS: shows no picture (the console's text only), has no host keys, no study mode
// and no pace: time is virtual.
//
// The stream host: keys are the bytes of standard input (27 Esc, 13 Enter, 0 then a scan
// code for an extended key, 3 Ctrl-Break; a line feed counts as Enter unless it follows a
// carriage return); the end of input acts as Ctrl-Break, so a run never hangs. Console
// output goes to standard output (a failed write ends the program: standard_output.h).
// Time is virtual. SIGINT, SIGTERM and SIGHUP act as Ctrl-Break; a program that reads no
// key and writes nothing is ended with 255 two seconds after one (it never sees the break).
#pragma once

#include <cstdint>
#include <functional>

#include "machine/keyboard.h"

namespace qdv {

// Turns a byte stream into key words. `read_byte` returns 0-255, or -1 at the end of input.
class ByteKeySource : public KeySource {
 public:
  explicit ByteKeySource(std::function<int()> read_byte) : read_byte_(std::move(read_byte)) {}
  void OnEmpty(Keyboard& keyboard, bool blocking) override;
  // Feeds one byte (or -1 for the end of input) to the keyboard; false at the end.
  bool Feed(Keyboard& keyboard, int byte);

 private:
  std::function<int()> read_byte_;
  bool after_cr_ = false;
  bool extended_ = false;
  bool ended_ = false;
};

// One byte of standard input, or -1 at its end (or when a stop signal arrived).
int ReadStandardInputByte();

}  // namespace qdv
