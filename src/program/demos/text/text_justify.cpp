// The text justification screen, in the triplex font: "Vertical" standing on the work
// area's bottom edge (2 pixels above it), "Horizontal" hanging from y = 2, the sizes 1 to 4
// stacked down the middle, each centred both ways, and one line in a user-defined size
// (5/6 across, 3/2 down) below them. All divisions are integer divisions.
#include <cstdint>

#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void TextJustifyDemo() {
  OpenDemoWindow("SetTextJustify / SetUserCharSize demo");
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t width = static_cast<int16_t>(view.x2 - view.x1);
  const int16_t height = static_cast<int16_t>(view.y2 - view.y1);

  // Vertical text, anchored at its bottom centre; the "M" width is taken in this style.
  SetTextStyle(TriplexFont, VertDir, 4);
  int16_t y = static_cast<int16_t>(height - 2);
  SetTextJustify(CenterText, BottomText);
  DrawTextAt(static_cast<int16_t>(2 * TextWidth("M")), y, "Vertical");

  SetTextStyle(TriplexFont, HorizDir, 4);
  SetTextJustify(LeftText, TopText);
  DrawTextAt(static_cast<int16_t>(2 * TextWidth("M")), 2, "Horizontal");

  // Each size line is centred on the height reached after adding its own height.
  SetTextJustify(CenterText, CenterText);
  const int16_t x = static_cast<int16_t>(width / 2);
  y = static_cast<int16_t>(TextHeight("H"));
  uint16_t h = 0;
  for (uint16_t size = 1; size <= 4; ++size) {
    SetTextStyle(TriplexFont, HorizDir, size);
    h = TextHeight("M");
    y = static_cast<int16_t>(y + h);
    DrawTextAt(x, y, "Size " + IntToText(size));
  }
  y = static_cast<int16_t>(y + h / 2);

  SetTextJustify(CenterText, TopText);
  SetUserCharSize(5, 6, 3, 2);
  SetTextStyle(TriplexFont, HorizDir, 0);
  DrawTextAt(static_cast<int16_t>(width / 2), y, "User defined size!");

  WaitForKey();
}

}  // namespace qdv
