// The demo window frame. Geometry in absolute screen pixels, h the height of "M" in the
// default font at size 1 (measured afresh at each use): title centred on ScreenMaxX div 2
// at y = 2; border from (0, h + 4) to (ScreenMaxX, ScreenMaxY - (h + 4)); work area, the
// viewport left active with clipping on, one pixel inside it; status bar from the border's
// bottom row to the screen's bottom, its text centred at y = ScreenMaxY - (h + 2).
#include "program/frame/frame.h"

namespace qdv {
namespace {

constexpr uint8_t kEsc = 27;

// Height of "M" in the default font: the frame's unit.
int16_t FontUnit() { return static_cast<int16_t>(TextHeight("M")); }

}  // namespace

std::string IntToText(int32_t value) { return std::to_string(value); }

uint16_t RandomColor() { return static_cast<uint16_t>(Random(static_cast<uint16_t>(TopColor)) + 1); }

void UseDefaultColor() { SetColor(15); }

void DrawViewPortBorder() {
  UseDefaultColor();
  SetLineStyle(SolidLn, 0, NormWidth);
  ViewPortInfo view;
  GetViewPort(view);
  Rectangle(0, 0, static_cast<int16_t>(view.x2 - view.x1), static_cast<int16_t>(view.y2 - view.y1));
}

void SelectFullScreen() { SetViewPort(0, 0, static_cast<int16_t>(ScreenMaxX), static_cast<int16_t>(ScreenMaxY), true); }

void OpenDemoWindow(std::string_view title) {
  UseDefaultColor();
  ClearScreen();
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, TopText);
  SelectFullScreen();
  DrawTextAt(static_cast<int16_t>(ScreenMaxX / 2), 2, title);
  SetViewPort(0, static_cast<int16_t>(FontUnit() + 4), static_cast<int16_t>(ScreenMaxX),
              static_cast<int16_t>(ScreenMaxY - (FontUnit() + 4)), true);
  DrawViewPortBorder();
  SetViewPort(1, static_cast<int16_t>(FontUnit() + 5), static_cast<int16_t>(ScreenMaxX - 1),
              static_cast<int16_t>(ScreenMaxY - (FontUnit() + 5)), true);
}

void ShowStatusLine(std::string_view text) {
  SelectFullScreen();
  UseDefaultColor();
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, TopText);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetFillStyle(EmptyFill, 0);
  Bar(0, static_cast<int16_t>(ScreenMaxY - (FontUnit() + 4)), static_cast<int16_t>(ScreenMaxX),
      static_cast<int16_t>(ScreenMaxY));
  Rectangle(0, static_cast<int16_t>(ScreenMaxY - (FontUnit() + 4)), static_cast<int16_t>(ScreenMaxX),
            static_cast<int16_t>(ScreenMaxY));
  DrawTextAt(static_cast<int16_t>(ScreenMaxX / 2), static_cast<int16_t>(ScreenMaxY - (FontUnit() + 2)), text);
  SetViewPort(1, static_cast<int16_t>(FontUnit() + 5), static_cast<int16_t>(ScreenMaxX - 1),
              static_cast<int16_t>(ScreenMaxY - (FontUnit() + 5)), true);
}

void WaitForKey() {
  ShowStatusLine("Esc aborts or press a key...");
  while (!KeyPressed()) {
    // nothing else happens while the key is awaited
  }
  if (ReadKey() == kEsc) TerminateProgram(0);
  ClearScreen();
}

}  // namespace qdv
