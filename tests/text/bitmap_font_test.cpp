// Font 0 as drawn: each code's 8 x 8 glyph from the character generator, its pixels grown
// into blocks at larger sizes, and turned a quarter turn counter-clockwise when vertical.
#include "machine/rom_fonts.h"
#include "text_canvas.h"

namespace qdv::test {
namespace {

using BitmapFontTest = TextCanvas;

// Codes from the control pictures, letters, box drawing, blocks and the top of the table.
constexpr uint8_t kCodes[] = {0x00, 0x01, 0x03, 0x0F, 0x1A, 0x1F, 'A',  'g',  '~',  0xB3, 0xBA, 0xC4,
                              0xC5, 0xC9, 0xCD, 0xCE, 0xD9, 0xDA, 0xDB, 0xDF, 0xE1, 0xFE, 0xFF};

// The glyph pixel (col, row) of `code` set in the character generator's table.
bool RomBit(uint8_t code, int col, int row) { return (kRomFont8x8[code][row] >> (7 - col)) & 1; }

TEST_F(BitmapFontTest, GlyphsAreTheCharacterGeneratorsCellsGrownAndTurned) {
  struct Case {
    uint16_t direction, size;
  };
  const Case cases[] = {{HorizDir, 1}, {HorizDir, 3}, {VertDir, 1}, {VertDir, 2}, {HorizDir, 0}};
  for (const Case& c : cases) {
    for (uint8_t code : kCodes) {
      SCOPED_TRACE(testing::Message() << "direction " << c.direction << " size " << c.size << " code " << int{code});
      g.ClearScreen();
      g.SetTextStyle(DefaultFont, c.direction, c.size);
      g.SetTextJustify(LeftText, TopText);
      const uint64_t before = g.PixelsWritten();
      g.DrawTextAt(20, 30, std::string(1, static_cast<char>(code)));
      const int s = c.size == 0 ? 1 : c.size;
      int lit = 0, mismatches = 0;
      for (int dy = -2; dy < 8 * s + 2; ++dy) {
        for (int dx = -2; dx < 8 * s + 2; ++dx) {
          bool want = false;
          if (dx >= 0 && dy >= 0 && dx < 8 * s && dy < 8 * s) {
            // Horizontal: glyph column dx / s, row dy / s. Vertical: the glyph's top row is
            // on the left, its first column at the bottom.
            want = c.direction == HorizDir ? RomBit(code, dx / s, dy / s) : RomBit(code, (8 * s - 1 - dy) / s, dx / s);
          }
          mismatches += want != (At(20 + dx, 30 + dy) != 0);
          lit += want;
        }
      }
      EXPECT_EQ(mismatches, 0);
      EXPECT_EQ(g.PixelsWritten() - before, static_cast<uint64_t>(lit));
    }
  }
}

TEST_F(BitmapFontTest, CharactersFollowEachOtherInCells) {
  g.SetColor(9);
  g.DrawTextAt(0, 0, "\xDB\xDB\x20\xDB");  // full block, block, blank, block
  EXPECT_EQ(Ink(), (Box{0, 0, 31, 7}));
  for (int x = 0; x < 32; ++x) EXPECT_EQ(At(x, 4), x >= 16 && x < 24 ? 0 : 9) << x;
}

}  // namespace
}  // namespace qdv::test
