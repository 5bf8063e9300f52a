// The predefined fill patterns and line dash patterns.
//
// Fill patterns are 8 x 8 tiles, one byte per row from the top, bit 7 the leftmost pixel.
// Line patterns are 16 bits long; bit 15 is the first pixel of a line, then bit 14, and so
// on, repeating every 16 pixel steps along the line from its first end.
#include <array>

#include "graphics/graphics.h"
#include "graphics/raster.h"

namespace qdv::raster {
namespace {

const std::array<FillPatternType, 12> kFillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill: background only
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill: horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill: thin ///
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SlashFill: thick ///
    {0x07, 0x83, 0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E},  // BkSlashFill: thick \\\ (backslashes)
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill: thin \\\ (backslashes)
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill: +++ grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill: xxx cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
}};

}  // namespace

const FillPatternType& PredefinedFillPattern(uint16_t pattern) {
  return kFillPatterns[pattern < kFillPatterns.size() ? pattern : size_t{SolidFill}];
}

Fill MakeFill(const FillPatternType& rows, uint8_t color) {
  Fill fill;
  fill.rows = rows;
  fill.color = color;
  for (int y = 0; y < 8; ++y) fill.words[y] = kRowMasks[rows[y]] & Splat(color);
  return fill;
}

Fill CurrentFill(const Graphics& g) {
  const GraphState& st = g.state();
  return MakeFill(st.fill.pattern == UserFill ? st.user_pattern : PredefinedFillPattern(st.fill.pattern),
                  static_cast<uint8_t>(st.fill.color));
}

uint16_t LinePatternBits(const LineStyleInfo& line) {
  switch (line.style) {
    case DottedLn: return 0xCCCC;
    case CenterLn: return 0xF8E7;  // long dash, gap, short dash
    case DashedLn: return 0xF8F8;
    case UserBitLn: return line.pattern;
    default: return 0xFFFF;
  }
}

}  // namespace qdv::raster
