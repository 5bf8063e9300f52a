// The font file loader on arbitrary bytes: it never reads outside them, whatever it accepts
// it writes back byte for byte, and in an accepted font every code has a glyph whose points
// lie in the glyph's field. (font_fields_fuzz gets past the checksum.)
#include <cstdint>
#include <string>

#include "format_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qdv::fuzz::CheckFontFile(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
