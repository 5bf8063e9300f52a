// The stroked font's readable source (what the build tool reads) on arbitrary text:
// whatever it accepts becomes a font file that the library's loader accepts, writes back
// byte for byte and loads with every point inside its glyph's field; whatever it refuses
// names what is wrong.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "format_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qdv::Parsed<qdv::FontDesc> parsed =
      qdv::ParseFontSource(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) {
    if (parsed.status.what.empty()) std::abort();
    return 0;
  }
  const std::string bytes = qdv::SerializeFontFile(parsed.value);
  if (!qdv::ParseFontFile(bytes).ok()) std::abort();
  qdv::fuzz::CheckFontFile(bytes);
  return 0;
}
