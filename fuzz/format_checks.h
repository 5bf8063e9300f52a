// What the driver and font fuzz targets hold true of every file the parsers accept: it is
// written back byte for byte, and a font loads with every code's points inside its glyph's
// field. Any failure aborts (a finding).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "graphics/fonts.h"
#include "graphics/formats/driver_file.h"
#include "graphics/formats/font_file.h"

namespace qdv::fuzz {

inline void CheckDriverFile(const std::string& bytes) {
  const Parsed<DriverDesc> parsed = ParseDriverFile(bytes);
  if (parsed.ok() && SerializeDriverFile(parsed.value) != bytes) std::abort();
}

inline void CheckFontFile(const std::string& bytes) {
  const Parsed<FontDesc> parsed = ParseFontFile(bytes);
  if (!parsed.ok()) return;
  const FontDesc& desc = parsed.value;
  if (SerializeFontFile(desc) != bytes) std::abort();
  const Parsed<std::unique_ptr<StrokedFont>> loaded = FontSet::FromBytes(bytes, desc.name);
  if (!loaded.ok() || !loaded.value) std::abort();
  for (int code = 0; code < 256; ++code) {
    const FontGlyph& glyph = loaded.value->Glyph(static_cast<uint8_t>(code));
    for (const auto& stroke : glyph.strokes)
      for (const FontPoint& p : stroke)
        if (p.x < 0 || p.x > glyph.advance || p.y < -int{desc.cap} || p.y > int{desc.cap} + desc.descent) std::abort();
  }
}

}  // namespace qdv::fuzz
