// The font file loader on arbitrary bytes: it never reads outside them, whatever it accepts
// it writes back byte for byte, and in an accepted font every code has a glyph whose points
// lie in the glyph's field.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "graphics/fonts.h"
#include "graphics/formats/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const qdv::Parsed<qdv::FontDesc> parsed = qdv::ParseFontFile(bytes);
  if (!parsed.ok()) return 0;
  const qdv::FontDesc& desc = parsed.value;
  if (qdv::SerializeFontFile(desc) != bytes) std::abort();
  const qdv::Parsed<std::unique_ptr<qdv::StrokedFont>> loaded = qdv::FontSet::FromBytes(bytes, desc.name);
  if (!loaded.ok() || !loaded.value) std::abort();
  const std::unique_ptr<qdv::StrokedFont>& font = loaded.value;
  // Every code has a glyph whose points lie in its field.
  for (int code = 0; code < 256; ++code) {
    const qdv::FontGlyph& glyph = font->Glyph(static_cast<uint8_t>(code));
    for (const auto& stroke : glyph.strokes)
      for (const qdv::FontPoint& p : stroke)
        if (p.x < 0 || p.x > glyph.advance || p.y < -int{desc.cap} || p.y > int{desc.cap} + desc.descent)
          std::abort();
  }
  return 0;
}
