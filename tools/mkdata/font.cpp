#include <cstdio>

#include "mkdata.h"

namespace qdv::mkdata {

int MakeFont(int argc, char** argv) {
  std::fprintf(stderr, "qdv-mkdata font: not built yet\n");
  return 1;
}

}  // namespace qdv::mkdata
