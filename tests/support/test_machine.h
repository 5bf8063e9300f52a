// A test machine: the emulated PC with virtual time, the graphics library, a call recorder
// and scripted keys, for running the whole program or one screen on the test's own thread:
// the one harness of the screen tests. A test may watch every call of the screen before and
// after it runs (to look at the screen or the DAC in the middle of an animation), take the
// screen as the user sees it at each key wait, and place things by the mode's geometry.
//
// Keys are scripted like the stream host's input: bytes, 27 Esc, 13 Enter, 0 then a scan
// code for an extended key, 3 Ctrl-Break. Typed keys wait from the start. When no key is
// left (and no autopilot runs), an empty poll or a key read acts as the end of input:
// Ctrl-Break, so a run can never hang.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "platform/trace.h"
#include "support/paths.h"

namespace qdv::test {

// A mode's screen and the work area the window frame leaves in it, in absolute pixels: the
// default font is 8 pixels high, so the work area lies 13 rows below the top and above the
// bottom, one column inside the sides.
struct ModeGeometry {
  int max_x, max_y;    // the screen's largest coordinates
  int x1, y1, x2, y2;  // the work area
  int Width() const { return x2 - x1; }
  int Height() const { return y2 - y1; }
};
ModeGeometry GeometryOf(int mode);

// The screen as it stood at a key wait.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Whether any pixel of the rectangle (inclusive) has a colour other than 0.
  bool AnyLit(int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (At(x, y) != 0) return true;
    return false;
  }
};

using CallHook = std::function<void(const TraceCall&)>;

class ScriptedKeys : public KeySource {
 public:
  void OnEmpty(Keyboard& keyboard, bool blocking) override;

  struct Entry {
    int polls_before;  // empty polls before this key arrives (0: waiting at once)
    int word;          // BIOS word, or -1 for Ctrl-Break
  };
  std::deque<Entry> script;
  int autopilot_polls = 0;        // > 0: a Space after this many empty polls, forever
  int empty_polls = 0;            // empty polls since the last key arrived
  long total_polls = 0;           // every empty poll
  std::function<void()> at_wait;  // called at the first empty poll or key read after a key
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

  // Every call of the screen (of RunScreen's screen, or of the whole RunProgram) is shown
  // to `before_call` before it runs and to `after_call` once it ran and is in `calls`.
  CallHook before_call, after_call;
  // When set, the graphics screen at each key wait (the first empty poll or key read after
  // a key) goes to `pages`: keys scripted with PressAfterPolls(1) give one picture a wait.
  bool capture_pages = false;
  std::vector<Picture> pages;

  // Runs the whole program from RunDemoSequence; returns the exit code.
  int RunProgram();
  // Starts graphics in `mode` (0: 320 x 200, 1: 320 x 400) as the program does, with the
  // build's driver file (the machine's current directory is the build's bin directory by
  // default) and a fixed seed, then runs `screen`; returns the exit code (0 when the
  // screen returns). `screen_start` is then the index in `calls` of its first call. The
  // screen may be any callable: one that sets a seed or an aspect ratio first, say.
  int RunScreen(int mode, const std::function<void()>& screen);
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

 private:
  // Records every call and shows the screen's calls to the hooks.
  class Watch : public CallObserver {
   public:
    explicit Watch(TestMachine& tm) : tm_(tm) {}
    void Before(const TraceCall& call) override;
    void After(const TraceCall& call) override;
    bool screen_running = false;

   private:
    TestMachine& tm_;
  };
  void CapturePage();
  Watch watch_{*this};
};

}  // namespace qdv::test
