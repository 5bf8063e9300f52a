// Study mode: a record of the program's calls for a person to read, and a gate that can
// hold the program between two calls.
//
// The record keeps the last calls (identical calls in a row as one entry with a count),
// each with the library's state after it and the box of the screen pixels it changed; the
// page's title; and, while the program is held, the call about to run. The gate sits in
// the observer's Before, on the program thread: while paused, the program waits there, with
// the emulated clock stopped (so resuming brings no burst of catching up). A step lets
// exactly one more call through; running on to the key wait lets calls through up to the
// next KeyPressed or ReadKey and holds that one. A Ctrl-Break (from a key, a closed window
// or a signal) ends the pause, so the program can end as it always does.
//
// Going back in time: the record also keeps the session's history (study_history.h). To go
// back, a host ends the held session (EndSession) and starts a fresh one of the same
// history (Restart), which runs on virtual time without holding up to the call wanted and
// holds there; the keys and seeds of the history are given again at their calls on the way.
//
// NOTE: Before and After run on the program thread; every other member may be called from
// any thread (the host's).
//
// DEPENDENCIES: runner/library_state.h (state and box), the machine (clock, video,
// keyboard) and the library's state, read on the program thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/clock.h"
#include "platform/trace.h"
#include "runner/drawn_text.h"
#include "runner/library_state.h"
#include "runner/page_title.h"
#include "runner/study_history.h"

namespace qdv {

class Graphics;
class Machine;

// One entry of the record: a call (or identical calls in a row).
struct StudyCall {
  uint64_t number = 0;  // the program's calls counted from 1 (of the last repeat)
  CallRecorder::Stored call;
  uint32_t repeats = 1;
  LibraryState state;  // after the call
  PixelBox changed;    // the pixels it changed (of all its repeats); empty: none, or not tracked
};

// A pixel of the picture pointed at while the program is held, and who drew it.
struct PointedPixel {
  int x = 0, y = 0;            // on the screen
  int view_x = 0, view_y = 0;  // in the viewport
  uint8_t colour = 0;
  uint8_t r = 0, g = 0, b = 0;  // the DAC's 6-bit levels of that colour
  uint64_t writer = 0;          // the call that last changed it (0: none since the panel showed)
  std::optional<CallRecorder::Stored> writer_call;
};

// What a host shows: a consistent copy of the record.
struct StudyView {
  std::string title;                            // the page's title ("" until drawn)
  std::vector<StudyCall> calls;                 // oldest first, the newest last
  LibraryState state;                           // after the newest call
  bool paused = false;                          // a pause was asked for (the program may still be finishing a call)
  bool held = false;                            // the program waits at the gate
  std::optional<CallRecorder::Stored> next;     // while held: the call about to run, as given
  std::optional<CallRecorder::Stored> running;  // paused, not yet held: the call that still runs
  uint64_t calls_done = 0;                      // every call the program has finished
  uint64_t calls_started = 0;                   // every call the program has begun (a held one included)
  PixelBox last_changed;                        // of the newest call that changed pixels
  uint64_t last_changed_number = 0;             // that call's number (0: none yet)
  std::optional<PointedPixel> pointed;          // while held, the pixel a host points at
};

// Thrown out of the gate on the program thread when the host ends a held session for a
// fresh one of the same history; whoever runs the session catches it.
struct StudySessionEnded {};

// The calls of the page the program is on: the first, the furthest the history has reached
// on that page, and the one the program is held before (or runs now).
struct StudyTimeline {
  uint64_t first = 0, last = 0, now = 0;
};

class Study : public CallObserver {
 public:
  static constexpr size_t kKeptCalls = 64;

  Study(Machine& machine, const Graphics& graphics);

  // Host thread, once the previous session's program has ended (EndSession): the record
  // starts anew for the next session of the same history, on `machine` and `graphics`. Its
  // program runs without holding up to the call that is the `call`th to begin; there
  // `arrived` runs on the program thread (the session goes on in real time from there) and
  // the program is held. A blocking key read that the history has no key for is held
  // early. The host's settings (tracking, the pixel pointed at, the yield) stay.
  void Restart(Machine& machine, const Graphics& graphics, uint64_t call, std::function<void()> arrived);
  // Host thread: ends the held program, which throws StudySessionEnded out of the gate.
  void EndSession();
  // Lets the program run, the history's future given again, up to the `call`th call and
  // holds it there (or at a blocking key read that has no key).
  void RunTo(uint64_t call);
  // Where to go back to: one call back from where the program is held (before the last
  // call, while it runs), or the first call of its page (of the page before, when held
  // there already); 0: nowhere.
  enum class Back : uint8_t { OneCall, PageStart };
  uint64_t BackTarget(Back back) const;
  StudyTimeline Timeline() const;
  // The program's console output is new, not the replay of output the host has shown
  // already: hosts copy the console only then (program thread).
  bool Echoes() const { return calls_started_.load(std::memory_order_relaxed) > quiet_through_; }
  // Waits up to `timeout` for the program to be held where Restart or RunTo sent it.
  bool WaitArrived(std::chrono::milliseconds timeout) const;

  // Program thread.
  void Before(const TraceCall& call) override;
  void After(const TraceCall& call) override;

  // Any thread.
  void Pause();
  void Resume();
  void TogglePause();
  // Paused: one more call runs. Running: the program is held before its next call.
  void Step();
  // Runs on to the next KeyPressed or ReadKey and holds the program there.
  void RunToKeyWait();
  // A host whose program runs on the host's own thread (the web page) gives its yield: a
  // held program then hands the thread to the host while it waits, instead of blocking it.
  // Set before the program starts.
  void SetYield(Yield yield) { yield_ = std::move(yield); }
  // Whether to find the pixels each call changed (a compare of the screen after each
  // drawing call): a host turns it on while it shows the panel.
  void TrackChanges(bool on);
  // A host points at screen pixel (x, y) of the picture; View() then says, while the
  // program is held, what the pixel is and which call last changed it (kept while changes
  // are tracked). Unpoint: pointing at nothing.
  void Point(int x, int y);
  void Unpoint();
  StudyView View() const;
  // The texts drawn in the bitmap font, kept for every host (drawn_text.h).
  const TextRecord& texts() const { return texts_; }
  bool Paused() const;
  // Waits up to `timeout` until the program is held with at least `calls_done` calls done;
  // true if it is (tests and hosts that step in scripts).
  bool WaitHeld(uint64_t calls_done, std::chrono::milliseconds timeout) const;
  // The same, held before the call that is the `call`th to begin (calls inside a call, such
  // as a detection routine's, count where they begin).
  bool WaitHeldBefore(uint64_t call, std::chrono::milliseconds timeout) const;

 private:
  void Hold(std::unique_lock<std::mutex>& lock, const TraceCall& call);
  void KeepWriter(uint64_t number, const TraceCall& call);
  // Program thread, under the lock: the history's keys of call `number` into the buffer;
  // the hold Restart or RunTo asked for, once there.
  void Replay(std::unique_lock<std::mutex>& lock, uint64_t number, const TraceCall& call);
  void KeySeen(uint16_t word, bool replayed);
  void Watch();
  uint64_t Position() const;  // under the lock: the call held before, or the last begun

  Machine* machine_;
  const Graphics* graphics_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // the gate's settings or the held state changed
  bool paused_ = false;
  bool run_to_key_wait_ = false;
  uint32_t steps_ = 0;  // calls allowed through while paused
  bool held_ = false;
  std::optional<CallRecorder::Stored> next_;
  std::optional<CallRecorder::Stored> running_;
  std::deque<StudyCall> calls_;
  LibraryState state_;
  uint64_t calls_done_ = 0;
  std::atomic<uint64_t> calls_started_{0};
  PixelBox last_changed_;
  uint64_t last_changed_number_ = 0;
  std::string title_;
  std::atomic<bool> gate_armed_{false};  // paused or running on to a key wait
  std::atomic<bool> track_{false};
  std::optional<std::pair<int, int>> pointed_;
  StudyHistory history_;
  size_t fed_ = 0;                 // keys of the history given to this session (or passed)
  size_t unseen_replayed_ = 0;     // of those, given but not yet seen by the program
  uint64_t hold_at_ = 0;           // hold before this call (0: no such hold)
  std::function<void()> arrived_;  // at that hold, first
  bool end_session_ = false;
  uint64_t quiet_through_ = 0;  // the frontier when this session began

  TextRecord texts_;

  // Program thread only.
  Yield yield_;
  PageTitle page_title_;
  // Written on the program thread; read by View while the program is held.
  ChangedPixels pixels_;
  std::map<uint64_t, CallRecorder::Stored> writers_;  // the calls some pixel's writer names
  bool tracking_ = false;
  uint64_t pixels_before_ = 0;
  uint32_t mode_sets_before_ = 0;
};

}  // namespace qdv
