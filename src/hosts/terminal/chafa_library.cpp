/*
 * Fills the global function table through the shared loader, with one list macro expanding to a
 * bind call for each symbol and its slot.
 */
#include "hosts/terminal/chafa_library.h"

namespace qdv {

ChafaLibrary chafa;

namespace {

void BindChafa(void* library, ChafaLibrary& found, std::vector<std::string>& missing) {
#define QDV_CHAFA_BIND(name) BindOrNote(library, "chafa_" #name, found.name, missing);
  QDV_CHAFA_FUNCTIONS(QDV_CHAFA_BIND)
#undef QDV_CHAFA_BIND
}

}  // namespace

bool LoadChafa(std::string* error) {
  static LibraryLoad load;
  return LoadLibraryTable(load, "libchafa.so.0", chafa, BindChafa, error);
}

}  // namespace qdv
