// qdv-mkdata: makes the library's data files from their readable sources.
//   qdv-mkdata driver SOURCE.txt OUT.QDV      driver file
//   qdv-mkdata font SOURCE.strokes OUT.QFN    stroked font file
//   qdv-mkdata rom FONT8x8.txt FONT8x16.txt OUT.cpp   character generator glyph tables
#include <cstdio>
#include <cstring>

#include "mkdata.h"

int main(int argc, char** argv) {
  if (argc >= 2) {
    if (std::strcmp(argv[1], "driver") == 0) return qdv::mkdata::MakeDriver(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "font") == 0) return qdv::mkdata::MakeFont(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "rom") == 0) return qdv::mkdata::MakeRom(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "usage: qdv-mkdata driver|font|rom ARGS...\n");
  return 2;
}
