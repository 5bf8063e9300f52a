// Viewport, current position, colours, line and fill styles, write mode, aspect ratio and palette.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {}

void Graphics::GetViewPort(ViewPortInfo& info) const { info = st_.view; }

void Graphics::ClearScreen() {}

void Graphics::ClearViewPort() {}

void Graphics::MoveTo(int16_t x, int16_t y) {}

void Graphics::MoveRel(int16_t dx, int16_t dy) {}

int16_t Graphics::GetX() const { return st_.cp_x; }

int16_t Graphics::GetY() const { return st_.cp_y; }

void Graphics::SetColor(uint16_t color) {}

uint16_t Graphics::GetColor() const { return st_.color; }

void Graphics::SetBkColor(uint16_t color) {}

uint16_t Graphics::GetBkColor() const { return st_.bk_color; }

void Graphics::SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness) {}

void Graphics::GetLineStyle(LineStyleInfo& info) const { info = st_.line; }

void Graphics::SetFillStyle(uint16_t pattern, uint16_t color) {}

void Graphics::SetFillPattern(const FillPatternType& pattern, uint16_t color) {}

void Graphics::GetFillPattern(FillPatternType& pattern) const { pattern = st_.user_pattern; }

void Graphics::GetFillStyle(FillStyleInfo& info) const { info = st_.fill; }

void Graphics::SetWriteMode(int16_t mode) {}

void Graphics::SetAspectRatio(uint16_t xasp, uint16_t yasp) {}

void Graphics::GetAspectRatio(uint16_t& xasp, uint16_t& yasp) const { xasp = st_.xasp; yasp = st_.yasp; }

void Graphics::GetPalette(PaletteInfo& palette) const { palette = PaletteInfo{}; }

void Graphics::GetDefaultPalette(PaletteInfo& palette) const { palette = PaletteInfo{}; }

uint16_t Graphics::GetPaletteSize() const { return 0; }

void Graphics::SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue) {}

}  // namespace qdv
