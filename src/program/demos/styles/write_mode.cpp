// WriteModeDemo: a rectangle with its two diagonals, drawn in exclusive-or mode, shown for
// 50 ms and erased by drawing it again, then drawn one step smaller on every side, so that
// it shrinks towards the middle of the work area. Two diagonals of the whole work area,
// drawn first in copy mode, stay on screen: every erase restores them.
//
// The step is the full height / 50 (truncated) on both axes. A figure shrinks while its next
// left and top stay left of and above its current right and bottom; otherwise the next
// figure starts again at full size in a new random colour. The first cycle is colour 15.
// The key is polled once per pass, after the figure is erased, and not read.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

// The rectangle with both diagonals, diagonals first.
void DrawFigure(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Line(left, top, right, bottom);
  Line(left, bottom, right, top);
  Rectangle(left, top, right, bottom);
}

}  // namespace

void WriteModeDemo() {
  OpenDemoWindow("SetWriteMode demonstration");
  ShowStatusLine("Esc aborts or press a key");
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t width = static_cast<int16_t>(view.x2 - view.x1);
  const int16_t height = static_cast<int16_t>(view.y2 - view.y1);
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = width;
  int16_t bottom = height;
  const int16_t step = static_cast<int16_t>(bottom / 50);

  SetColor(15);
  Line(left, top, right, bottom);
  Line(left, bottom, right, top);

  SetWriteMode(XorPut);
  do {
    DrawFigure(left, top, right, bottom);
    Delay(50);
    DrawFigure(left, top, right, bottom);
    const int16_t next_left = static_cast<int16_t>(left + step);
    const int16_t next_top = static_cast<int16_t>(top + step);
    if (next_left < right && next_top < bottom) {
      left = next_left;
      top = next_top;
      right = static_cast<int16_t>(right - step);
      bottom = static_cast<int16_t>(bottom - step);
    } else {
      SetColor(RandomColor());
      left = 0;
      top = 0;
      right = width;
      bottom = height;
    }
  } while (!KeyPressed());
  SetWriteMode(CopyPut);
  WaitForKey();
}

}  // namespace qdv
