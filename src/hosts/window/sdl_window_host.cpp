// HOST: window (RunWindowHost).
// DEPENDENCIES: SDL2 (video and events; a renderer, or the software picture where there is
// no GPU), Xlib (the display's errors), hosts/common, runner, machine.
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
  Title(SDL_Window* window, const Pacer& pacer, std::string name)
      : window_(window), pacer_(pacer), name_(std::move(name)) {
    Show();
  }
  void Notice(std::string text) {
    notice_ = std::move(text);
    notice_until_ = SteadyClock::now() + kNoticeTime;
    Show();
  }
  void Show() {
    std::string title = name_ + " - speed " + Pacer::SpeedLabel(pacer_.SpeedPercent());
    if (paused_) title += " - paused";
    if (!notice_.empty()) title += " - " + notice_;
    SDL_SetWindowTitle(window_, title.c_str());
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
  const Pacer& pacer_;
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

}  // namespace

bool WindowHostAvailable() {
  if (!DisplayConfigured()) return false;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the host's
  InstallDisplayHandlers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool real = driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
  // Kept open when it will be used: opening it twice costs tens of milliseconds.
  if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

int RunWindowHost(const HostSettings& settings) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallDisplayHandlers();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "qdvdemo: no window (%s)\n", SDL_GetError());
    return RunTerminalHost(settings);
  }
  auto screen = std::make_unique<Screen>();
  if (!screen->Open()) {
    std::fprintf(stderr, "qdvdemo: no window (%s)\n", SDL_GetError());
    screen.reset();
    SDL_Quit();
    return RunTerminalHost(settings);
  }
  InstallStopSignals(BlockedCalls::Restart);
  SDL_StopTextInput();

  const SessionConfig session = SessionFor(settings, ProgramRunner::RealTimeSession());
  auto runner = std::make_unique<ProgramRunner>(settings.program, session);
  Machine& machine = runner->machine();
  Pacer& pacer = machine.pacer();
  pacer.SetSpeedPercent(settings.speed_percent);
  Echo echo(machine.runtime(), machine.video(), settings.program_name);
  machine.console().SetSink([&echo](std::string_view bytes) { echo.Write(bytes); });
  Title title(screen->window(), pacer, settings.program_name);
  SdlStudyPanel study(runner->study());
  WatchDisplay(screen->window(), runner.get());
  runner->Start();

  auto frame = std::make_unique<VideoSnapshot>();
  uint64_t shown_seq = 0;
  bool redraw = true;
  bool blink_on = true;
  auto blink_at = SteadyClock::now() + kBlinkHalfPeriod;
  auto presented_at = SteadyClock::now() - kFrameInterval;

  while (!runner->Finished()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kEventWaitMs)) {
      do {
        switch (event.type) {
          case SDL_QUIT: runner->RequestStop(); break;
          case SDL_MOUSEMOTION: study.PointAt(event.motion.x, event.motion.y, true); break;
          case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) study.PointAt(0, 0, false);
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) runner->RequestStop();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) screen->KeepMinimumSize();
            screen->Invalidate();
            study.Invalidate();
            redraw = true;  // exposed, resized, restored: draw again
            break;
          case SDL_KEYDOWN: {
            const WindowKey key = TranslateSdlKey(event.key.keysym.scancode, event.key.keysym.mod);
            switch (key.action) {
              case WindowKeyAction::Key: machine.keyboard().Push(key.word); break;
              case WindowKeyAction::Break: machine.keyboard().PushBreak(); break;
              case WindowKeyAction::Host:
                switch (key.host) {
                  case HostAction::ToggleFullscreen:
                    if (!event.key.repeat) screen->ToggleFullscreen();
                    redraw = true;
                    break;
                  case HostAction::Screenshot:
                    if (!event.key.repeat) TakeScreenshot(machine, *frame, settings, title, echo);
                    break;
                  case HostAction::Slower:
                  case HostAction::Faster:
                    pacer.StepSpeed(key.host == HostAction::Faster ? 1 : -1);
                    title.Show();
                    break;
                  case HostAction::StudyPanel:
                  case HostAction::StudyPause:
                    if (!event.key.repeat) study.Handle(key.host, screen->window(), screen->Fullscreen());
                    redraw = true;
                    break;
                  case HostAction::StudyStep:  // held down, it steps on
                  case HostAction::StudyRunToKeyWait:
                    study.Handle(key.host, screen->window(), screen->Fullscreen());
                    redraw = true;
                    break;
                  default: break;
                }
                break;
              case WindowKeyAction::None: break;
            }
            break;
          }
          default: break;
        }
      } while (SDL_PollEvent(&event));
    }
    if (TakeStopSignal() || DisplayLost()) runner->RequestStop();
    if (runner->StopOverdue()) {
      UnwatchDisplay(kExitBreak);
      screen.reset();
      SDL_Quit();
      std::fputs("qdvdemo: the program did not stop; ended.\n", stderr);
      ProgramRunner::Abandon();
    }
    const auto now = SteadyClock::now();
    title.Tick(now);
    title.Paused(study.Paused());
    if (now >= blink_at) {
      blink_on = !blink_on;
      blink_at = now + kBlinkHalfPeriod;
      if (frame->mode == VideoMode::Text80x25) redraw = true;
    }
    if (study.Due(now)) redraw = true;
    if (DisplayLost()) continue;  // nothing to draw on
    const uint64_t seq = machine.video().PublishedSeq();
    if (seq == shown_seq && !redraw) continue;
    if (!screen->VSync() && now - presented_at < kFrameInterval) continue;  // vsync's pace, by hand
    shown_seq = machine.video().CopySnapshot(*frame);
    screen->Present(*frame, blink_on, study);
    presented_at = now;
    redraw = false;
  }

  const int code = runner->Join();
  if (DisplayLost()) {
    (void)screen.release();  // its window is gone: taking it down would only fail
  } else {
    UnwatchDisplay(echo.ExitCode(code));
    screen.reset();
    SDL_Quit();
  }
  const std::string crash = runner->CrashMessage();
  if (!crash.empty()) std::fprintf(stderr, "qdvdemo: internal error: %s\n", crash.c_str());
  return echo.ExitCode(code);
}

}  // namespace qdv
