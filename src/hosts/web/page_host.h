// HOST: web page (PageHost; web_main.cpp binds it to the page's script).
// DEPENDENCIES: runner (the session), machine, hosts/common (render, transcript, cp437,
// the key tables); emscripten with Asyncify for the page itself.
// LIMITATIONS: one thread, shared with the browser (see NOTE); screenshots and fullscreen
// are the page script's; no terminal, no standard input.
//
// The web page's host, without the browser: the program on the page's own thread, the
// screen as RGBA pixels for a canvas, the page's keys, the speed. web_main.cpp binds it to
// the page's script; tests drive it with a yield of their own.
//
// NOTE: the page has one thread, which the program shares with the browser. Every wait of
// the program (a key read, a Delay, the pacer's sleeps) calls the page's yield, which gives
// the thread back to the browser until a key arrives or the wait's time is up. At unlimited
// speed the program may not wait at all, so a key poll that finds no key also yields once
// kPollYieldEvery has passed since the last yield: frames and key events keep flowing. A
// poll the pacer found idle (a page's key wait) yields until a key, up to kIdleYield.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/host_keys.h"
#include "hosts/common/study_panel.h"
#include "machine/keyboard.h"
#include "machine/video.h"
#include "runner/session.h"
#include "runner/study.h"

namespace qdv {

class Transcript;

struct PageCallbacks {
  Yield yield;                                    // gives the thread to the page
  std::function<void(std::string_view)> console;  // console output as UTF-8
};

// What the page's tests and status line read.
struct PageStatus {
  bool running = false;
  int exit_code = -1;           // of the last run, -1 before its end
  uint32_t keys = 0;            // keys (and Ctrl-Breaks) given to this run
  uint32_t asks_since_key = 0;  // times the program found no key since the last one arrived
  // The program waits for a key: in a key read, or polling again and again without one (a
  // page's key wait; an animation, which runs until a key).
  bool waiting = false;
};

class PageHost : private KeySource {
 public:
  static constexpr std::chrono::milliseconds kPollYieldEvery{16};
  static constexpr std::chrono::milliseconds kIdleYield{250};  // an idle poll's wait for a key

  PageHost(PageCallbacks callbacks, std::filesystem::path data_directory);
  ~PageHost() override;

  // Runs the program from its start, on this thread, until it ends; returns its exit code.
  // The last screen stays readable until the next run.
  int Run();
  // What Run runs: the routine of a program of the kit (nullptr, at first: qdvdemo's own).
  void SetProgram(void (*program)()) { program_ = program; }

  // A key event of the page (KeyboardEvent.code and the shift state): keys and Ctrl-Break
  // go to the program, Ctrl+F11 / Ctrl+F12 change the speed here, and the other host keys
  // (fullscreen, screenshot) are for the page to do.
  KeyEvent Key(std::string_view code, const KeyMods& mods);
  void Break();

  // The speed in per cent of the period machine's (Pacer::kUnlimited for unlimited), kept
  // from run to run.
  void SetSpeedPercent(int percent);
  void StepSpeed(int delta);
  int SpeedPercent() const { return speed_percent_; }

  // Renders the last published frame (RGBA, row by row) when it changed since the last
  // call, or text mode's blink phase did, or `force`; true when the pixels are new.
  bool UpdateFrame(bool blink_on, bool force);
  // The program has published a frame that UpdateFrame has not rendered yet.
  bool FramePending() const;
  const uint32_t* FramePixels() const { return pixels_.data(); }
  // The part of the frame the last UpdateFrame changed (all of it after a change of size or
  // when forced), so that the page redraws only that: a blinking cursor is one cell.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Rect FrameChanged() const { return changed_; }
  int FrameWidth() const { return width_; }
  int FrameHeight() const { return height_; }
  bool FrameIsText() const { return snapshot_->mode == VideoMode::Text80x25; }

  const PageStatus& Status() const { return status_; }

  // Study mode (Ctrl+F1 to F4, or the page's buttons): the panel beside the picture, the
  // pause, one more call, on to the key wait. The panel is shown from run to run.
  void Study(HostAction action);
  bool PanelShown() const { return panel_shown_; }
  // Renders the panel (RGBA, row by row) for a picture `height` pixels tall (`width` 0:
  // beside the picture), or for a box of `width` x `height` pixels (below it).
  void UpdatePanel(int width, int height);
  const uint32_t* PanelPixels() const { return panel_pixels_.data(); }
  int PanelWidth() const { return panel_.width; }
  int PanelHeight() const { return panel_.height; }
  // The pointer on screen pixel (x, y) of the picture (negative: off it); while held the
  // panel says which call drew that pixel.
  void PointAt(int x, int y);
  // The screen pixels to outline now (empty: none).
  PixelBox Outline();
  // The study record now (a default one before the first run).
  StudyView StudyNow() const;
  // The page's timeline: held, the program goes to the `call`th call, back by a replay of
  // the run (study.h) or on in this session; false when it is not held there.
  bool GoTo(uint64_t call);
  StudyTimeline Timeline() const;

 private:
  void OnEmpty(Keyboard& keyboard, bool blocking) override;
  void StartSession(uint64_t replay_to);
  void TakeBack();
  void YieldToPage(std::chrono::microseconds max);
  void KeyGiven();
  void ConsoleOut(std::string_view bytes);
  Rect ChangedPart() const;

  PageCallbacks callbacks_;
  std::filesystem::path data_directory_;
  void (*program_)() = nullptr;
  std::unique_ptr<Session> session_;
  std::unique_ptr<qdv::Study> study_;
  std::optional<qdv::Study::Back> back_;  // a step back asked for before the program was held
  uint64_t go_to_ = 0;                    // the call the next session replays up to
  bool panel_shown_ = false;
  PanelGeometry panel_;
  std::vector<uint32_t> panel_pixels_;
  ChangeOutline outline_;
  std::unique_ptr<Transcript> transcript_;
  int speed_percent_;
  PageStatus status_;
  std::chrono::steady_clock::time_point last_yield_{};

  std::unique_ptr<VideoSnapshot> snapshot_;
  static constexpr uint64_t kNoFrameShown = UINT64_MAX;  // no frame of this session shown yet
  uint64_t shown_seq_ = 0;
  bool shown_blink_ = true;
  std::vector<uint8_t> indexes_;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> previous_;
  int width_ = 0, height_ = 0;
  Rect changed_;
};

}  // namespace qdv
