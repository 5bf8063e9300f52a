#include <cstdio>

#include "graphics/formats/font_file.h"
#include "mkdata.h"

namespace qdv::mkdata {

// qdv-mkdata font SOURCE.strokes OUT.QFN: the readable stroked font made into a font file.
int MakeFont(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qdv-mkdata font SOURCE.strokes OUT.QFN\n");
    return 2;
  }
  std::string text, error;
  if (!ReadFile(argv[0], text)) return 1;
  FontDesc desc;
  if (!ParseFontSource(text, desc, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return WriteFile(argv[1], SerializeFontFile(desc)) ? 0 : 1;
}

}  // namespace qdv::mkdata
