// ImageDemo: draws a small figure, captures the rectangle (79, 36)-(121, 59) around it into
// a heap block, erases the figure with an exclusive-or put, sprinkles 1000 random pixels,
// then walks the image across the work area until a key is waiting: put with exclusive-or,
// 70 ms pause, put again (which restores the background exactly), one random step.
//
// The two small circles (radius 2) are drawn under the aspect ratio: in the 320 x 200 mode
// their tops are on row 37, inside the rectangle; in the 320 x 400 mode, whose pixels are
// half as tall, their vertical radius is 3 and their tops are on row 35. The capture's top
// is therefore the higher of row 36 and those tops, so the whole figure is captured and
// erased in both modes (35 to 59, 25 rows, in the 320 x 400 mode).
//
// The block is taken with AllocateBlock (a full heap ends the program through runtime error
// 203) and given back before the key wait.
#include <algorithm>

#include "program/demos/demos.h"
#include "program/demos/random/move_image.h"
#include "program/frame/frame.h"

namespace qdv {

void MoveImagePosition(int16_t& x, int16_t& y, int16_t width, int16_t height, const ViewPortInfo& view) {
  int16_t step = static_cast<int16_t>(Random(40));
  if (step % 2 != 0) step = static_cast<int16_t>(-step);
  x = static_cast<int16_t>(x + step);
  step = static_cast<int16_t>(Random(20));
  if (step % 2 != 0) step = static_cast<int16_t>(-step);
  y = static_cast<int16_t>(y + step);
  if (view.x1 + x + width - 1 > view.x2) {
    x = static_cast<int16_t>(view.x2 - view.x1 - width + 1);
  } else if (x < 0) {
    x = 0;
  }
  if (view.y1 + y + height - 1 > view.y2) {
    y = static_cast<int16_t>(view.y2 - view.y1 - height + 1);
  } else if (y < 0) {
    y = 0;
  }
}

void ImageDemo() {
  constexpr int16_t kLeft = 79, kTop = 36, kRight = 121, kBottom = 59;
  constexpr int16_t kWidth = kRight - kLeft + 1;
  constexpr int16_t kCircleY = 38, kCircleRadius = 2;
  constexpr uint16_t kPause = 70;
  OpenDemoWindow("GetImage / PutImage Demonstration");
  ShowStatusLine("Esc aborts or press a key...");
  ViewPortInfo view;
  GetViewPort(view);

  // The figure, in the current colour 15.
  Ellipse(100, 50, 0, 360, 20, 8);
  Ellipse(100, 46, 190, 357, 20, 6);
  Line(107, 44, 110, 38);
  Circle(110, kCircleY, kCircleRadius);
  Line(93, 44, 90, 38);
  Circle(90, kCircleY, kCircleRadius);
  SetFillStyle(SolidFill, 15);
  FloodFill(101, 54, GetColor());

  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  const int16_t circle_top = static_cast<int16_t>(kCircleY - int32_t{kCircleRadius} * xasp / yasp);
  const int16_t top = std::min(kTop, circle_top);
  const int16_t height = static_cast<int16_t>(kBottom - top + 1);
  const uint16_t size = ImageSize(kLeft, top, kRight, kBottom);
  void* buffer = AllocateBlock(size);
  GetImage(kLeft, top, kRight, kBottom, buffer);
  PutImage(kLeft, top, buffer, XorPut);

  for (int i = 1; i <= 1000; ++i) {
    const int16_t x = static_cast<int16_t>(Random(ScreenMaxX));
    const int16_t y = static_cast<int16_t>(Random(ScreenMaxY));
    const uint16_t color = RandomColor();
    PutPixel(x, y, color);
  }

  int16_t x = static_cast<int16_t>(ScreenMaxX / 2);
  int16_t y = static_cast<int16_t>(ScreenMaxY / 2);
  do {
    PutImage(x, y, buffer, XorPut);
    Delay(kPause);
    PutImage(x, y, buffer, XorPut);
    MoveImagePosition(x, y, kWidth, height, view);
  } while (!KeyPressed());
  FreeBlock(buffer, size);
  WaitForKey();
}

}  // namespace qdv
