// Viewport, current position, colours, line and fill styles, write mode, aspect ratio and
// palette.
//
// Colours are kept as one byte (the low byte of the argument). A bad argument sets
// GraphResult to -11 and changes nothing. The palette record describes the first 16 DAC
// registers, entry i being register i.
#include <algorithm>
#include <cstring>

#include "graphics/graphics.h"
#include "graphics/raster.h"
#include "machine/machine.h"

namespace qdv {

void Graphics::SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
  if (x1 < 0 || y1 < 0 || x2 > GetMaxX() || y2 > GetMaxY() || x1 > x2 || y1 > y2) {
    SetError(grError);
    return;
  }
  st_.view = ViewPortInfo{x1, y1, x2, y2, clip};
  st_.cp_x = st_.cp_y = 0;
}

void Graphics::GetViewPort(ViewPortInfo& info) const { info = st_.view; }

// Clears the whole screen to colour 0; the viewport stays, the position goes to (0, 0).
void Graphics::ClearScreen() {
  if (!CanDraw()) return;
  Video& video = machine_.video();
  const size_t bytes = static_cast<size_t>(video.Width()) * static_cast<size_t>(video.Height());
  std::memset(video.Pixels(), 0, bytes);
  CountWork(CallWork{.drawings = 1, .block_bytes = bytes});
  st_.cp_x = st_.cp_y = 0;
}

// Clears the viewport (within the screen) to colour 0; the position goes to (0, 0).
void Graphics::ClearViewPort() {
  if (!CanDraw()) return;
  raster::Target t(*this);
  // The whole viewport within the screen, whether drawing is clipped to it or not.
  const ViewPortInfo& v = st_.view;
  t.clip = raster::Rect{std::max<int64_t>(v.x1, 0), std::max<int64_t>(v.y1, 0), std::min<int64_t>(v.x2, t.width - 1),
                        std::min<int64_t>(v.y2, t.height - 1)};
  t.work = raster::Work::kBlock;
  t.drawings = 0;  // charged its bytes only, no drawing's set-up, as it always was
  raster::Fill clear;
  clear.rows.fill(0xFF);
  t.FillRect(t.clip.x1, t.clip.y1, t.clip.x2, t.clip.y2, clear);
  st_.cp_x = st_.cp_y = 0;
}

void Graphics::MoveTo(int16_t x, int16_t y) {
  st_.cp_x = x;
  st_.cp_y = y;
}

// Moves the current position by (dx, dy), wrapping at 16 bits.
void Graphics::MoveRel(int16_t dx, int16_t dy) {
  st_.cp_x = static_cast<int16_t>(st_.cp_x + dx);
  st_.cp_y = static_cast<int16_t>(st_.cp_y + dy);
}

int16_t Graphics::GetX() const { return st_.cp_x; }

int16_t Graphics::GetY() const { return st_.cp_y; }

void Graphics::SetColor(uint16_t color) { st_.color = static_cast<uint8_t>(color); }

uint16_t Graphics::GetColor() const { return st_.color; }

void Graphics::SetBkColor(uint16_t color) { st_.bk_color = static_cast<uint8_t>(color); }

uint16_t Graphics::GetBkColor() const { return st_.bk_color; }

void Graphics::SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness) {
  if (style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    SetError(grError);
    return;
  }
  st_.line = LineStyleInfo{style, pattern, thickness};
}

void Graphics::GetLineStyle(LineStyleInfo& info) const { info = st_.line; }

void Graphics::SetFillStyle(uint16_t pattern, uint16_t color) {
  if (pattern > UserFill) {
    SetError(grError);
    return;
  }
  st_.fill = FillStyleInfo{pattern, static_cast<uint16_t>(color & 0xFF)};
}

void Graphics::SetFillPattern(const FillPatternType& pattern, uint16_t color) {
  st_.user_pattern = pattern;
  st_.fill = FillStyleInfo{UserFill, static_cast<uint16_t>(color & 0xFF)};
}

void Graphics::GetFillPattern(FillPatternType& pattern) const { pattern = st_.user_pattern; }

void Graphics::GetFillStyle(FillStyleInfo& info) const { info = st_.fill; }

void Graphics::SetWriteMode(int16_t mode) {
  if (mode != CopyPut && mode != XorPut) {
    SetError(grError);
    return;
  }
  st_.write_mode = static_cast<uint8_t>(mode);
}

void Graphics::SetAspectRatio(uint16_t xasp, uint16_t yasp) {
  if (xasp == 0 || yasp == 0) {
    SetError(grError);
    return;
  }
  st_.xasp = xasp;
  st_.yasp = yasp;
}

void Graphics::GetAspectRatio(uint16_t& xasp, uint16_t& yasp) const {
  xasp = st_.xasp;
  yasp = st_.yasp;
}

void Graphics::GetPalette(PaletteInfo& palette) const { GetDefaultPalette(palette); }

void Graphics::GetDefaultPalette(PaletteInfo& palette) const {
  palette.size = 16;
  for (uint8_t i = 0; i < 16; ++i) palette.colors[i] = i;
}

uint16_t Graphics::GetPaletteSize() const { return 16; }

// Sets DAC register `index` (0 to 255) to the low six bits of each intensity.
void Graphics::SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue) {
  if (!CanDraw()) return;
  if (index < 0 || index > 255) {
    SetError(grError);
    return;
  }
  machine_.video().SetDacRegister(index, static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63),
                                  static_cast<uint8_t>(blue & 63));
}

}  // namespace qdv
