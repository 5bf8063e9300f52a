// The X display's error handlers and the window manager check (see sdl_display.h).
#include "hosts/window/sdl_display.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "hosts/window/sdl_library.h"
#include "runner/program_runner.h"

// NOTE: after every other header: Xlib's macros (None, Success, ...) clash with names there.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qdv {
namespace {

// Xlib's functions that the host calls itself, from the libX11 that SDL's X11 driver uses.
struct XlibFunctions {
  decltype(&::XSetErrorHandler) SetErrorHandler = nullptr;
  decltype(&::XSetIOErrorHandler) SetIOErrorHandler = nullptr;
  decltype(&::XInternAtom) InternAtom = nullptr;
  decltype(&::XGetWindowProperty) GetWindowProperty = nullptr;
  decltype(&::XFree) Free = nullptr;
  decltype(&::XQueryExtension) QueryExtension = nullptr;
};

// Xlib, loaded the first time; null where there is no libX11 (no X display either).
const XlibFunctions* Xlib() {
  static const XlibFunctions* loaded = [] {
    static XlibFunctions found;
    void* library = OpenSharedLibrary("libX11.so.6", nullptr);
    const bool all = Bind(library, "XSetErrorHandler", found.SetErrorHandler) &&
                     Bind(library, "XSetIOErrorHandler", found.SetIOErrorHandler) &&
                     Bind(library, "XInternAtom", found.InternAtom) &&
                     Bind(library, "XGetWindowProperty", found.GetWindowProperty) &&
                     Bind(library, "XFree", found.Free) && Bind(library, "XQueryExtension", found.QueryExtension);
    return all ? &found : nullptr;
  }();
  return loaded;
}

std::atomic<bool> lost{false};
std::atomic<unsigned long> watched_window{0};
std::atomic<ProgramRunner*> watched_runner{nullptr};
std::atomic<int> unwatched_code{255};

Display* X11Display(SDL_Window* window, ::Window* id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !Xlib() || !sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (id) *id = info.info.x11.window;
  return info.info.x11.display;
}

int OnXError(Display*, XErrorEvent* error) {
  // A request about our window that is no more: it was destroyed. Other errors are not
  // ours to end on (a stale window of a window manager check, say), nor are errors before
  // the window is watched or after the host took it down (watched_window 0).
  const unsigned long watched = watched_window.load();
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) && watched != 0 &&
      error->resourceid == watched) {
    lost.store(true);
  }
  return 0;
}

// Xlib ends the process when this returns, so it does not: the program ends here, through
// its exit handler, as after Ctrl-Break.
[[noreturn]] void EndWithoutDisplay() {
  int code = unwatched_code.load();
  if (ProgramRunner* runner = watched_runner.load()) {
    code = 255;
    runner->RequestStop();
    const auto give_up = std::chrono::steady_clock::now() + ProgramRunner::kBreakGrace;
    while (!runner->Finished() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (runner->Finished()) code = runner->Join();
  }
  std::fflush(stdout);
  _exit(code);
}

int OnXIOError(Display*) { EndWithoutDisplay(); }

}  // namespace

void InstallDisplayHandlers() {
  if (const XlibFunctions* xlib = Xlib()) {
    xlib->SetErrorHandler(OnXError);
    xlib->SetIOErrorHandler(OnXIOError);
  }
}

void WatchDisplay(SDL_Window* window, ProgramRunner* runner) {
  ::Window id = 0;
  if (!X11Display(window, &id)) return;
  watched_window.store(id);
  watched_runner.store(runner);
  InstallDisplayHandlers();  // in place of SDL's, which hands errors on to the ones it found
}

void UnwatchDisplay(int exit_code) {
  unwatched_code.store(exit_code);
  watched_runner.store(nullptr);
  watched_window.store(0);
}

bool DisplayLost() { return lost.load(); }

bool HasWindowManager(SDL_Window* window) {
  Display* display = X11Display(window, nullptr);
  if (!display) return true;
  // EWMH: the root window names a child window that carries the same property.
  const XlibFunctions& xlib = *Xlib();
  const Atom check = xlib.InternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  auto child_of = [&](::Window w, ::Window& out) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = xlib.GetWindowProperty(display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                           &data) == Success &&
                    data && count == 1 && format == 32;
    if (ok) out = *reinterpret_cast<::Window*>(data);
    if (data) xlib.Free(data);
    return ok;
  };
  ::Window child = 0, again = 0;
  return child_of(DefaultRootWindow(display), child) && child_of(child, again) && again == child;
}

bool DisplayRendersDirectly(SDL_Window* window) {
  Display* display = X11Display(window, nullptr);
  if (!display) return true;
  const XlibFunctions& xlib = *Xlib();
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (xlib.QueryExtension(display, extension, &opcode, &event, &error)) return true;
  }
  return false;
}

}  // namespace qdv
