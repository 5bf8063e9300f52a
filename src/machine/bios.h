// The video BIOS, interrupt 10h: mode set, cursor, teletype output (text and graphics
// modes alike), and the DAC block functions 1012h (set) and 1017h (read) on a buffer in
// conventional memory addressed by ES:DX.
#pragma once

#include <cstdint>

#include "machine/registers.h"
#include "machine/video.h"

namespace qdv {

class Memory;

// One character of teletype output on a grid of cols x rows at the video's cursor: CR, LF,
// BS and BEL move or do nothing; any other code is drawn with draw(row, col) and the cursor
// advances, wrapping at the line's end; past the last row scroll() runs and the cursor
// stays on the last row.
template <class Draw, class Scroll>
void TeletypeStep(Video& video, uint8_t ch, int cols, int rows, Draw draw, Scroll scroll) {
  int row = video.CursorRow();
  int col = video.CursorCol();
  switch (ch) {
    case '\r': col = 0; break;
    case '\n': ++row; break;
    case '\b':
      if (col > 0) --col;
      break;
    case 7: return;
    default:
      draw(row, col);
      if (++col >= cols) {
        col = 0;
        ++row;
      }
      break;
  }
  if (row >= rows) {
    scroll();
    row = rows - 1;
  }
  video.SetCursor(row, col);
}

class VideoBios {
 public:
  VideoBios(Memory& memory, Video& video) : memory_(memory), video_(video) {}

  // Interrupt 10h with the given registers (updated in place as the BIOS leaves them).
  void Interrupt10(InterruptRegisters& regs);

  // Teletype output of one character at the cursor: CR, LF, BS and BEL are controls, the
  // screen scrolls at the bottom. In graphics modes the glyph is drawn in colour `color`.
  void Teletype(uint8_t ch, uint8_t color);

  // Clears the text screen (attribute 07h) and puts the cursor home.
  void ClearText();
  // Moves the text screen's rows up by one; the last row becomes blank.
  void ScrollTextUp();

 private:
  void ScrollUp();
  void DrawGlyph(int row, int col, uint8_t ch, uint8_t color);

  Memory& memory_;
  Video& video_;
};

}  // namespace qdv
