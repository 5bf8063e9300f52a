// The window host: the machine's screen in an SDL2 window, text mode (720 x 400, the
// 8 x 16 font in 9 x 16 cells, blinking cursor) and both graphics modes alike, shown at
// 4:3 in a resizable window, letterboxed, with vsync.
//
// Sharp scaling: the picture is first enlarged by whole multiples with nearest-neighbour
// sampling, then scaled linearly to the 4:3 area; when the area is itself a whole multiple
// the first step is all. The DAC is applied to every presented frame, so palette changes
// show at once. Keys: see sdl_keys.h. The speed of the emulated machine shows in the title.
// Console output is echoed to standard output (a failed write ends the program:
// standard_output.h).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/host.h"
#include "hosts/screenshot.h"
#include "hosts/standard_output.h"
#include "hosts/stop_signals.h"
#include "runner/program_runner.h"
#include "hosts/render.h"
#include "hosts/sdl_keys.h"
#include "hosts/sharp_scaling.h"
#include "hosts/sdl_study_panel.h"
#include "machine/machine.h"

namespace qdv {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(267);  // 16 frames at 60 Hz
// Longest sleep when no event arrives, so a new picture, a blink or a stop signal is noticed
// within about 4 ms.
constexpr int kEventWaitMs = 4;

// A cheap look at the environment before SDL is started. A variable that is set but empty still
// counts, as only its presence is tested.
bool DisplayConfigured() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

std::string SpeedTitle(const Pacer& pacer) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "qdvdemo - speed %s", Pacer::SpeedLabel(pacer.SpeedPercent()).c_str());
  return buf;
}

void ReportScreenshot(const std::optional<std::filesystem::path>& path) {
  if (path) {
    std::fprintf(stderr, "qdvdemo: screenshot saved as %s\n", path->c_str());
  } else {
    std::fprintf(stderr, "qdvdemo: could not write the screenshot\n");
  }
}

// The window, its renderer and the two textures of the sharp scaling.
class Screen {
 public:
  // Stops at the first failure and leaves what was created to the destructor. A software renderer
  // is tried when no accelerated one can be had.
  bool Open() {
    SDL_DisplayMode desktop{};
    int w = 960, h = 720;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.h > 0) {
      // The largest multiple of 320 x 240 that takes at most 80 % of the desktop.
      const int k = std::max(2, std::min(desktop.w * 4 / 5 / 320, desktop.h * 4 / 5 / 240));
      // A 1920 x 1080 desktop gives min(1536 / 320, 864 / 240) = min(4, 3) = 3, so 960 x 720. The
      // floor of 2 means at least 640 x 480, even where that exceeds the 80 %.
      w = 320 * k;
      h = 240 * k;
    }
    window_ = SDL_CreateWindow("qdvdemo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Prescaling draws into a texture, which needs this renderer feature; without it Present
    // scales the source directly.
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    return true;
  }

  // Textures belong to their renderer, so they go first, then the renderer, then the window.
  // RunWindowHost destroys the Screen before it calls SDL_Quit for the same reason.
  ~Screen() {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    if (source_) SDL_DestroyTexture(source_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  SDL_Window* window() { return window_; }

  // Turns a snapshot into palette indexes, then colours, then a texture, and draws it with the
  // study panel beside or over it as the panel decides. The buffers and textures are members, so
  // frames of the same size reuse them.
  void Present(const VideoSnapshot& frame, bool blink_on, SdlStudyPanel& study) {
    int w = 0, h = 0;
    RenderIndexed(frame, blink_on, indexes_, w, h);
    IndexedToArgb(indexes_, frame.dac, argb_);
    // Text and graphics modes differ in size, so a mode change replaces the texture. If creation
    // fails, source_ stays null and the next call tries again.
    if (!source_ || w != source_w_ || h != source_h_) {
      if (source_) SDL_DestroyTexture(source_);
      source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!source_) return;
      SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
      source_w_ = w;
      source_h_ = h;
    }
    // The pitch is in bytes: four per pixel, so 2880 for a 720-pixel row.
    SDL_UpdateTexture(source_, nullptr, argb_.data(), w * 4);

    int out_w = 0, out_h = 0;
    // Asks for the size in real pixels, which on a high-DPI display can be larger than the window
    // size.
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    // The picture gets the width the panel leaves over, but at least 1, so the plan never sees a
    // zero or negative width.
    const SharpScale plan = PlanSharpScale(w, h, std::max(out_w - study.Width(out_h), 1), out_h);
    const SDL_Rect dest{plan.dest_x, plan.dest_y, plan.dest_w, plan.dest_h};

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Copies the source straight to the screen when the scale is a whole multiple, when targets
    // are unsupported, or when the prescale step fails. Otherwise the enlarged texture is drawn
    // with linear sampling.
    if (plan.exact || !targets_ || !Prescale(plan)) {
      SDL_RenderCopy(renderer_, source_, nullptr, &dest);
    } else {
      SDL_RenderCopy(renderer_, prescaled_, nullptr, &dest);
    }
    study.Draw(renderer_, out_w, out_h, dest, w, h, frame.mode != VideoMode::Text80x25);
    SDL_RenderPresent(renderer_);
  }

 private:
  // Nearest-neighbour enlargement into the prescaled texture (linear when drawn).
  bool Prescale(const SharpScale& plan) {
    // The enlarged texture is kept until the planned size changes, as after a resize or a mode
    // change.
    if (!prescaled_ || plan.prescale_w != prescaled_w_ || plan.prescale_h != prescaled_h_) {
      if (prescaled_) SDL_DestroyTexture(prescaled_);
      prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, plan.prescale_w,
                                     plan.prescale_h);
      if (!prescaled_) return false;
      SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
      prescaled_w_ = plan.prescale_w;
      prescaled_h_ = plan.prescale_h;
    }
    if (SDL_SetRenderTarget(renderer_, prescaled_) != 0) return false;
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    // Back to the window, or the copies that follow in Present would land in the texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;
  int source_w_ = 0, source_h_ = 0;
  int prescaled_w_ = 0, prescaled_h_ = 0;
  bool targets_ = false;
  std::vector<uint8_t> indexes_;
  std::vector<uint32_t> argb_;
};

}  // namespace

// SDL can start with drivers that show nothing, so a successful start is not enough: "dummy" and
// "offscreen" count as no display.
bool WindowHostAvailable() {
  if (!DisplayConfigured()) return false;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the host's
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool real = driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
  // Kept open when it will be used: opening it twice costs tens of milliseconds.
  if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

// Runs the program on its own thread while this one handles events and draws, until the program
// finishes. If SDL or the window fails to open, the terminal host takes over with the same
// settings.
int RunWindowHost(const HostSettings& settings) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
  auto runner = std::make_unique<ProgramRunner>(nullptr, session);
  Machine& machine = runner->machine();
  Pacer& pacer = machine.pacer();
  pacer.SetSpeedPercent(settings.speed_percent);
  StandardOutput echo(machine.runtime());
  // The sink refers to echo, so echo must outlive the program's writes; Join below ensures that.
  // It is set before Start so that no early output is missed.
  machine.console().SetSink([&echo](std::string_view bytes) { echo.Write(bytes); });
  SDL_SetWindowTitle(screen->window(), SpeedTitle(pacer).c_str());
  SdlStudyPanel study(runner->study());
  runner->Start();

  auto frame = std::make_unique<VideoSnapshot>();
  uint64_t shown_seq = 0;
  // True at first, so the first pass draws even if nothing has been published yet.
  bool redraw = true;
  bool blink_on = true;
  bool fullscreen = false;
  auto blink_at = SteadyClock::now() + kBlinkHalfPeriod;

  while (!runner->Finished()) {
    SDL_Event event;
    // Waits for one event, then drains the queue, so a burst of events costs a single redraw.
    if (SDL_WaitEventTimeout(&event, kEventWaitMs)) {
      do {
        switch (event.type) {
          case SDL_QUIT:
            // Only asks the program to stop; the loop goes on drawing until it has finished or is
            // overdue.
            runner->RequestStop();
            break;
          case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) runner->RequestStop();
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
                    // Auto-repeat is ignored, or holding the keys would flip the mode back and
                    // forth.
                    if (!event.key.repeat) {
                      fullscreen = !fullscreen;
                      SDL_SetWindowFullscreen(screen->window(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                      redraw = true;
                    }
                    break;
                  case HostAction::Screenshot:
                    if (!event.key.repeat) {
                      // Takes the newest picture, not the one last drawn. shown_seq is left alone,
                      // so a newer picture is still presented below.
                      machine.video().CopySnapshot(*frame);
                      ReportScreenshot(SaveScreenshot(*frame, settings.screenshot_directory));
                    }
                    break;
                  case HostAction::Slower:
                  case HostAction::Faster:
                    // Repeats count here, so holding the key keeps changing the speed.
                    pacer.StepSpeed(key.host == HostAction::Faster ? 1 : -1);
                    SDL_SetWindowTitle(screen->window(), SpeedTitle(pacer).c_str());
                    break;
                  case HostAction::StudyPanel:
                  case HostAction::StudyPause:
                    if (!event.key.repeat) study.Handle(key.host, screen->window(), fullscreen);
                    redraw = true;
                    break;
                  case HostAction::StudyStep:  // held down, it steps on
                  case HostAction::StudyRunToKeyWait:
                    study.Handle(key.host, screen->window(), fullscreen);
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
    if (TakeStopSignal()) runner->RequestStop();
    if (runner->StopOverdue()) {
      // Abandon ends the process at once without running destructors, so the window is closed by
      // hand first.
      screen.reset();
      SDL_Quit();
      std::fputs("qdvdemo: the program did not stop; ended.\n", stderr);
      ProgramRunner::Abandon();
    }
    const auto now = SteadyClock::now();
    if (now >= blink_at) {
      blink_on = !blink_on;
      // Counted from now, not from the missed deadline, so a stalled loop flips the cursor once
      // instead of catching up. In graphics modes the phase runs on without a redraw.
      blink_at = now + kBlinkHalfPeriod;
      if (frame->mode == VideoMode::Text80x25) redraw = true;
    }
    if (study.Due(now)) redraw = true;
    const uint64_t seq = machine.video().PublishedSeq();
    // Nothing new to show, so the pass ends without drawing; the event wait above keeps this from
    // spinning.
    if (seq == shown_seq && !redraw) continue;
    shown_seq = machine.video().CopySnapshot(*frame);
    screen->Present(*frame, blink_on, study);
    redraw = false;
  }

  const int code = runner->Join();
  // The window goes away before the error text is printed and before the process ends.
  screen.reset();
  SDL_Quit();
  const std::string crash = runner->CrashMessage();
  if (!crash.empty()) std::fprintf(stderr, "qdvdemo: internal error: %s\n", crash.c_str());
  // A failed write to standard output takes precedence over the program's own code.
  return echo.ExitCode(code, "qdvdemo");
}

}  // namespace qdv
