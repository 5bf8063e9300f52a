// FarewellScreen: the closing screen, an empty title line and "That's all folks!" centred
// in the work area in the triplex font at size 4. It returns as soon as a key is waiting,
// without reading it (Esc means nothing here); the program then closes graphics.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {

void FarewellScreen() {
  OpenDemoWindow("");
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t centre_x = static_cast<int16_t>((view.x2 - view.x1) / 2);
  const int16_t centre_y = static_cast<int16_t>((view.y2 - view.y1) / 2);
  SetTextStyle(TriplexFont, HorizDir, 4);
  SetTextJustify(CenterText, CenterText);
  DrawTextAt(centre_x, centre_y, "That's all folks!");
  ShowStatusLine("Press any key to quit...");
  while (!KeyPressed()) {
    // the key is left waiting
  }
}

}  // namespace qdv
