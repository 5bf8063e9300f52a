// The gallery's --animate: the frames of each page as a window would present them, at the
// pace of the period PC on the virtual clock, sampled every kFrameMicros; a page whose
// program loops between drawing and polling for a key (an animated screen) gets an APNG
// of its first kLengthMicros.
//
// Conventions: a page starts after the previous page's key read. The fourth KeyPressed poll
// in a row with no other call between is idle (the program only waits; an animation loop
// may poll three times in a row). A poll followed by another call is a turn of an
// animation loop, and a page of at least kMinTurns turns is animated. Only frames of the
// page's first frame size are kept (a mode switch inside a page ends its animation), except
// that a file begun in text mode begins anew when graphics starts (a program's first page
// may start graphics).
// A page's file starts on its first drawn frame: frames published before the page began
// (the previous page) and the blank screen it starts from are left out, and its
// kLengthMicros count from that frame.
// Frames are written at 4:3 as a window shows them, kWidth x kHeight: each pixel one
// emulated pixel (nearest, so every row of the file is a whole emulated row), the 320 pixels
// of a row twice each, the 200 rows of the 320 x 200 mode two or three times each, the 400
// of the 320 x 400 mode once or twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apng.h"
#include "platform/trace.h"

namespace qdv {

class Machine;

class AnimationRecorder {
 public:
  static constexpr uint64_t kFrameMicros = 50'000;      // 20 frames a second
  static constexpr uint64_t kLengthMicros = 4'000'000;  // four seconds of each screen
  static constexpr int kMinTurns = 3;
  static constexpr int kIdlePolls = 4;
  static constexpr int kWidth = 640, kHeight = 480;

  explicit AnimationRecorder(Machine& machine) : machine_(machine) {}

  // Every library call of the program, before it runs.
  void Before(const TraceCall& call);
  // The last calls were kIdlePolls KeyPressed polls in a row.
  bool IdlePoll() const { return idle_poll_; }
  // The page has been recorded for its full length.
  bool Done() const;
  bool Animated() const { return turns_ >= kMinTurns && !frames_.empty(); }
  // Writes the page's APNG (ending now); false if it cannot be written.
  bool Write(const std::string& path);
  // Forgets the page; the next one starts now.
  void StartPage();

 private:
  void Sample(uint64_t now);

  Machine& machine_;
  std::vector<AnimationFrame> frames_;
  std::vector<uint8_t> before_;  // the picture shown when the page began
  int width_ = 0, height_ = 0;
  bool text_first_ = false;  // the file's first frame is of text mode
  uint64_t start_us_ = 0, last_frame_us_ = 0, last_seq_ = 0;
  bool started_ = false;  // the page's first drawn frame is recorded
  int turns_ = 0;
  int calls_since_poll_ = 0;
  int polls_in_a_row_ = 0;
  bool after_poll_ = false, idle_poll_ = false;
};

}  // namespace qdv
