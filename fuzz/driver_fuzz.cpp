// The driver file loader on arbitrary bytes: it never reads outside them, and whatever it
// accepts it writes back byte for byte. (driver_fields_fuzz gets past the checksum.)
#include <cstdint>
#include <string>

#include "format_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qdv::fuzz::CheckDriverFile(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
