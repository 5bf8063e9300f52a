// Shared libraries loaded when they are first wanted, not when the program starts: a run
// that never needs one never maps it (nor the libraries it brings). A host calls such a
// library through a table of the functions it uses, each typed from the library's own
// header (so the compiler checks every entry), filled by LoadLibraryTable.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace qdv {

// The shared library `soname` (searched as the dynamic loader searches), kept loaded for
// the rest of the process; null, with the loader's message in `error`, when it cannot.
void* OpenSharedLibrary(const char* soname, std::string* error);
// The address of `symbol` in `library`, as `slot`'s function type; false when absent.
bool BindFunction(void* library, const char* symbol, void** slot);
template <typename F>
bool Bind(void* library, const char* symbol, F& slot) {
  void* address = nullptr;
  const bool found = BindFunction(library, symbol, &address);
  slot = reinterpret_cast<F>(address);
  return found;
}
// Binds `slot` to `symbol`, or adds the symbol's name to `missing`.
template <typename F>
void BindOrNote(void* library, const std::string& symbol, F& slot, std::vector<std::string>& missing) {
  if (!Bind(library, symbol.c_str(), slot)) missing.push_back(symbol);
}
// "SONAME lacks FIRST" and how many more are `missing` (at least one), for a one-line message.
std::string LacksMessage(const char* soname, const std::vector<std::string>& missing);

// What became of one library's loading; made once, kept for the process.
struct LibraryLoad {
  std::once_flag once;
  bool loaded = false;
  std::string failure;
};

// The first call opens `soname` and fills `table` by `bind_all` (which binds each entry
// with BindOrNote); every call says whether the library and all its functions were found,
// and otherwise leaves `table` empty, with the reason (LacksMessage) in `error`.
template <typename Table>
bool LoadLibraryTable(LibraryLoad& load, const char* soname, Table& table,
                      void (*bind_all)(void* library, Table& found, std::vector<std::string>& missing),
                      std::string* error) {
  std::call_once(load.once, [&] {
    void* library = OpenSharedLibrary(soname, &load.failure);
    if (!library) return;
    Table found;
    std::vector<std::string> missing;
    bind_all(library, found, missing);
    if (!missing.empty()) {
      load.failure = LacksMessage(soname, missing);
      return;
    }
    table = found;
    load.loaded = true;
  });
  if (!load.loaded && error) *error = load.failure;
  return load.loaded;
}

}  // namespace qdv
