#include "graphics/formats/font_file.h"
#include "mkdata.h"

namespace qdv::mkdata {

// qdv-mkdata font SOURCE.strokes OUT.QFN: the readable stroked font made into a font file.
int MakeFont(int argc, char** argv) {
  return MakeFromSource(argc, argv, "qdv-mkdata font SOURCE.strokes OUT.QFN", ParseFontSource, SerializeFontFile,
                        kFontFileVersion);
}

}  // namespace qdv::mkdata
