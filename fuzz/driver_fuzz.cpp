// The driver file loader on arbitrary bytes: it never reads outside them, and whatever it
// accepts it writes back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/formats/driver_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const qdv::Parsed<qdv::DriverDesc> parsed = qdv::ParseDriverFile(bytes);
  if (parsed.ok() && qdv::SerializeDriverFile(parsed.value) != bytes) std::abort();
  return 0;
}
