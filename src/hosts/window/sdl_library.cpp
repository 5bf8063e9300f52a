/*
 * Fills the shared table `sdl` from the SDL2 library, with one macro list giving both the slots
 * and the symbol names bound to them.
 */
#include "hosts/window/sdl_library.h"

namespace qdv {

SdlLibrary sdl;

namespace {

void BindSdl(void* library, SdlLibrary& found, std::vector<std::string>& missing) {
#define QDV_SDL_BIND(name) BindOrNote(library, "SDL_" #name, found.name, missing);
  QDV_SDL_FUNCTIONS(QDV_SDL_BIND)
#undef QDV_SDL_BIND
  BindOrNote(library, "SDL_GetWindowWMInfo", found.GetWindowWMInfo, missing);
}

}  // namespace

bool LoadSdl(std::string* error) {
  // Static, so every call works on the same load state.
  static LibraryLoad load;
  return LoadLibraryTable(load, "libSDL2-2.0.so.0", sdl, BindSdl, error);
}

}  // namespace qdv
