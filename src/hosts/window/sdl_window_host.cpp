// HOST: window (RunWindowHost).
// DEPENDENCIES: SDL2 (video and events; a renderer, or the software picture where there is
// no GPU), Xlib (the display's errors), both loaded when a window is wanted
// (sdl_library.h), hosts/common, runner, machine.
// LIMITATIONS: needs a display SDL2 can open (auto picks the terminal or the stream where
// there is none, and a build without SDL2 has window_fallback.cpp instead); a lost display
// ends the program as a Ctrl-Break, it cannot be reopened.
//
// The window host: the machine's screen in an SDL2 window, text mode (720 x 400, the
// 8 x 16 font in 9 x 16 cells, blinking cursor) and both graphics modes alike, shown at
// 4:3 in a resizable window, letterboxed, with vsync.
//
// Sharp scaling: the picture is first enlarged by whole multiples with nearest-neighbour
// sampling, then scaled linearly to the 4:3 area; when the area is itself a whole multiple
// the first step is all. The DAC is applied to every presented frame, so palette changes
// show at once. Keys: see sdl_keys.h. The speed of the emulated machine shows in the title.
// Console output is copied to standard output, the same bytes as the stream host's
// transcript (transcript.h; a failed write ends the program: standard_output.h); the
// host's own messages (a screenshot saved) go to standard error.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "hosts/common/exit_codes.h"
#include "hosts/common/host.h"
#include "hosts/common/screenshot.h"
#include "hosts/common/shown_text.h"
#include "hosts/common/standard_output.h"
#include "hosts/common/stop_signals.h"
#include "hosts/common/transcript.h"
#include "hosts/window/sdl_display.h"
#include "hosts/window/sdl_keys.h"
#include "hosts/window/sdl_library.h"
#include "hosts/window/sdl_screen.h"
#include "hosts/window/sdl_study_panel.h"
#include "machine/machine.h"
#include "runner/program_runner.h"

namespace qdv {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(267);  // 16 frames at 60 Hz
constexpr int kEventWaitMs = 4;
constexpr auto kFrameInterval = std::chrono::microseconds(16'667);  // without vsync: 60 Hz
constexpr auto kNoticeTime = std::chrono::seconds(2);

bool DisplayConfigured() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// The title: the speed, whether study mode holds the program, and a notice while it is
// fresh.
class Title {
 public:
  Title(SDL_Window* window, ProgramRunner& runner, std::string name)
      : window_(window), runner_(runner), name_(std::move(name)) {
    Show();
  }
  void Notice(std::string text) {
    notice_ = std::move(text);
    notice_until_ = SteadyClock::now() + kNoticeTime;
    Show();
  }
  void Show() {
    std::string title = name_ + " - speed " + Pacer::SpeedLabel(runner_.machine().pacer().SpeedPercent());
    if (paused_) title += " - paused";
    if (!notice_.empty()) title += " - " + notice_;
    sdl.SetWindowTitle(window_, title.c_str());
  }
  void Paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Show();
  }
  void Tick(SteadyClock::time_point now) {
    if (notice_.empty() || now < notice_until_) return;
    notice_.clear();
    Show();
  }

 private:
  SDL_Window* window_;
  ProgramRunner& runner_;
  std::string name_;
  std::string notice_;
  SteadyClock::time_point notice_until_{};
  bool paused_ = false;
};

// The console's copy on standard output, the same bytes as the stream host's transcript;
// the host's own messages go to standard error.
class Echo {
 public:
  Echo(Runtime& runtime, const Video& video, std::string name)
      : out_(runtime),
        name_(std::move(name)),
        transcript_(video, [this](std::string_view bytes) { out_.Write(bytes); }) {}
  // Program thread.
  void Write(std::string_view bytes) { transcript_.Write(bytes); }
  // Host thread: `line` as a line of its own on standard error.
  static void Message(const std::string& line) {
    const std::string text = line + "\n";
    (void)!write(STDERR_FILENO, text.data(), text.size());
  }
  int ExitCode(int code) { return out_.ExitCode(code, name_.c_str()); }

 private:
  StandardOutput out_;
  std::string name_;
  Transcript transcript_;
};

void TakeScreenshot(Machine& machine, VideoSnapshot& frame, const HostSettings& settings, Title& title, Echo& echo) {
  machine.video().CopySnapshot(frame);
  const std::optional<std::filesystem::path> path =
      SaveScreenshot(frame, settings.screenshot_directory, settings.program_name);
  if (!path) {
    title.Notice("the screenshot could not be saved");
    echo.Message(settings.program_name + ": could not write the screenshot in " +
                 ShownText(std::filesystem::absolute(settings.screenshot_directory).string()));
    return;
  }
  std::error_code ec;
  const std::string shown = ShownText(std::filesystem::absolute(*path, ec).lexically_normal().string());
  title.Notice("screenshot " + shown);
  echo.Message(settings.program_name + ": screenshot saved as " + shown);
}

// The host's loop, one turn at a time: the events of up to kEventWaitMs, the stop
// requests, the title and the cursor's blink, then a frame when one is due.
class WindowLoop {
 public:
  WindowLoop(const HostSettings& settings, std::unique_ptr<Screen> screen)
      : settings_(settings),
        screen_(std::move(screen)),
        runner_(StartingRunner(settings)),
        title_(screen_->window(), *runner_, settings.program_name),
        study_(runner_->study()) {
    // Each session's console (a step back starts a fresh one) copied once to standard output.
    runner_->SetWiring([this](Machine& machine) {
      echo_ = std::make_unique<Echo>(machine.runtime(), machine.video(), settings_.program_name);
      machine.console().SetSink([this](std::string_view bytes) {
        if (runner_->study().Echoes()) echo_->Write(bytes);
      });
    });
  }

  int Run() {
    WatchDisplay(screen_->window(), runner_.get());
    runner_->Start();
    while (!runner_->Finished()) {
      if (runner_->Tick()) redraw_ = true;
      TakeEvents();
      TakeStops();
      const auto now = SteadyClock::now();
      Tick(now);
      if (FrameDue(now)) Present(now);
    }
    return End();
  }

 private:
  static std::unique_ptr<ProgramRunner> StartingRunner(const HostSettings& settings) {
    const SessionConfig session = SessionFor(settings, ProgramRunner::RealTimeSession());
    auto runner = std::make_unique<ProgramRunner>(settings.program, session);
    runner->machine().pacer().SetSpeedPercent(settings.speed_percent);
    return runner;
  }

  void TakeEvents() {
    SDL_Event event;
    if (!sdl.WaitEventTimeout(&event, kEventWaitMs)) return;
    do {
      Take(event);
    } while (sdl.PollEvent(&event));
  }

  void Take(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: runner_->RequestStop(); break;
      case SDL_MOUSEMOTION: study_.PointAt(event.motion.x, event.motion.y, true); break;
      case SDL_WINDOWEVENT: TakeWindowEvent(event.window); break;
      case SDL_KEYDOWN: TakeKey(event.key); break;
      default: break;
    }
  }

  void TakeWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_LEAVE) study_.PointAt(0, 0, false);
    if (event.event == SDL_WINDOWEVENT_CLOSE) runner_->RequestStop();
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) screen_->KeepMinimumSize();
    screen_->Invalidate();
    study_.Invalidate();
    redraw_ = true;  // exposed, resized, restored: draw again
  }

  void TakeKey(const SDL_KeyboardEvent& event) {
    const WindowKey key = TranslateSdlKey(event.keysym.scancode, event.keysym.mod);
    switch (key.action) {
      case WindowKeyAction::Key: machine().keyboard().Push(key.word); break;
      case WindowKeyAction::Break: machine().keyboard().PushBreak(); break;
      case WindowKeyAction::Host: TakeHostKey(key.host, event.repeat != 0); break;
      case WindowKeyAction::None: break;
    }
  }

  // A key of the host's own; `repeat`: the key is held down.
  void TakeHostKey(HostAction action, bool repeat) {
    switch (action) {
      case HostAction::ToggleFullscreen:
        if (!repeat) screen_->ToggleFullscreen();
        redraw_ = true;
        break;
      case HostAction::Screenshot:
        if (!repeat) TakeScreenshot(machine(), *frame_, settings_, title_, *echo_);
        break;
      case HostAction::Slower:
      case HostAction::Faster:
        machine().pacer().StepSpeed(action == HostAction::Faster ? 1 : -1);
        title_.Show();
        break;
      case HostAction::StudyPanel:
      case HostAction::StudyPause:
        if (!repeat) study_.Handle(action, screen_->window(), screen_->Fullscreen());
        redraw_ = true;
        break;
      case HostAction::StudyStep:  // held down, it steps on
      case HostAction::StudyRunToKeyWait:
        study_.Handle(action, screen_->window(), screen_->Fullscreen());
        redraw_ = true;
        break;
      case HostAction::StudyBack:  // held down, it goes on back
      case HostAction::StudyBackToPageStart:
        runner_->StepBack(action == HostAction::StudyBack ? Study::Back::OneCall : Study::Back::PageStart);
        redraw_ = true;
        break;
      default: break;
    }
  }

  // A stop signal or a lost display asks the program to stop; one that does not in time
  // is abandoned after the display is taken down.
  void TakeStops() {
    if (TakeStopSignal() || DisplayLost()) runner_->RequestStop();
    if (!runner_->StopOverdue()) return;
    UnwatchDisplay(kExitBreak);
    screen_.reset();
    sdl.Quit();
    std::fputs("qdvdemo: the program did not stop; ended.\n", stderr);
    ProgramRunner::Abandon();
  }

  // The title's notice and pause, the cursor's blink and the study panel.
  void Tick(SteadyClock::time_point now) {
    title_.Tick(now);
    title_.Paused(study_.Paused());
    if (now >= blink_at_) {
      blink_on_ = !blink_on_;
      blink_at_ = now + kBlinkHalfPeriod;
      if (frame_->mode == VideoMode::Text80x25) redraw_ = true;
    }
    if (study_.Due(now)) redraw_ = true;
  }

  // A new frame or a redraw, on a display still there, at vsync's pace (kept by hand
  // without vsync).
  bool FrameDue(SteadyClock::time_point now) const {
    if (DisplayLost()) return false;  // nothing to draw on
    if (runner_->machine().video().PublishedSeq() == shown_seq_ && !redraw_) return false;
    return screen_->VSync() || now - presented_at_ >= kFrameInterval;
  }

  void Present(SteadyClock::time_point now) {
    shown_seq_ = machine().video().CopySnapshot(*frame_);
    screen_->Present(*frame_, blink_on_, study_);
    presented_at_ = now;
    redraw_ = false;
  }

  // The program's exit code, after the display is taken down.
  int End() {
    const int code = runner_->Join();
    if (DisplayLost()) {
      (void)screen_.release();  // its window is gone: taking it down would only fail
    } else {
      UnwatchDisplay(echo_->ExitCode(code));
      screen_.reset();
      sdl.Quit();
    }
    const std::string crash = runner_->CrashMessage();
    if (!crash.empty()) std::fprintf(stderr, "qdvdemo: internal error: %s\n", crash.c_str());
    return echo_->ExitCode(code);
  }

  const HostSettings& settings_;
  std::unique_ptr<Screen> screen_;
  // The session's machine: a step back swaps it.
  Machine& machine() { return runner_->machine(); }

  std::unique_ptr<ProgramRunner> runner_;
  std::unique_ptr<Echo> echo_;
  Title title_;
  SdlStudyPanel study_;
  std::unique_ptr<VideoSnapshot> frame_ = std::make_unique<VideoSnapshot>();
  uint64_t shown_seq_ = 0;
  bool redraw_ = true;
  bool blink_on_ = true;
  SteadyClock::time_point blink_at_ = SteadyClock::now() + kBlinkHalfPeriod;
  SteadyClock::time_point presented_at_ = SteadyClock::now() - kFrameInterval;
};

}  // namespace

bool WindowHostAvailable() {
  if (!DisplayConfigured()) return false;
  std::string error;
  if (!LoadSdl(&error)) {
    std::fprintf(stderr, "qdvdemo: no window (%s)\n", ShownText(error).c_str());
    return false;
  }
  sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the host's
  InstallDisplayHandlers();
  if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "qdvdemo: no window (%s)\n", sdl.GetError());
    return false;
  }
  const char* driver = sdl.GetCurrentVideoDriver();
  const bool real = driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
  // A display named that SDL could not open (it fell back to a driver without a screen).
  if (!real && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) {
    std::fputs("qdvdemo: no window (the display named by DISPLAY or WAYLAND_DISPLAY could not be opened)\n", stderr);
  }
  // Kept open when it will be used: opening it twice costs tens of milliseconds.
  if (!real) sdl.QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

int RunWindowHost(const HostSettings& settings) {
  std::string error;
  if (!LoadSdl(&error)) {
    std::fprintf(stderr, "qdvdemo: no window (%s)\n", ShownText(error).c_str());
    return RunTerminalHost(settings);
  }
  sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallDisplayHandlers();
  if (sdl.Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "qdvdemo: no window (%s)\n", sdl.GetError());
    return RunTerminalHost(settings);
  }
  auto screen = std::make_unique<Screen>();
  if (!screen->Open()) {
    std::fprintf(stderr, "qdvdemo: no window (%s)\n", sdl.GetError());
    screen.reset();
    sdl.Quit();
    return RunTerminalHost(settings);
  }
  InstallStopSignals(BlockedCalls::Restart);
  sdl.StopTextInput();
  return WindowLoop(settings, std::move(screen)).Run();
}

}  // namespace qdv
