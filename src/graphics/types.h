// The records and codes of the graphics library's interface.
#pragma once

#include <array>
#include <cstdint>

namespace qdv {

struct ViewPortInfo {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // absolute screen pixels, inclusive
  bool clip = false;
};

struct LineStyleInfo {
  uint16_t style = 0, pattern = 0, thickness = 1;
};

struct FillStyleInfo {
  uint16_t pattern = 0, color = 0;
};

struct TextStyleInfo {
  uint16_t font = 0, direction = 0, charsize = 1, horiz = 0, vert = 2;
};

struct PaletteInfo {
  uint8_t size = 0;
  std::array<uint8_t, 16> colors{};
};

struct ArcCoordsInfo {
  int16_t x = 0, y = 0, xstart = 0, ystart = 0, xend = 0, yend = 0;
};

struct PointType {
  int16_t x = 0, y = 0;
};

using FillPatternType = std::array<uint8_t, 8>;

// Detection routine of a user driver: the mode to use (0 or more), or a negative value to
// decline.
using DetectProc = int16_t (*)();

// Driver numbers of DetectGraph and InitGraph.
enum : int16_t { kDetect = 0, kMcga = 2, kVga = 9 };

// Error codes of GraphResult.
enum : int16_t {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
  grInvalidVersion = -18,
};

// Line styles, thickness, fill styles, fonts, directions, justification, put modes.
enum : uint16_t { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum : uint16_t { NormWidth = 1, ThickWidth = 3 };
enum : uint16_t {
  EmptyFill = 0, SolidFill, LineFill, LtSlashFill, SlashFill, BkSlashFill, LtBkSlashFill,
  HatchFill, XHatchFill, InterleaveFill, WideDotFill, CloseDotFill, UserFill
};
enum : uint16_t { DefaultFont = 0, TriplexFont, SmallFont, SansSerifFont, GothicFont };
enum : uint16_t { HorizDir = 0, VertDir = 1 };
enum : uint16_t { LeftText = 0, CenterText = 1, RightText = 2 };
enum : uint16_t { BottomText = 0, TopText = 2 };
enum : uint16_t { CopyPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };

}  // namespace qdv
