// The demo window frame that every screen uses: a title line at the top, a bordered work
// area (left as the clipped viewport) and a status line at the bottom; the key pacing
// between screens; and the small routines most screens share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "program/base/variables.h"

namespace qdv {

// The value in decimal, a leading minus sign for negative values.
std::string IntToText(int32_t value);
// A colour from 1 to TopColor, never 0 (one step of the generator).
uint16_t RandomColor();
void UseDefaultColor();
// Outlines the active viewport in colour 15, solid, one pixel wide.
void DrawViewPortBorder();
void SelectFullScreen();
// Clears the screen and draws the title, the border and the work area (the new viewport).
void OpenDemoWindow(std::string_view title);
// Redraws the status bar with the text; leaves the work area as the viewport.
void ShowStatusLine(std::string_view text);
// Shows the key prompt and waits for a key: Esc ends the program, any other key clears
// the screen.
void WaitForKey();

}  // namespace qdv
