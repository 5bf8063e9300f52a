// The driver file's readable source (what the build tool reads) on arbitrary text: whatever
// it accepts becomes a driver file that the library's loader accepts and writes back byte
// for byte; whatever it refuses names what is wrong.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "format_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qdv::Parsed<qdv::DriverDesc> parsed =
      qdv::ParseDriverSource(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) {
    if (parsed.status.what.empty()) std::abort();
    return 0;
  }
  const std::string bytes = qdv::SerializeDriverFile(parsed.value);
  if (!qdv::ParseDriverFile(bytes).ok()) std::abort();
  qdv::fuzz::CheckDriverFile(bytes);
  return 0;
}
