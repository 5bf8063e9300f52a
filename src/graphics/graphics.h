// The graphics library: a software rasterizer over the machine's 8-bit indexed video
// memory. One Graphics object holds all state (driver, mode, viewport, current position,
// colours, line, fill and text styles, write mode, aspect ratio, last arc, error code,
// registered drivers and loaded fonts).
//
// Conventions:
// - Coordinates are 16-bit, relative to the active viewport; everything is computed wide,
//   clipped, then written: no argument can crash, hang or write outside the framebuffer,
//   and with clipping on nothing is written outside the viewport.
// - A bad argument only sets GraphResult (mostly -11). Drawing while graphics is not
//   running (before InitGraph, after CloseGraph, or in text mode after RestoreCrtMode)
//   draws nothing and sets GraphResult to -1.
// - Pattern bytes paint the most significant bit leftmost; fill patterns are aligned to
//   absolute screen pixels; the write mode affects lines and rectangles only, each pixel of
//   one call touched once; circles and arcs ignore the line pattern but honour thickness;
//   fills paint first, outlines after.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/state.h"
#include "graphics/types.h"
#include "machine/call_work.h"

namespace qdv {

class Machine;
class FontSet;

class Graphics {
 public:
  explicit Graphics(Machine& machine);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Machine& machine() { return machine_; }

  // --- Start and modes (start.cpp) ---------------------------------------------------
  void DetectGraph(int16_t& driver, int16_t& mode);
  int16_t RegisterUserDriver(std::string_view name, DetectProc detect);
  void InitGraph(int16_t& driver, int16_t& mode, std::string_view path);
  int16_t GraphResult();  // the last error, then 0
  std::string GraphErrorText(int16_t code) const;
  void CloseGraph();
  void RestoreCrtMode();
  void SetGraphMode(int16_t mode);
  int16_t GetGraphMode() const;
  std::string GetDriverName() const;
  std::string GetModeName(int16_t mode) const;
  int16_t GetMaxX() const;
  int16_t GetMaxY() const;
  uint16_t GetMaxColor() const;
  uint16_t GetMaxMode() const;

  // --- Viewport, position, colours, styles (state.cpp) ---------------------------------
  void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
  void GetViewPort(ViewPortInfo& info) const;
  void ClearScreen();
  void ClearViewPort();
  void MoveTo(int16_t x, int16_t y);
  void MoveRel(int16_t dx, int16_t dy);
  int16_t GetX() const;
  int16_t GetY() const;
  void SetColor(uint16_t color);
  uint16_t GetColor() const;
  void SetBkColor(uint16_t color);
  uint16_t GetBkColor() const;
  void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness);
  void GetLineStyle(LineStyleInfo& info) const;
  void SetFillStyle(uint16_t pattern, uint16_t color);
  void SetFillPattern(const FillPatternType& pattern, uint16_t color);
  void GetFillPattern(FillPatternType& pattern) const;
  void GetFillStyle(FillStyleInfo& info) const;
  void SetWriteMode(int16_t mode);
  void SetAspectRatio(uint16_t xasp, uint16_t yasp);
  void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) const;
  void GetPalette(PaletteInfo& palette) const;
  void GetDefaultPalette(PaletteInfo& palette) const;
  uint16_t GetPaletteSize() const;
  void SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue);

  // --- Lines (lines.cpp) ---------------------------------------------------------------
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  void LineTo(int16_t x, int16_t y);
  void LineRel(int16_t dx, int16_t dy);
  void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  void DrawPoly(uint16_t count, const PointType* points);

  // --- Curves (curves.cpp) -------------------------------------------------------------
  void Circle(int16_t x, int16_t y, uint16_t radius);
  void Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius);
  void Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry);
  void GetArcCoords(ArcCoordsInfo& info) const;

  // --- Pixels (pixels.cpp) -------------------------------------------------------------
  void PutPixel(int16_t x, int16_t y, uint16_t color);
  uint16_t GetPixel(int16_t x, int16_t y) const;

  // --- Fills (fills.cpp, fill_poly.cpp, flood_fill.cpp, fill_ellipse.cpp) ----------------
  void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top);
  void FillPoly(uint16_t count, const PointType* points);
  void FloodFill(int16_t x, int16_t y, uint16_t border);
  void FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry);
  void Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry);
  void PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius);

  // --- Images (images.cpp) -------------------------------------------------------------
  // Buffer layout: width - 1 and height - 1 as little-endian 16-bit words, then the
  // pixels row by row. ImageSize is 4 + width * height, or 0 (and -11) above 65535.
  uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer);
  void PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode);

  // --- Text (text.cpp) -----------------------------------------------------------------
  void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size);
  void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y);
  void SetTextJustify(uint16_t horiz, uint16_t vert);
  void GetTextStyle(TextStyleInfo& info) const;
  void DrawTextAt(int16_t x, int16_t y, std::string_view text);
  void DrawText(std::string_view text);
  uint16_t TextWidth(std::string_view text);
  uint16_t TextHeight(std::string_view text);

  // What the library has drawn since the start (the pacer charges for it): drawings set
  // up, figure pixels, bytes of block transfers. Drawing code counts them.
  const CallWork& Work() const { return work_; }
  void CountWork(const CallWork& work) { work_ = work_ + work; }
  // Block bytes read from the screen (GetImage): work, but not pixels written.
  void CountRead(uint64_t bytes) {
    work_.block_bytes += bytes;
    bytes_read_ += bytes;
  }
  // Pixels written since the start: figure pixels and the bytes of block writes.
  uint64_t PixelsWritten() const { return work_.figure_pixels + work_.curve_pixels + work_.block_bytes - bytes_read_; }
  // Where the driver file was found (fonts are looked for there first); empty if unknown.
  const std::string& DriverDirectory() const { return st_.driver_dir; }

  // Library internals shared by its modules.
  GraphState& state() { return st_; }
  const GraphState& state() const { return st_; }

 private:
  // True when drawing is possible; otherwise sets -1 and returns false.
  bool CanDraw();
  // DrawTextAt's work; returns the text's length along its direction (0 when nothing is drawn).
  int64_t PaintText(int16_t x, int16_t y, std::string_view text);
  void ResetDefaults();  // the state InitGraph and SetGraphMode leave
  void SetError(int16_t code) { st_.result = code; }

  Machine& machine_;
  GraphState st_;
  std::unique_ptr<FontSet> fonts_;
  CallWork work_;
  uint64_t bytes_read_ = 0;
};

}  // namespace qdv
