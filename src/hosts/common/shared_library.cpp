#include "hosts/common/shared_library.h"

#include <dlfcn.h>

namespace qdv {

void* OpenSharedLibrary(const char* soname, std::string* error) {
  // Lazily: a library's own dependencies bind a function when it is first called, not all
  // at once before its first use (every function a host calls is looked up by Bind).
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

std::string LacksMessage(const char* soname, const std::vector<std::string>& missing) {
  std::string text = std::string(soname) + " lacks " + missing.front();
  if (missing.size() > 1) text += " and " + std::to_string(missing.size() - 1) + " more of its functions";
  return text;
}

}  // namespace qdv
