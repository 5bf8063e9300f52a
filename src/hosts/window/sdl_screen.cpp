// The window's screen (see sdl_screen.h).
#include "hosts/window/sdl_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "hosts/common/render.h"
#include "hosts/common/sharp_scaling.h"
#include "hosts/window/sdl_display.h"
#include "hosts/window/sdl_library.h"
#include "hosts/window/sdl_study_panel.h"

namespace qdv {
namespace {

// No GPU to be had: no render device, or a display on another machine.
bool NoGpuHere() {
  // With an error code `exists` does not throw; a failed check reads as no device, which leads to
  // the software renderer.
  std::error_code ec;
  if (!std::filesystem::exists("/dev/dri", ec)) return true;
  const char* display = std::getenv("DISPLAY");
  // ":0" and "unix:0" are local, while "localhost:10.0", as ssh forwarding sets it, counts as
  // remote. An unset DISPLAY does not.
  return display && display[0] != ':' && std::strncmp(display, "unix:", 5) != 0;
}

// The renderer draws with GL, but GL itself renders in software (Mesa's llvmpipe, softpipe).
bool GlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters lets "opengl", "opengles" and "opengles2" through. Other renderers
  // have no GL string to ask for.
  if (sdl.GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up through SDL, so the host needs no link to a GL library. glGetString needs a current
  // context, here that of the renderer just created.
  auto get_string = reinterpret_cast<GetString>(sdl.GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(0x1F01) : nullptr;  // GL_RENDERER
  if (!name) return false;
  const std::string gl(reinterpret_cast<const char*>(name));
  return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
         gl.find("Software") != std::string::npos;
}

}  // namespace

void DefaultWindowSize(int desktop_w, int desktop_h, int& w, int& h) {
  w = 0, h = 0;
  if (desktop_w > 0 && desktop_h > 0) {
    for (int unit : {400, 200}) {
      // On 1920 x 1080 the height allows 918 / 400 = 2 and the width 1632 * 3 / 4 / 400 = 3, so k
      // is 2 and the window 800 high. The 200 unit is tried only when not even one 400 fits.
      const int k = std::min(desktop_h * 85 / 100 / unit, desktop_w * 85 / 100 * 3 / 4 / unit);
      if (k >= 1) {
        h = unit * k;
        break;
      }
    }
  } else {
    h = 800;
  }
  // When neither unit fits, h is still 0 and becomes the minimum here.
  h = std::max(h, kMinWindowHeight);
  // The + 1 rounds to the nearest width: 800 gives 1067, 400 gives 533 and 240 gives exactly 320.
  w = (h * 4 + 1) / 3;
}

// Textures belong to the renderer and go with it, so they are destroyed first, and the window
// last. The null checks cover an Open that failed partway or never ran.
Screen::~Screen() {
  if (prescaled_) sdl.DestroyTexture(prescaled_);
  if (source_) sdl.DestroyTexture(source_);
  if (renderer_) sdl.DestroyRenderer(renderer_);
  if (window_) sdl.DestroyWindow(window_);
}

// On failure, whatever was already created stays in the members for the destructor. LoadSdl must
// have succeeded before, as the calls go through `sdl`.
bool Screen::Open() {
  SDL_DisplayMode desktop{};
  int w = 0, h = 0;
  if (sdl.GetDesktopDisplayMode(0, &desktop) == 0) DefaultWindowSize(desktop.w, desktop.h, w, h);
  else DefaultWindowSize(0, 0, w, h);
  window_ = sdl.CreateWindow("qdvdemo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  sdl.SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  return CreateRenderer();
}

// Tries an accelerated renderer when the user named a driver or the display looks able to give
// one, and otherwise, or when that fails, the software renderer.
bool Screen::CreateRenderer() {
  const char* driver = std::getenv("SDL_RENDER_DRIVER");  // the user's choice stands
  const bool chosen = driver != nullptr;
  if (chosen && std::strcmp(driver, "software") == 0) sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (chosen || (!NoGpuHere() && DisplayRendersDirectly(window_))) {
    renderer_ = sdl.CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Only now can GL be asked what draws it. The renderer must be destroyed before the fallback,
    // since SDL allows a window just one.
    if (renderer_ && !chosen && GlInSoftware(renderer_)) {
      sdl.DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_) {
    // The window's framebuffer as it is, not a GL texture behind it.
    sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = sdl.CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) return false;
  SDL_RendererInfo info{};
  sdl.GetRendererInfo(renderer_, &info);
  // These record what SDL granted, not what was asked for. If the query fails, the zeroed flags
  // leave all three false.
  targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return true;
}

void Screen::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    // Remembered, so that leaving fullscreen undoes the way it was entered, even if a window
    // manager has started or ended meanwhile.
    managed_fullscreen_ = HasWindowManager(window_);
    if (managed_fullscreen_) {
      sdl.SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    // Taken before the window is changed, since leaving restores from it. The display index is
    // negative on error, and then display 0 is used.
    sdl.GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    sdl.GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{};
    if (sdl.GetDisplayBounds(std::max(0, sdl.GetWindowDisplayIndex(window_)), &bounds) != 0) return;
    sdl.SetWindowBordered(window_, SDL_FALSE);
    sdl.SetWindowPosition(window_, bounds.x, bounds.y);
    sdl.SetWindowSize(window_, bounds.w, bounds.h);
    sdl.RaiseWindow(window_);
  } else if (managed_fullscreen_) {
    sdl.SetWindowFullscreen(window_, 0);
  } else {
    sdl.SetWindowBordered(window_, SDL_TRUE);
    sdl.SetWindowSize(window_, windowed_.w, windowed_.h);
    sdl.SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

void Screen::KeepMinimumSize() {
  if (fullscreen_) return;
  int w = 0, h = 0;
  sdl.GetWindowSize(window_, &w, &h);
  // Each side is raised by itself: 200 x 500 becomes 320 x 500.
  if (w < kMinWindowWidth || h < kMinWindowHeight) {
    sdl.SetWindowSize(window_, std::max(w, kMinWindowWidth), std::max(h, kMinWindowHeight));
  }
}

void Screen::Present(const VideoSnapshot& frame, bool blink_on, SdlStudyPanel& study) {
  int w = 0, h = 0;
  RenderIndexed(frame, blink_on, indexes_, w, h);
  IndexedToArgb(indexes_, frame.dac, argb_);
  // A false return means that the framebuffer could not be used, and the same frame then goes
  // through the renderer below.
  if (software_ && PresentSoftly(w, h, frame.mode != VideoMode::Text80x25, study)) return;
  // From here the window is painted without `soft_`, so its idea of what is on screen no longer
  // holds; the next software present must draw everything.
  soft_.Invalidate();
  // The picture's size changes with the video mode, and the texture with it. After a failed
  // creation `source_` is null, so the next present tries again.
  if (!source_ || w != source_w_ || h != source_h_) {
    if (source_) sdl.DestroyTexture(source_);
    source_ = sdl.CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!source_) return;
    sdl.SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    source_w_ = w;
    source_h_ = h;
  }
  sdl.UpdateTexture(source_, nullptr, argb_.data(), w * 4);

  int out_w = 0, out_h = 0;
  sdl.GetRendererOutputSize(renderer_, &out_w, &out_h);
  // Laid out in output pixels, which can outnumber window units on a high-DPI display. The panel's
  // width is taken off first, and at least one column is left for the picture.
  const SharpScale plan = PlanSharpScale(w, h, std::max(out_w - study.Width(out_h), 1), out_h);
  const SDL_Rect dest{plan.dest_x, plan.dest_y, plan.dest_w, plan.dest_h};

  sdl.SetRenderTarget(renderer_, nullptr);
  sdl.SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl.RenderClear(renderer_);
  // The order matters: Prescale runs only for an inexact scale on a renderer with target textures.
  // If it fails, the source is stretched directly with nearest-neighbour sampling.
  if (plan.exact || !targets_ || !Prescale(plan.prescale_w, plan.prescale_h)) {
    sdl.RenderCopy(renderer_, source_, nullptr, &dest);
  } else {
    sdl.RenderCopy(renderer_, prescaled_, nullptr, &dest);
  }
  // Drawn after the picture, because the study outline lies on top of it.
  study.Draw(renderer_, out_w, out_h, dest, w, h, frame.mode != VideoMode::Text80x25);
  sdl.RenderPresent(renderer_);
}

// The picture scaled into the window's framebuffer by the host; false when that is not a
// plain 32-bit XRGB one.
bool Screen::PresentSoftly(int w, int h, bool graphics, SdlStudyPanel& study) {
  // Fetched at every present, as a resize makes the earlier surface invalid.
  SDL_Surface* surface = sdl.GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000 ||
      surface->format->Gmask != 0xFF00 || surface->format->Bmask != 0xFF) {
    return false;
  }
  const int picture_w = std::max(surface->w - study.Width(surface->h), 1);  // the panel at the right
  const SharpScale plan = PlanSharpScale(w, h, picture_w, surface->h);
  if (SDL_MUSTLOCK(surface) && sdl.LockSurface(surface) != 0) return false;
  // Must come before the picture is drawn: it marks the rows of the last outline, so that drawing
  // them again erases it.
  if (study.Shown()) study.BeforeSoftPicture(soft_);
  int y1 = 0, y2 = 0;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  soft_.Draw(argb_.data(), w, h, plan, pixels, picture_w, surface->h, surface->pitch, y1, y2);
  rects_.clear();
  // `y2` is exclusive, and an empty span means that no picture row changed.
  if (y2 > y1) rects_.push_back(SDL_Rect{0, y1, picture_w, y2 - y1});
  if (study.Shown()) {
    const SDL_Rect picture{plan.dest_x, plan.dest_y, plan.dest_w, plan.dest_h};
    study.DrawSoftly(reinterpret_cast<uint32_t*>(pixels), surface->pitch, surface->w, surface->h, picture, w, h,
                     graphics, rects_);
  }
  if (SDL_MUSTLOCK(surface)) sdl.UnlockSurface(surface);
  // Sent after unlocking, and not at all when neither the picture nor the panel changed.
  if (!rects_.empty()) sdl.UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  return true;
}

// Nearest-neighbour enlargement into the prescaled texture (linear when drawn).
bool Screen::Prescale(int prescale_w, int prescale_h) {
  if (!prescaled_ || prescale_w != prescaled_w_ || prescale_h != prescaled_h_) {
    if (prescaled_) sdl.DestroyTexture(prescaled_);
    prescaled_ =
        sdl.CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, prescale_w, prescale_h);
    if (!prescaled_) return false;
    sdl.SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    prescaled_w_ = prescale_w;
    prescaled_h_ = prescale_h;
  }
  // The target must go back to the window afterwards, or the copy in Present would draw into this
  // texture instead.
  if (sdl.SetRenderTarget(renderer_, prescaled_) != 0) return false;
  sdl.RenderCopy(renderer_, source_, nullptr, nullptr);
  sdl.SetRenderTarget(renderer_, nullptr);
  return true;
}

}  // namespace qdv
