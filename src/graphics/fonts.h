// The library's fonts: font 0, the 8 x 8 bitmap font of all 256 codes (the character
// generator's table, compiled in), and the stroked fonts 1 to 4 (triplex, small, sans serif,
// gothic), each loaded from its file when it is first selected and kept from then on.
//
// Conventions:
// - A stroked font file is looked for in the directory where the driver file was found,
//   then in the current directory; names are matched case-insensitively. A failed load is
//   not remembered, so a later selection looks again.
// - A file whose font name differs from the one asked for is a bad file.
// - Every code 0 to 255 has a glyph: a code the file has no glyph for is drawn as an
//   outlined box, the height of the capitals and half as wide, with a little space around.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/formats/font_file.h"

namespace qdv {

inline constexpr uint16_t kLastFont = 4;  // fonts 0 (bitmap) to 4

// A stroked font's coordinates at one scale, as the text's layout rounds them: every font
// unit along the text (x, -128..127) and across it (y), and every advance (0..255).
struct FontScale {
  int64_t x_num = 0, x_den = 0, y_num = 0, y_den = 0;  // x_den 0: none yet
  std::array<int32_t, 256> along{}, across{}, advance{};
  // A glyph's strokes at this scale, made the first time it is drawn at it: each point as
  // (along, across), kept on the glyph's last pixel along, each stroke's count of points, and
  // the least and greatest along and across of the points.
  struct Glyph {
    bool ready = false;
    std::vector<std::array<int32_t, 2>> points;
    std::vector<uint32_t> counts;
    int32_t along1 = 0, across1 = 0, along2 = -1, across2 = -1;
  };
  std::array<Glyph, 256> glyphs;
  // Each glyph's pixels at this scale in one direction, traced the second time it is drawn
  // wholly inside the clip rectangle (a glyph drawn once is stroked as it goes): offsets from
  // the glyph's origin in a framebuffer `stride` pixels wide, a pixel shared by two
  // consecutive segments once. All glyphs' are in one buffer; `steps` counts the pixels the
  // strokes step (shared ones each time).
  struct Traced {
    enum State : uint8_t { kUntraced, kDrawnOnce, kTraced, kTooLarge };
    State state = kUntraced;
    uint32_t first = 0, count = 0, steps = 0;
  };
  struct Pixels {
    int64_t stride = 0;  // 0: nothing traced
    std::vector<int32_t> offsets;
    std::array<Traced, 256> glyphs;
  };
  std::array<Pixels, 2> pixels;  // horizontal, vertical text
};

// A stroked font ready to draw.
class StrokedFont {
 public:
  explicit StrokedFont(FontDesc desc);
  StrokedFont(const StrokedFont&) = delete;
  StrokedFont& operator=(const StrokedFont&) = delete;

  const FontDesc& desc() const { return desc_; }
  const FontGlyph& Glyph(uint8_t code) const { return *glyphs_[code]; }
  // The least and the greatest x and y of a glyph's points (x1 > x2 when it has none).
  struct Box {
    int8_t x1 = 1, y1 = 1, x2 = 0, y2 = 0;
  };
  const Box& BoxOf(uint8_t code) const { return boxes_[code]; }
  // The last scale the text drew at, kept with the font (text.cpp fills it).
  FontScale& LastScale() const { return scale_; }

 private:
  mutable FontScale scale_;
  FontDesc desc_;
  FontGlyph missing_;
  std::array<const FontGlyph*, 256> glyphs_{};
  std::array<Box, 256> boxes_{};
};

class FontSet {
 public:
  // File of stroked font 1 to 4 ("TRIPLEX.QFN"); empty for any other number.
  static std::string FileName(uint16_t font);
  // Font name inside that file ("TRIPLEX").
  static std::string FontName(uint16_t font);

  // The loaded stroked font 1 to 4, or nullptr.
  const StrokedFont* Get(uint16_t font) const;
  // Makes sure stroked font 1 to 4 is loaded. Returns grOk, grFontNotFound,
  // grInvalidFont (bad file) or grInvalidVersion (a file of another format version).
  // Looks in the driver's folder, then in the machine's current directory.
  int16_t Load(uint16_t font, const std::string& driver_dir, const std::filesystem::path& current_dir);
  // Makes a stroked font from a file's bytes; a file of another font name is invalid.
  static Parsed<std::unique_ptr<StrokedFont>> FromBytes(std::string_view bytes, const std::string& expected_name);

 private:
  std::array<std::unique_ptr<StrokedFont>, kLastFont + 1> fonts_;
};

inline std::unique_ptr<FontSet> MakeFontSet() { return std::make_unique<FontSet>(); }

}  // namespace qdv
