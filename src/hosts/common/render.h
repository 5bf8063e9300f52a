// Turning the machine's frame into pixels a host can show.
//
// Text mode is drawn as the VGA shows it: 720 x 400, 9 x 16 cells from the 8 x 16 font
// (the ninth column repeats the eighth for the line-drawing codes C0h-DFh, else it is
// background), the 16 attribute colours as DAC registers 0 to 15 (which hold the EGA
// colours in the machine's palette), bit 7 of the attribute as blink.
// Graphics modes are the framebuffer's DAC indexes as they stand.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "machine/video.h"

namespace qdv {

inline constexpr int kTextPixelWidth = 720;
inline constexpr int kTextPixelHeight = 400;

// The frame as DAC indexes: 720 x 400 in text mode (`blink_on` shows the cursor and the
// blinking characters), width x height in graphics modes. Sets width and height.
void RenderIndexed(const VideoSnapshot& frame, bool blink_on, std::vector<uint8_t>& out, int& width, int& height);
// The same without a copy: a graphics frame's own pixels, or the text screen drawn in `out`.
std::span<const uint8_t> IndexedView(const VideoSnapshot& frame, bool blink_on, std::vector<uint8_t>& out, int& width,
                                     int& height);

// DAC indexes to 0xAARRGGBB through the frame's DAC (6-bit values expanded to 8 bits).
void IndexedToArgb(const std::vector<uint8_t>& indexes, const DacTable& dac, std::vector<uint32_t>& out);
// The same as 0xAABBGGRR: on a little-endian machine the bytes red, green, blue, alpha of
// a canvas's ImageData.
void IndexedToAbgr(const std::vector<uint8_t>& indexes, const DacTable& dac, std::vector<uint32_t>& out);

// The DAC as an 8-bit RGB palette (768 bytes).
void DacToRgb(const DacTable& dac, uint8_t rgb[768]);

}  // namespace qdv
