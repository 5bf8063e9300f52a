// ModeSwitchDemo: leaves graphics for the text mode the program started in, talks to the
// user on the console there, and comes back to the same graphics mode. The keys of both
// waits are read and ignored (Esc too); only the closing key wait reacts to Esc.
//
// Between the switch to text mode and the switch back the screen only writes to the console
// and reads keys: drawing in text mode is not allowed. Back in graphics the library's
// drawing settings are at their defaults, and the window is rebuilt the same way, so the
// centre measured at the start still holds.
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

constexpr std::string_view kTitle = "SetGraphMode / RestoreCrtMode demo";

// Waits until a key is waiting, then reads it; the key means nothing here.
void ConsumeKey() {
  while (!KeyPressed()) {
    // nothing else happens while the key is awaited
  }
  ReadKey();
}

}  // namespace

void ModeSwitchDemo() {
  OpenDemoWindow(kTitle);
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t centre_x = static_cast<int16_t>((view.x2 - view.x1) / 2);
  const int16_t centre_y = static_cast<int16_t>((view.y2 - view.y1) / 2);
  SetTextJustify(CenterText, CenterText);
  DrawTextAt(centre_x, centre_y, "Now you are in graphics mode");
  ShowStatusLine("Press any key for text mode...");
  ConsumeKey();

  RestoreCrtMode();
  WriteLine("Now you are in text mode.");
  WriteText("Press any key to go back to graphics...");
  ConsumeKey();
  SetGraphMode(GetGraphMode());

  OpenDemoWindow(kTitle);
  SetTextJustify(CenterText, CenterText);
  DrawTextAt(centre_x, centre_y, "Back in graphics mode...");
  WaitForKey();
}

}  // namespace qdv
