// SDL2 loaded when a window is first wanted, not when the program starts: a run on the
// stream, on a terminal or as a gallery never maps SDL2, Xlib and the forty-odd libraries
// they bring (their loading took most of such a run's time). The window host calls SDL
// through `sdl`, a table of the functions it uses, filled from libSDL2-2.0.so.0 by LoadSdl
// (hosts/common/shared_library.h); the compiler checks every entry against SDL's own
// header. The same loader serves Xlib (sdl_display.cpp).
#pragma once

#include <SDL.h>

#include <string>

#include "hosts/common/shared_library.h"

struct SDL_SysWMinfo;

namespace qdv {

// clang-format off
#define QDV_SDL_FUNCTIONS(X)                                                                                    \
  X(CreateRenderer) X(CreateTexture) X(CreateWindow) X(DestroyRenderer) X(DestroyTexture) X(DestroyWindow)     \
  X(GL_GetProcAddress) X(GetCurrentVideoDriver) X(GetDesktopDisplayMode) X(GetDisplayBounds)                   \
  X(GetDisplayUsableBounds) X(GetError) X(GetRendererInfo) X(GetRendererOutputSize) X(GetWindowDisplayIndex)  \
  X(GetWindowPosition) X(GetWindowSize) X(GetWindowSurface) X(Init) X(InitSubSystem) X(IntersectRect)          \
  X(LockSurface) X(PollEvent) X(Quit) X(QuitSubSystem) X(RaiseWindow) X(RenderClear) X(RenderCopy)             \
  X(RenderFillRects) X(RenderPresent) X(SetHint) X(SetRenderDrawColor) X(SetRenderTarget)                      \
  X(SetTextureScaleMode) X(SetWindowBordered) X(SetWindowFullscreen) X(SetWindowMinimumSize)                   \
  X(SetWindowPosition) X(SetWindowSize) X(SetWindowTitle) X(StopTextInput) X(UnlockSurface) X(UpdateTexture)   \
  X(UpdateWindowSurfaceRects) X(WaitEventTimeout)
// clang-format on

struct SdlLibrary {
#define QDV_SDL_SLOT(name) decltype(&::SDL_##name) name = nullptr;
  QDV_SDL_FUNCTIONS(QDV_SDL_SLOT)
#undef QDV_SDL_SLOT
  // Declared in SDL_syswm.h, which brings Xlib's macros: its type is spelled here.
  SDL_bool (*GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
};

// SDL's functions; every one is null until LoadSdl has succeeded.
extern SdlLibrary sdl;

// Loads SDL2 and binds every function of `sdl`, the first time; true when all are there.
// Otherwise false, with the reason (the loader's message, or the missing function) in
// `error` when given; `sdl` is then left empty.
bool LoadSdl(std::string* error = nullptr);

}  // namespace qdv
