// The font file loader behind its checksum: the input is a control byte and a file whose
// container fields are set right before parsing (container_fixup.h; bit 5 pads it past the
// size limit), so that every field of the payload and every check of the parser is
// reached. The same properties as font_fuzz.
#include <cstdint>
#include <string>

#include "container_fixup.h"
#include "format_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kMagic("QDVFNT\x1a\0", 8);
  qdv::fuzz::CheckFontFile(
      qdv::fuzz::FixUpContainer(data, size, kMagic, qdv::kFontFileVersion, qdv::kMaxFontFileBytes + 1));
  return 0;
}
