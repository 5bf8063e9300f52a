// A bare emulated PC for the machine's own tests: virtual time, keys typed ahead into the
// buffer, and an end of input that acts as Ctrl-Break so that no test can hang on a read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "machine/machine.h"

namespace qdv::test {

class EndOfInputBreaks : public KeySource {
 public:
  void OnEmpty(Keyboard& keyboard, bool blocking) override {
    if (blocking) keyboard.PushBreak();
  }
};

class MachineTest : public ::testing::Test {
 protected:
  MachineTest() {
    machine.keyboard().SetSource(&end_of_input);
    machine.console().SetSink([this](std::string_view bytes) { console.append(bytes); });
  }
  ~MachineTest() override { machine.keyboard().SetSource(nullptr); }

  // Key words typed ahead (the buffer holds 15).
  void Type(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) ASSERT_TRUE(machine.keyboard().Push(w));
  }
  void Type(std::string_view chars) {
    for (char c : chars) ASSERT_TRUE(machine.keyboard().Push(KeyWordForChar(static_cast<uint8_t>(c))));
  }

  // Runs `body` as the program thread would; returns the exit code, or -1 when it returned.
  template <typename Body>
  int RunUntilExit(Body body) {
    try {
      body();
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }

  std::string TextRow(int row) const {
    std::string s;
    for (int col = 0; col < Video::kTextCols; ++col)
      s.push_back(static_cast<char>(const_cast<Machine&>(machine).video().TextCell(row, col) & 0xFF));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  Machine machine;
  EndOfInputBreaks end_of_input;
  std::string console;  // what the sink received
};

}  // namespace qdv::test
