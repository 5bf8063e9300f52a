// The driver file loader behind its checksum: the input is a control byte and a file whose
// container fields are set right before parsing (container_fixup.h), so that every field
// of the payload and every check of the parser is reached. The same properties as
// driver_fuzz: no read outside the bytes, and what is accepted is written back byte for byte.
#include <cstdint>
#include <string>

#include "container_fixup.h"
#include "format_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kMagic("QDVDRV\x1a\0", 8);
  qdv::fuzz::CheckDriverFile(qdv::fuzz::FixUpContainer(data, size, kMagic, qdv::kDriverFileVersion));
  return 0;
}
