// The video BIOS, interrupt 10h: mode set, cursor, teletype output (text and graphics
// modes alike), and the DAC block functions 1012h (set) and 1017h (read) on a buffer in
// conventional memory addressed by ES:DX.
#pragma once

#include <cstdint>

#include "machine/registers.h"

namespace qdv {

class Memory;
class Video;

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

 private:
  void ScrollUp();
  void DrawGlyph(int row, int col, uint8_t ch, uint8_t color);

  Memory& memory_;
  Video& video_;
};

}  // namespace qdv
