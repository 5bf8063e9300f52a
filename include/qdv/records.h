// The records, codes and procedure types of the library's interface: what a program passes
// to the procedures of <qdv/graph.h> and <qdv/system.h> and gets back from them.
// Numbers are 16-bit (coordinates signed, sizes and colours unsigned), as the procedures take them.
#pragma once

#include <array>
#include <cstdint>

namespace qdv {

// The active viewport: absolute screen pixels, inclusive, and whether drawing is clipped to it.
struct ViewPortInfo {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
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

// The centre, start and end point of the last arc, circle, ellipse or slice drawn.
struct ArcCoordsInfo {
  int16_t x = 0, y = 0, xstart = 0, ystart = 0, xend = 0, yend = 0;
};

struct PointType {
  int16_t x = 0, y = 0;
};

// Eight rows of a user fill pattern; the most significant bit is the leftmost pixel.
using FillPatternType = std::array<uint8_t, 8>;

// Detection routine of a user driver: the mode to use (0 or more), or a negative value to
// decline.
using DetectProc = int16_t (*)();

// A routine of the exit-handler chain (see ExitHandler).
using ExitProc = void (*)();

// The register record of a software interrupt: every register is loaded before the
// interrupt and stored back after it.
struct InterruptRegisters {
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;

  uint8_t AH() const { return static_cast<uint8_t>(AX >> 8); }
  uint8_t AL() const { return static_cast<uint8_t>(AX); }
  uint8_t BH() const { return static_cast<uint8_t>(BX >> 8); }
  uint8_t BL() const { return static_cast<uint8_t>(BX); }
  uint8_t DH() const { return static_cast<uint8_t>(DX >> 8); }
  uint8_t DL() const { return static_cast<uint8_t>(DX); }
};

constexpr uint16_t kCarryFlag = 0x0001;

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
// clang-format off
enum : uint16_t {
  EmptyFill = 0, SolidFill, LineFill, LtSlashFill, SlashFill, BkSlashFill, LtBkSlashFill,
  HatchFill, XHatchFill, InterleaveFill, WideDotFill, CloseDotFill, UserFill
};
// clang-format on
enum : uint16_t { DefaultFont = 0, TriplexFont, SmallFont, SansSerifFont, GothicFont };
enum : uint16_t { HorizDir = 0, VertDir = 1 };
enum : uint16_t { LeftText = 0, CenterText = 1, RightText = 2 };
enum : uint16_t { BottomText = 0, TopText = 2 };
enum : uint16_t { CopyPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };

}  // namespace qdv
