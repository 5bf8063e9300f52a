// The stroked font file format (.QFN) and its readable source form (.strokes).
//
// Glyph units: y grows downwards, 0 is the top of the capitals and `cap` the baseline;
// x grows to the right, 0 is the glyph's left edge and `advance` the pen's move to the next
// glyph. Every point lies in the glyph's field: 0 <= x <= advance and
// -cap <= y <= cap + descent. `scale_num / scale_den` is the number of pixels per unit at
// the font's design size.
//
// File layout, little endian:
//
//   0  8 bytes  magic "QDVFNT" 1Ah 00h
//   8  u16      format version (kFontFileVersion)
//  10  u16      header length (16)
//  12  u32      payload length P
//  16  P bytes  payload:
//                 u8 name length, name (1 to 8 characters A-Z 0-9 _)
//                 u8 cap (1 to 100), u8 descent (0 to 100)
//                 u16 scale numerator, u16 scale denominator (each 1 to 1000)
//                 u8 first code, u16 glyph count (1 to 256 - first code)
//                 per glyph, codes first, first + 1, ...:
//                   u8 advance, u8 stroke count;
//                   per stroke: u8 point count (1 to 255), then per point i8 x, i8 y
//  16+P u32     CRC-32 (IEEE) of all bytes before it
//
// The file's length must be exactly 20 + P, and the payload must be used up exactly.
//
// Source form: '#' starts a comment; the lines "name NAME", "cap N", "descent N",
// "scale NUM/DEN", then per glyph "glyph CODE advance N" followed by one line per stroke,
// its points as "x,y" separated by blanks. Glyph codes must run up by one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/formats/parse_status.h"

namespace qdv {

inline constexpr uint16_t kFontFileVersion = 1;
// No font file is longer (a whole font of 256 glyphs of long strokes stays far below).
inline constexpr size_t kMaxFontFileBytes = 256 * 1024;

struct FontPoint {
  int8_t x = 0, y = 0;
  bool operator==(const FontPoint&) const = default;
};

struct FontGlyph {
  uint8_t advance = 0;
  std::vector<std::vector<FontPoint>> strokes;  // each stroke 1 to 255 points
};

struct FontDesc {
  std::string name;
  uint8_t cap = 0, descent = 0;
  uint16_t scale_num = 1, scale_den = 1;
  uint8_t first = 0;              // code of glyphs[0]
  std::vector<FontGlyph> glyphs;  // codes first, first + 1, ...
};

// Parses a font file; never reads outside `bytes`.
Parsed<FontDesc> ParseFontFile(std::string_view bytes);
// Writes a valid description as a font file.
std::string SerializeFontFile(const FontDesc& desc, uint16_t version = kFontFileVersion);
// Parses the source form; a failure names its line.
Parsed<FontDesc> ParseFontSource(std::string_view text);
// Ok when the description is valid, else what is wrong with it.
ParseStatus CheckFont(const FontDesc& desc);

}  // namespace qdv
