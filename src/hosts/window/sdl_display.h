// The window's X display: what SDL2 does not tell. Losing the display in any way is a
// Ctrl-Break: a window destroyed from outside makes every later request about it fail with
// a protocol error, which marks the display lost (the host then stops the program); a dead
// server or a killed connection is an I/O error, after which Xlib cannot go on, so the
// handler ends the program through its exit handler itself (EndWithoutDisplay) and the
// process with the program's exit code. The default handlers would print an X error and
// exit with code 1. Also: whether a window manager runs, for fullscreen without one.
// The handlers are the process's before SDL starts its video and stay until it ends: SDL
// puts back at SDL_Quit the handler it found, before it closes its X connections, and an
// error about the window after the host destroyed it (a late event sent to it) is no
// error. Without X11 (another video driver) nothing is installed and no manager is assumed.
// Also: whether the server renders directly, so that the window needs no GL on one that
// cannot (sdl_screen.cpp).
#pragma once

#include <SDL.h>

namespace qdv {

class ProgramRunner;

// Installs the handlers (before SDL's video is started; again later is harmless).
void InstallDisplayHandlers();
// Watches `window`; `runner` is the program the I/O error handler ends.
void WatchDisplay(SDL_Window* window, ProgramRunner* runner);
// Before the window is destroyed: errors about it are no more a lost display, and an I/O
// error from here on ends the process with `exit_code`.
void UnwatchDisplay(int exit_code);
// True once a request about the window failed: the window is gone.
bool DisplayLost();
// True when the X display has a window manager (one that says so, as EWMH asks), or the
// video driver is not X11.
bool HasWindowManager(SDL_Window* window);
// False when the X server can hand the window to no GPU (no DRI3, DRI2 or NVIDIA's GLX: a
// virtual display such as Xvfb, a VNC server, Xephyr), where GL could only draw in
// software; true for any other video driver.
bool DisplayRendersDirectly(SDL_Window* window);

}  // namespace qdv
