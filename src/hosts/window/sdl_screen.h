// The window's screen: the SDL window, its renderer and the two textures of the sharp
// scaling, and how the window is sized.
//
// Sharp scaling: the picture is first enlarged by whole multiples with nearest-neighbour
// sampling, then scaled linearly to the 4:3 area, laid out again at every present from the
// window's size; when the area is itself a whole multiple the first step is all. The DAC is
// applied to every presented frame. The default size maps every emulated row (200 or 400
// in graphics, 400 in text mode) to a whole number of window rows; the window is never
// smaller than 320 x 240.
//
// Without a GPU (no render device, a remote display, or a GL that renders in software) the
// screen uses SDL's software renderer straight into the window's X framebuffer, without GL
// behind it: a GL in software costs a core and a hundred megabytes. That renderer has no
// vsync: the host paces its presents itself (VSync() is false). There the host scales the
// picture itself into the window's framebuffer and sends only the rows that changed
// (soft_picture.h), and the study panel's rows that changed.
//
// Fullscreen (Alt+Enter) is the desktop-sized fullscreen of a window manager; without one
// the window itself is made borderless and as large as its display, and put back as it was.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "hosts/window/soft_picture.h"
#include "machine/video.h"

namespace qdv {

class SdlStudyPanel;

inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 240;

// The default window size on a desktop of desktop_w x desktop_h (0 x 0: unknown): the
// largest 4:3 size whose height is a multiple of 400 within 85 % of the desktop, else the
// largest whose height is a multiple of 200, else the minimum.
void DefaultWindowSize(int desktop_w, int desktop_h, int& w, int& h);

class Screen {
 public:
  Screen() = default;
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool Open();
  SDL_Window* window() { return window_; }
  bool VSync() const { return vsync_; }
  bool Software() const { return software_; }
  bool Fullscreen() const { return fullscreen_; }

  void ToggleFullscreen();
  // After a size change: a window made smaller than the minimum (a window manager that
  // ignores the hint, or none) is made the minimum again.
  void KeepMinimumSize();
  // The window's contents were lost (exposed, resized): the next present draws it all.
  void Invalidate() { soft_.Invalidate(); }
  void Present(const VideoSnapshot& frame, bool blink_on, SdlStudyPanel& study);

 private:
  bool CreateRenderer();
  bool Prescale(int prescale_w, int prescale_h);
  bool PresentSoftly(int w, int h, bool graphics, SdlStudyPanel& study);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;
  int source_w_ = 0, source_h_ = 0;
  int prescaled_w_ = 0, prescaled_h_ = 0;
  bool targets_ = false;
  bool vsync_ = false;
  bool software_ = false;
  bool fullscreen_ = false;
  bool managed_fullscreen_ = false;  // the window manager's fullscreen, not our own
  SDL_Rect windowed_{};              // the window's place before our own fullscreen
  std::vector<uint8_t> indexes_;
  std::vector<uint32_t> argb_;
  SoftPicture soft_;
  std::vector<SDL_Rect> rects_;  // the parts of the window a software present updates
};

}  // namespace qdv
