// UserLineDemo: vertical lines 5 pixels apart across the work area, from x = 4 while x is
// left of the work area's right screen edge less 4, each in the user-pattern style with a
// 16-bit pattern that gains one more set bit per line: 0x0001, 0x0003, ... 0xFFFF, after
// which it starts again at 0x0001. The lines run from 10 pixels below the work area's top
// to 10 pixels above its bottom, in colour 15 as the window leaves it.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void UserLineDemo() {
  OpenDemoWindow("User defined line styles");
  ViewPortInfo view;
  GetViewPort(view);
  uint16_t x = 4;
  const uint16_t y = 10;
  uint16_t pattern = 0;
  uint16_t i = 0;  // the bit the next line adds, 0 the least significant
  const int16_t line_end = static_cast<int16_t>((view.y2 - view.y1) - y);
  while (static_cast<int32_t>(x) < static_cast<int32_t>(view.x2) - 4) {
    pattern = static_cast<uint16_t>(pattern | (1u << (i % 16)));
    SetLineStyle(UserBitLn, pattern, NormWidth);
    Line(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x), line_end);
    x = static_cast<uint16_t>(x + 5);
    i = static_cast<uint16_t>(i + 1);
    if (pattern == 0xFFFF) {
      i = 0;
      pattern = 0;
    }
  }
  WaitForKey();
}

}  // namespace qdv
