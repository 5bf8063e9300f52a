// A test machine: the emulated PC with virtual time, the graphics library, a call recorder
// and scripted keys, for running the whole program or one screen on the test's own thread.
//
// Keys are scripted like the stream host's input: bytes, 27 Esc, 13 Enter, 0 then a scan
// code for an extended key, 3 Ctrl-Break. Typed keys wait from the start. When no key is
// left (and no autopilot runs), an empty poll or a key read acts as the end of input:
// Ctrl-Break, so a run can never hang.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "platform/trace.h"
#include "support/paths.h"

namespace qdv::test {

class ScriptedKeys : public KeySource {
 public:
  void OnEmpty(Keyboard& keyboard, bool blocking) override;

  struct Entry {
    int polls_before;  // empty polls before this key arrives (0: waiting at once)
    int word;          // BIOS word, or -1 for Ctrl-Break
  };
  std::deque<Entry> script;
  int autopilot_polls = 0;  // > 0: a Space after this many empty polls, forever
  int empty_polls = 0;      // empty polls since the last key arrived
  long total_polls = 0;     // every empty poll
};

class TestMachine {
 public:
  explicit TestMachine(MachineConfig config = {});
  ~TestMachine();

  Machine machine;
  Graphics graphics;
  CallRecorder calls;
  ScriptedKeys keys;
  std::string console;  // everything the console wrote; line ends as "\n"

  // Keys typed ahead: all waiting from the start (within the buffer's 15 keys; the rest
  // follow as the buffer empties).
  void Type(std::string_view bytes);
  // Keys that arrive only once every key before them has been read (at the next key read
  // or empty poll), typed ahead from then on.
  void TypeLater(std::string_view bytes);
  // One key that arrives after `polls` KeyPressed polls have found nothing.
  void PressAfterPolls(int polls, uint8_t ch = ' ');
  // From now on a Space after every `polls` empty polls, as the gallery does.
  void Autopilot(int polls) { keys.autopilot_polls = polls; }

  // Runs the whole program from RunDemoSequence; returns the exit code.
  int RunProgram();
  // Starts graphics in `mode` (0: 320 x 200, 1: 320 x 400) as the program does, with the
  // build's driver file (the machine's current directory is the build's bin directory by
  // default) and a fixed seed, then runs `screen`; returns the exit code (0 when the
  // screen returns). `screen_start` is then the index in `calls` of its first call.
  int RunScreen(int mode, void (*screen)());
  size_t screen_start = 0;

  // Absolute screen pixel (0 outside the screen).
  uint8_t Pixel(int x, int y) const;
  // A text-mode row's characters, trailing blanks removed.
  std::string TextRow(int row) const;
  // Calls made by the screen (from screen_start), formatted "Name(a,b,...)" or with the
  // text: "DrawTextAt(10,4,\"...\")".
  std::vector<std::string> ScreenCalls() const { return calls.Lines(screen_start); }
  // The same, leaving out the calls named in `skip`.
  std::vector<std::string> ScreenCallsExcept(const std::vector<std::string>& skip) const {
    return calls.LinesExcept(skip, screen_start);
  }
};

}  // namespace qdv::test
