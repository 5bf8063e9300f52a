#include "support/test_machine.h"

#include <filesystem>

#include "platform/platform.h"
#include "program/base/variables.h"
#include "program/program.h"
#include "runner/run_program.h"

namespace qdv::test {
namespace {

constexpr uint32_t kTestSeed = 1;

// Words of the stream host's byte protocol: 0 then a scan code is an extended key.
void Script(std::deque<ScriptedKeys::Entry>& script, std::string_view bytes, int polls_before) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    int word;
    if (b == 3) {
      word = -1;
    } else if (b == 0 && i + 1 < bytes.size()) {
      word = ExtendedKeyWord(static_cast<uint8_t>(bytes[++i]));
    } else {
      word = KeyWordForChar(b);
    }
    script.push_back({polls_before, word});
    polls_before = 0;
  }
}

// What RunScreen runs: the program's start-up in the requested mode, then the screen.
int screen_mode = 0;
void (*screen_routine)() = nullptr;
size_t* screen_start_out = nullptr;
CallRecorder* screen_calls = nullptr;

void StartThenScreen() {
  SelectedMode = static_cast<int16_t>(screen_mode);
  StartGraphics();
  *screen_start_out = screen_calls->calls().size();
  screen_routine();
}

}  // namespace

void ScriptedKeys::OnEmpty(Keyboard& keyboard, bool blocking) {
  if (!blocking) {
    ++total_polls;
    ++empty_polls;
  }
  auto deliver = [&](int word) {
    empty_polls = 0;
    if (word < 0) keyboard.PushBreak();
    else keyboard.Push(static_cast<uint16_t>(word));
  };
  if (!script.empty()) {
    if (blocking || script.front().polls_before <= 0 || empty_polls >= script.front().polls_before) {
      // This key, and the keys typed right after it, are waiting now.
      deliver(script.front().word);
      script.pop_front();
      while (!script.empty() && script.front().polls_before <= 0 && keyboard.Count() < Keyboard::kCapacity) {
        deliver(script.front().word);
        script.pop_front();
      }
    }
    return;
  }
  if (autopilot_polls > 0) {
    if (blocking || empty_polls >= autopilot_polls) deliver(KeyWordForChar(' '));
    return;
  }
  deliver(-1);  // end of input
}

TestMachine::TestMachine(MachineConfig config) : machine(config), graphics(machine) {
  machine.keyboard().SetSource(&keys);
  machine.console().SetSink([this](std::string_view bytes) { console.append(bytes); });
  machine.runtime().SetRandomizeSeed(kTestSeed);
  // The program looks for its driver file in the machine's current directory.
  if (config.current_directory.empty()) machine.drive().SetCurrentDirectory(BinDir());
}

TestMachine::~TestMachine() { machine.keyboard().SetSource(nullptr); }

void TestMachine::Type(std::string_view bytes) { Script(keys.script, bytes, 0); }

void TestMachine::TypeLater(std::string_view bytes) { Script(keys.script, bytes, 1); }

void TestMachine::PressAfterPolls(int polls, uint8_t ch) { keys.script.push_back({polls, KeyWordForChar(ch)}); }

int TestMachine::RunProgram() { return qdv::RunProgram(machine, graphics, &calls); }

int TestMachine::RunScreen(int mode, void (*screen)()) {
  screen_mode = mode;
  screen_routine = screen;
  screen_start_out = &screen_start;
  screen_calls = &calls;
  return RunProgramRoutine(machine, graphics, StartThenScreen, &calls);
}

uint8_t TestMachine::Pixel(int x, int y) const {
  const Video& video = const_cast<Machine&>(machine).video();
  if (!video.IsGraphics() || x < 0 || y < 0 || x >= video.Width() || y >= video.Height()) return 0;
  return video.Pixels()[y * video.Width() + x];
}

std::string TestMachine::TextRow(int row) const {
  const Video& video = const_cast<Machine&>(machine).video();
  std::string s;
  for (int col = 0; col < Video::kTextCols; ++col) s.push_back(static_cast<char>(video.TextCell(row, col) & 0xFF));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace qdv::test
