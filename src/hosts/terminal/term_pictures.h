// Graphics frames as real pixels for terminals that show pictures: the kitty graphics
// protocol and sixel.
//
// The picture fills the largest 4:3 area of the terminal's pixels above its last row (a
// picture that reached the last row could make the terminal scroll), capped at kMaxWidth x
// kMaxHeight pixels so a huge terminal costs no more than a large picture, centred on whole
// cells. kitty gets the frame enlarged by whole multiples with nearest pixels (at most
// kMaxKittyFactor, and no larger than kMaxKittyWidth x kMaxKittyHeight: a 640 x 480 frame
// goes as it is, a 320 x 200 one doubled) and scales it to the cells itself, with black
// margins for the cells' part beyond the picture (so that it shows exactly 4:3); a picture
// sent at the full 1280 x 960 would cost four times the compression for pixels that the
// terminal makes anyway. sixel gets nearest
// pixels at the final size, each DAC register one of 256 colour registers. A sixel picture
// smaller than the frame (in either direction) gets its rows and columns averaged instead
// (term_scale.h), in up to 256 registers of its own colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/video.h"

namespace qdv {

struct PicturePlace {
  int col = 0, row = 0;        // the top-left cell
  int cols = 0, rows = 0;      // cells covered
  int width = 0, height = 0;   // pixels
  int cell_w = 0, cell_h = 0;  // pixels of a cell
  bool operator==(const PicturePlace&) const = default;
};

inline constexpr int kMaxPictureWidth = 1280, kMaxPictureHeight = 960;
inline constexpr int kMaxSixelWidth = 1000, kMaxSixelHeight = 750;  // xterm's largest by default
inline constexpr int kMaxKittyFactor = 4;
inline constexpr int kMaxKittyWidth = 640, kMaxKittyHeight = 480;

// Where a 4:3 picture goes on a terminal of cols x rows cells of cell_w x cell_h pixels,
// at most max_w x max_h pixels; an empty place when it does not fit.
PicturePlace PlacePicture(int cols, int rows, int cell_w, int cell_h, int max_w, int max_h);

// The output that shows `frame` at `place`: the cursor moved there, then the picture.
// kitty: image 1 with placement 1, replaced by each new frame, RGB as a zlib stream.
// `max_factor` below kMaxKittyFactor makes a smaller picture, for a slow link.
std::string EncodeKitty(const VideoSnapshot& frame, const PicturePlace& place, int max_factor = kMaxKittyFactor);
std::string EncodeSixel(const VideoSnapshot& frame, const PicturePlace& place);

// A sixel picture before encoding: each pixel's register and the registers' colours
// (percentages as 0xRRGGBB), so that a part of it can be sent on its own.
struct SixelPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> regs;  // width * height, row by row
  std::array<uint32_t, 256> colors{};
  uint32_t Color(int x, int y) const { return colors[regs[static_cast<size_t>(y) * width + x]]; }
};
SixelPicture MakeSixelPicture(const VideoSnapshot& frame, const PicturePlace& place);
// The pixels [x0, x1) x [y0, y1) of `pic` at their place (x0 and y0 on a cell's edge), as a
// sixel image of their own with the registers they use.
std::string EncodeSixelPart(const SixelPicture& pic, const PicturePlace& place, int x0, int y0, int x1, int y1);
// Removes every picture the kitty protocol shows.
inline constexpr char kKittyDeleteAll[] = "\x1b_Ga=d,d=A,q=2\x1b\\";

}  // namespace qdv
