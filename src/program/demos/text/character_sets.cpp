// The character set pages: one window per font, font 0 first, each titled with the font's
// name and filled left to right, in rows, with the font's characters. The default font
// shows codes 0 to 254, the stroked fonts the printable codes 33 to 126 in a size chosen by
// the screen height. A row is broken as soon as one more "M"-wide character would pass the
// work area's right edge; the next row starts at x = 2, one "M" height plus 3 lower.
#include <qdv/names.h>

#include <cstdint>
#include <string>

#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

// Character size per font: row 0 for screens shorter than 200 pixels, row 1 for taller
// ones. The font 0 column is never read: the default font is always drawn at size 1.
constexpr uint16_t CharSetSizes[2][5] = {
    {1, 3, 7, 3, 3},
    {1, 4, 7, 4, 4},
};

// One page of the font: its title, then its characters row by row, then the key wait.
void ShowCharacterSetPage(uint16_t font) {
  OpenDemoWindow(std::string(FontNames[font]) + " character set");
  ViewPortInfo view;
  GetViewPort(view);
  const int32_t width = view.x2 - view.x1;
  SetTextJustify(LeftText, TopText);
  MoveTo(2, 3);

  uint8_t first = 33;
  uint8_t last = 126;
  if (font == DefaultFont) {
    SetTextStyle(DefaultFont, HorizDir, 1);
    first = 0;
    last = 254;
  } else {
    const int row = ScreenMaxY < 200 ? 0 : 1;
    SetTextStyle(font, HorizDir, CharSetSizes[row][font]);
  }

  for (int code = first; code <= last; ++code) {
    DrawText(std::string(1, static_cast<char>(code)));
    const int32_t x = GetX();
    const int32_t charWidth = TextWidth("M");
    if (width < x + charWidth) {
      const int32_t y = GetY();
      const int32_t charHeight = TextHeight("M");
      MoveTo(2, static_cast<int16_t>(y + charHeight + 3));
    }
  }

  WaitForKey();
}

}  // namespace

void CharacterSetDemo() {
  for (uint16_t font = DefaultFont; font <= GothicFont; ++font) ShowCharacterSetPage(font);
}

}  // namespace qdv
