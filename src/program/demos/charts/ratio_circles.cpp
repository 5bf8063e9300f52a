// AspectRatioDemo: one circle with the driver's aspect ratio, then two sets of 30 circles
// around the same centre while the ratio changes: the y factor grows (the circles flatten),
// then the x factor grows (they stretch upwards); the radius shrinks by a thirtieth of the
// first radius per circle. The driver's own ratio is put back before the key wait.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void AspectRatioDemo() {
  OpenDemoWindow("SetAspectRatio demonstration");
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t width = static_cast<int16_t>(view.x2 - view.x1);
  const int16_t height = static_cast<int16_t>(view.y2 - view.y1);
  const int16_t cx = static_cast<int16_t>(width / 2);
  const int16_t cy = static_cast<int16_t>(height / 2);
  uint16_t r = static_cast<uint16_t>((height / 5) * 3);
  const uint16_t step = static_cast<uint16_t>(r / 30);
  Circle(cx, cy, r);

  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  // The raised factor is formed in 16 bits, as the library takes it.
  auto raised = [](uint16_t factor, int i) {
    return static_cast<uint16_t>(factor + i * static_cast<uint16_t>(GetMaxX()));
  };
  for (int i = 1; i <= 30; ++i) {
    SetAspectRatio(xasp, raised(yasp, i));
    Circle(cx, cy, r);
    r = static_cast<uint16_t>(r - step);
  }
  r = static_cast<uint16_t>(r + 30 * step);
  for (int i = 1; i <= 30; ++i) {
    SetAspectRatio(raised(xasp, i), yasp);
    if (r > step) r = static_cast<uint16_t>(r - step);
    Circle(cx, cy, r);
  }
  SetAspectRatio(xasp, yasp);
  WaitForKey();
}

}  // namespace qdv
