#include "hosts/window/sdl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace qdv {

SdlLibrary sdl;

void* OpenSharedLibrary(const char* soname, std::string* error) {
  // Lazily: SDL2's fifty libraries bind a function when it is first called, not all at
  // once before the window opens (every function the host calls is looked up by Bind).
  void* library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (!library && error) {
    const char* why = dlerror();
    *error = why ? why : std::string("cannot load ") + soname;
  }
  return library;
}

bool BindFunction(void* library, const char* symbol, void** slot) {
  *slot = library ? dlsym(library, symbol) : nullptr;
  return *slot != nullptr;
}

bool LoadSdl(std::string* error) {
  static std::once_flag once;
  static bool loaded = false;
  static std::string failure;
  std::call_once(once, [] {
    void* library = OpenSharedLibrary("libSDL2-2.0.so.0", &failure);
    if (!library) return;
    SdlLibrary found;
    std::string missing;
#define QDV_SDL_BIND(name) \
  if (!Bind(library, "SDL_" #name, found.name)) missing += (missing.empty() ? "SDL_" : ", SDL_") + std::string(#name);
    QDV_SDL_FUNCTIONS(QDV_SDL_BIND)
#undef QDV_SDL_BIND
    if (!Bind(library, "SDL_GetWindowWMInfo", found.GetWindowWMInfo))
      missing += (missing.empty() ? "" : ", ") + std::string("SDL_GetWindowWMInfo");
    if (!missing.empty()) {
      failure = "libSDL2-2.0.so.0 lacks " + missing;
      return;
    }
    sdl = found;
    loaded = true;
  });
  if (!loaded && error) *error = failure;
  return loaded;
}

}  // namespace qdv
