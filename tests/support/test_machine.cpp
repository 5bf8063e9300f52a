/*
 * Runs the program, or one screen of it, on a machine whose keyboard is fed from a script and
 * whose console output, pages and calls are recorded. Type, TypeLater and PressAfterPolls queue
 * keys, which ScriptedKeys hands over when the keyboard runs empty. RunProgram and RunScreen pass
 * the Watch observer along, and its screen_running flag limits the test's own hooks to the part of
 * interest. Queue the keys before running, since an exhausted script sends a break unless the
 * autopilot is on.
 */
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
    // Byte 3 is Ctrl-C; the negative word makes OnEmpty push a break and not a key.
    if (b == 3) {
      word = -1;
    } else if (b == 0 && i + 1 < bytes.size()) {
      word = ExtendedKeyWord(static_cast<uint8_t>(bytes[++i]));
    } else {
      word = KeyWordForChar(b);
    }
    script.push_back({polls_before, word});
    // Only the first key carries the delay; the rest follow it without one.
    polls_before = 0;
  }
}

}  // namespace

// Mode 0 gives a bottom row of 199 and a last value of 199 - 13 = 186; other modes give 399 and
// 386.
ModeGeometry GeometryOf(int mode) {
  const int max_y = mode == 0 ? 199 : 399;
  return ModeGeometry{319, max_y, 1, 13, 318, max_y - 13};
}

void ScriptedKeys::OnEmpty(Keyboard& keyboard, bool blocking) {
  // Only at the start of a wait, so repeated polls do not report the same page again.
  if (at_wait && empty_polls == 0) at_wait();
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
    // A blocking read cannot poll again, so it gets its key whatever the delay. Otherwise a delay
    // of 3 is met at the third empty poll, as the count was raised above.
    if (blocking || script.front().polls_before <= 0 || empty_polls >= script.front().polls_before) {
      // This key, and the keys typed right after it, are waiting now.
      deliver(script.front().word);
      script.pop_front();
      // Stops at a full buffer; the keys left over wait for the next empty poll.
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
  // The machine keeps a pointer to `keys`, which the destructor takes back.
  machine.keyboard().SetSource(&keys);
  machine.console().SetSink([this](std::string_view bytes) { console.append(bytes); });
  machine.runtime().SetRandomizeSeed(kTestSeed);
  // The program looks for its driver file in the machine's current directory.
  if (config.current_directory.empty()) machine.drive().SetCurrentDirectory(BinDir());
  keys.at_wait = [this] { CapturePage(); };
}

void TestMachine::CapturePage() {
  const Video& video = machine.video();
  if (!capture_pages || !video.IsGraphics()) return;
  const uint8_t* p = video.Pixels();
  pages.push_back({video.Width(), video.Height(),
                   std::vector<uint8_t>(p, p + static_cast<size_t>(video.Width()) * video.Height())});
}

void TestMachine::Watch::Before(const TraceCall& call) {
  if (screen_running && tm_.before_call) tm_.before_call(call);
}

void TestMachine::Watch::After(const TraceCall& call) {
  // Every call is recorded, including those before the screen starts; screen_start marks where its
  // own begin.
  tm_.calls.After(call);
  if (screen_running && tm_.after_call) tm_.after_call(call);
}

TestMachine::~TestMachine() { machine.keyboard().SetSource(nullptr); }

void TestMachine::Type(std::string_view bytes) { Script(keys.script, bytes, 0); }

void TestMachine::TypeLater(std::string_view bytes) { Script(keys.script, bytes, 1); }

void TestMachine::PressAfterPolls(int polls, uint8_t ch) { keys.script.push_back({polls, KeyWordForChar(ch)}); }

int TestMachine::RunProgram() {
  watch_.screen_running = true;
  const int code = qdv::RunProgram(machine, graphics, &watch_);
  watch_.screen_running = false;
  return code;
}

int TestMachine::RunScreen(int mode, const std::function<void()>& screen) {
  const int code = RunProgramRoutine(
      machine, graphics,
      [&] {
        SelectedMode = static_cast<int16_t>(mode);
        StartGraphics();
        // Taken after StartGraphics, so that the calls of the start-up lie before this index.
        screen_start = calls.calls().size();
        watch_.screen_running = true;
        screen();
      },
      &watch_);
  watch_.screen_running = false;
  return code;
}

uint8_t TestMachine::Pixel(int x, int y) const {
  const Video& video = const_cast<Machine&>(machine).video();
  // Outside the screen, or in text mode, the answer is 0, the same as for a pixel of colour 0.
  if (!video.IsGraphics() || x < 0 || y < 0 || x >= video.Width() || y >= video.Height()) return 0;
  return video.Pixels()[y * video.Width() + x];
}

std::string TestMachine::TextRow(int row) const {
  const Video& video = const_cast<Machine&>(machine).video();
  std::string s;
  // The low byte of a cell is the character; the high byte, its attribute, is dropped.
  for (int col = 0; col < Video::kTextCols; ++col) s.push_back(static_cast<char>(video.TextCell(row, col) & 0xFF));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace qdv::test
