#include <cstdio>

#include "graphics/formats/driver_file.h"
#include "mkdata.h"

namespace qdv::mkdata {

int MakeDriver(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qdv-mkdata driver SOURCE.txt OUT.QDV\n");
    return 2;
  }
  std::string text, error;
  if (!ReadFile(argv[0], text)) return 1;
  DriverDesc desc;
  if (!ParseDriverSource(text, desc, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return WriteFile(argv[1], SerializeDriverFile(desc)) ? 0 : 1;
}

}  // namespace qdv::mkdata
