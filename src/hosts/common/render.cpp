/*
 * Turns a snapshot into pixels in two steps: one DAC index per pixel, then, for callers that want
 * colours, one 32-bit value per index. IndexedView picks the path: a text frame is drawn by
 * RenderText into the caller's buffer, a graphics frame is passed on as a view of its own pixels.
 * RenderIndexed copies that view when the caller needs to own the result. Both colour conversions
 * share IndexedToPacked and differ only in the bit positions they pass.
 */
#include "hosts/common/render.h"

#include <cstring>

#include "machine/rom_fonts.h"
#include "machine/row_masks.h"

namespace qdv {
namespace {

void RenderText(const VideoSnapshot& frame, bool blink_on, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(kTextPixelWidth) * kTextPixelHeight);  // every pixel is written
  for (int row = 0; row < Video::kTextRows; ++row) {
    for (int col = 0; col < Video::kTextCols; ++col) {
      const uint16_t cell = frame.text[row * Video::kTextCols + col];
      const uint8_t ch = static_cast<uint8_t>(cell);
      const uint8_t attr = static_cast<uint8_t>(cell >> 8);
      const uint8_t fg = attr & 0x0F;
      const uint8_t bg = (attr >> 4) & 0x07;
      // The multiplication repeats the colour in all eight bytes: 07h becomes 0707070707070707h.
      // Colours are at most 15, so no byte carries into the next.
      const uint64_t fg8 = fg * 0x0101010101010101u, bg8 = bg * 0x0101010101010101u;
      const bool hidden = (attr & 0x80) && !blink_on;
      const bool cursor = blink_on && frame.cursor_visible && row == frame.cursor_row && col == frame.cursor_col;
      const bool line_char = ch >= 0xC0 && ch <= 0xDF;
      for (int y = 0; y < 16; ++y) {
        uint8_t bits = hidden ? 0 : kRomFont8x16[ch][y];
        if (cursor && y >= 14) bits = 0xFF;  // underline cursor on scan lines 14 and 15
        uint8_t* dst = out.data() + static_cast<size_t>(row * 16 + y) * kTextPixelWidth + col * 9;
        const uint64_t mask = kRowMasks[bits], eight = (fg8 & mask) | (bg8 & ~mask);
        std::memcpy(dst, &eight, 8);
        // Bit 0 is the eighth pixel. The cursor's scan lines have all bits set, so the underline
        // runs through the ninth column as well.
        dst[8] = (line_char || (cursor && y >= 14)) && (bits & 1) ? fg : bg;
      }
    }
  }
}

}  // namespace

std::span<const uint8_t> IndexedView(const VideoSnapshot& frame, bool blink_on, std::vector<uint8_t>& out, int& width,
                                     int& height) {
  if (frame.mode == VideoMode::Text80x25) {
    width = kTextPixelWidth;
    height = kTextPixelHeight;
    RenderText(frame, blink_on, out);
    return out;
  }
  width = frame.width;
  height = frame.height;
  // A borrowed view: it holds only while the frame's pixels stay in place, and `out` is left as it
  // was.
  return {frame.pixels.data(), static_cast<size_t>(width) * height};
}

void RenderIndexed(const VideoSnapshot& frame, bool blink_on, std::vector<uint8_t>& out, int& width, int& height) {
  const std::span<const uint8_t> pixels = IndexedView(frame, blink_on, out, width, height);
  // Equal pointers mean the text was drawn in `out` itself, and a vector must not be assigned from
  // its own range.
  if (pixels.data() != out.data()) out.assign(pixels.begin(), pixels.end());
}

void DacToRgb(const DacTable& dac, uint8_t rgb[768]) {
  for (int i = 0; i < 768; ++i) rgb[i] = Expand6To8(dac[i]);
}

namespace {

// Each index through the DAC to a packed pixel: red, green, blue shifted to the given bits.
void IndexedToPacked(const std::vector<uint8_t>& indexes, const DacTable& dac, int red, int green, int blue,
                     std::vector<uint32_t>& out) {
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i)
    lut[i] = 0xFF000000u | uint32_t{Expand6To8(dac[3 * i])} << red | uint32_t{Expand6To8(dac[3 * i + 1])} << green |
             uint32_t{Expand6To8(dac[3 * i + 2])} << blue;
  out.resize(indexes.size());
  for (size_t i = 0; i < indexes.size(); ++i) out[i] = lut[indexes[i]];
}

}  // namespace

void IndexedToArgb(const std::vector<uint8_t>& indexes, const DacTable& dac, std::vector<uint32_t>& out) {
  IndexedToPacked(indexes, dac, 16, 8, 0, out);
}

void IndexedToAbgr(const std::vector<uint8_t>& indexes, const DacTable& dac, std::vector<uint32_t>& out) {
  IndexedToPacked(indexes, dac, 0, 8, 16, out);
}

}  // namespace qdv
