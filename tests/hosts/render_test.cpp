#include "hosts/common/render.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/rom_fonts.h"

namespace qdv {
namespace {

// The text screen pixel by pixel: a cell is 9 x 16, its glyph's eight columns and a ninth
// that repeats the eighth for the line-drawing characters (and the cursor's underline),
// the background elsewhere.
std::vector<uint8_t> TextPixels(const VideoSnapshot& frame, bool blink_on) {
  std::vector<uint8_t> out(static_cast<size_t>(kTextPixelWidth) * kTextPixelHeight);
  for (int row = 0; row < Video::kTextRows; ++row) {
    for (int col = 0; col < Video::kTextCols; ++col) {
      const uint16_t cell = frame.text[row * Video::kTextCols + col];
      const uint8_t ch = cell & 0xFF, attr = cell >> 8, fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
      const bool cursor = blink_on && frame.cursor_visible && row == frame.cursor_row && col == frame.cursor_col;
      for (int y = 0; y < 16; ++y) {
        const bool underline = cursor && y >= 14;
        const bool shown = !(attr & 0x80) || blink_on;
        for (int x = 0; x < 9; ++x) {
          const int bit = x < 8 ? x : 7;
          const bool glyph = shown && (kRomFont8x16[ch][y] & (0x80 >> bit));
          const bool lit = x < 8 ? glyph || underline : (glyph && ch >= 0xC0 && ch <= 0xDF) || underline;
          out[static_cast<size_t>(row * 16 + y) * kTextPixelWidth + col * 9 + x] = lit ? fg : bg;
        }
      }
    }
  }
  return out;
}

TEST(RenderText, EveryCharacterAndAttributeIsDrawnAsTheCellsSay) {
  // Every character in every attribute (foreground, background, blink), the line-drawing
  // ones among them, with the cursor on a cell of each screen; blink on and off.
  VideoSnapshot frame;
  frame.mode = VideoMode::Text80x25;
  for (int screen = 0; screen < 32; ++screen) {
    for (int i = 0; i < Video::kTextCols * Video::kTextRows; ++i) {
      const int ch = (i + screen * 7) & 0xFF, attr = (i / 8 + screen * 8) & 0xFF;
      frame.text[i] = static_cast<uint16_t>(ch | attr << 8);
    }
    frame.cursor_row = screen % Video::kTextRows;
    frame.cursor_col = (screen * 13) % Video::kTextCols;
    frame.cursor_visible = screen % 3 != 0;
    for (bool blink_on : {true, false}) {
      SCOPED_TRACE("screen " + std::to_string(screen) + (blink_on ? ", blink on" : ", blink off"));
      std::vector<uint8_t> pixels;
      int width = 0, height = 0;
      RenderIndexed(frame, blink_on, pixels, width, height);
      ASSERT_EQ(width, kTextPixelWidth);
      ASSERT_EQ(height, kTextPixelHeight);
      ASSERT_EQ(pixels, TextPixels(frame, blink_on));
    }
  }
}

}  // namespace
}  // namespace qdv
