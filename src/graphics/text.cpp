// Text output in the bitmap and stroked fonts.
// (placeholder bodies until this module is written)
#include "graphics/graphics.h"

namespace qdv {

void Graphics::SetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {}

void Graphics::SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y) {}

void Graphics::SetTextJustify(uint16_t horiz, uint16_t vert) {}

void Graphics::GetTextStyle(TextStyleInfo& info) const { info = st_.text; }

void Graphics::DrawTextAt(int16_t x, int16_t y, std::string_view text) {}

void Graphics::DrawText(std::string_view text) {}

uint16_t Graphics::TextWidth(std::string_view text) { return static_cast<uint16_t>(8 * text.size()); }

uint16_t Graphics::TextHeight(std::string_view text) { return 8; }

}  // namespace qdv
