// The video BIOS, interrupt 10h.
//
// Served functions: AH=00h mode set (AL 03h text, 13h 320 x 200), 02h set cursor (DH row,
// DL column), 03h read cursor, 0Eh teletype (AL character, BL colour in graphics modes),
// 0Fh current mode (AL; AH columns), AX=1010h/1015h set/read one DAC register (BX index,
// DH red, CH green, CL blue), AX=1012h/1017h set/read a block (BX first, CX count, ES:DX
// buffer of count x 3 bytes). Block functions stop at register 255, mask written values to
// 6 bits, and wrap buffer addresses at 1 MiB. Anything else leaves the registers alone.
#include "machine/bios.h"

#include <cstring>

#include "machine/memory.h"
#include "machine/rom_fonts.h"
#include "machine/video.h"

namespace qdv {
namespace {

constexpr uint8_t kBlankAttribute = 0x07;

}  // namespace

void VideoBios::Interrupt10(InterruptRegisters& regs) {
  switch (regs.AH()) {
    case 0x00:
      if (regs.AL() == 0x03) video_.SetMode(VideoMode::Text80x25);
      else if (regs.AL() == 0x13) video_.SetMode(VideoMode::Graphics320x200);
      return;
    case 0x02: video_.SetCursor(regs.DH(), regs.DL()); return;
    case 0x03: regs.DX = static_cast<uint16_t>((video_.CursorRow() << 8) | video_.CursorCol()); return;
    case 0x0E: Teletype(regs.AL(), regs.BL()); return;
    case 0x0F: {
      const uint8_t mode = video_.IsGraphics() ? 0x13 : 0x03;
      regs.AX = static_cast<uint16_t>((video_.CharCols() << 8) | mode);
      return;
    }
    case 0x10: break;
    default: return;
  }
  const DacTable& dac = video_.Dac();  // read here; written only through SetDacRegister
  switch (regs.AL()) {
    case 0x10:
      if (regs.BX <= 255)
        video_.SetDacRegister(regs.BX, regs.DH(), static_cast<uint8_t>(regs.CX >> 8), static_cast<uint8_t>(regs.CX));
      return;
    case 0x15:
      if (regs.BX <= 255) {
        regs.DX = static_cast<uint16_t>((dac[regs.BX * 3] << 8) | (regs.DX & 0xFF));
        regs.CX = static_cast<uint16_t>((dac[regs.BX * 3 + 1] << 8) | dac[regs.BX * 3 + 2]);
      }
      return;
    case 0x12:
    case 0x17: {
      uint32_t at = Memory::LinearAddress(regs.ES, regs.DX);
      for (uint32_t i = 0; i < regs.CX; ++i) {
        const uint32_t reg = uint32_t{regs.BX} + i;
        if (reg > 255) break;
        if (regs.AL() == 0x12) {
          const uint8_t r = memory_.Read(at), g = memory_.Read(at + 1), b = memory_.Read(at + 2);
          video_.SetDacRegister(static_cast<int>(reg), r, g, b);
        } else {
          for (int c = 0; c < 3; ++c) memory_.Write(at + c, dac[reg * 3 + c]);
        }
        at += 3;
      }
      return;
    }
    default: return;
  }
}

void VideoBios::Teletype(uint8_t ch, uint8_t color) {
  TeletypeStep(
      video_, ch, video_.CharCols(), video_.CharRows(), [&](int row, int col) { DrawGlyph(row, col, ch, color); },
      [&] { ScrollUp(); });
}

void VideoBios::ClearText() {
  for (int row = 0; row < Video::kTextRows; ++row)
    for (int col = 0; col < Video::kTextCols; ++col)
      video_.SetTextCell(row, col, static_cast<uint16_t>(kBlankAttribute << 8 | ' '));
  video_.SetCursor(0, 0);
}

void VideoBios::ScrollTextUp() {
  for (int row = 1; row < Video::kTextRows; ++row)
    for (int col = 0; col < Video::kTextCols; ++col) video_.SetTextCell(row - 1, col, video_.TextCell(row, col));
  for (int col = 0; col < Video::kTextCols; ++col)
    video_.SetTextCell(Video::kTextRows - 1, col, static_cast<uint16_t>(kBlankAttribute << 8 | ' '));
}

void VideoBios::ScrollUp() {
  if (!video_.IsGraphics()) return ScrollTextUp();
  const size_t width = static_cast<size_t>(video_.Width());
  const size_t height = static_cast<size_t>(video_.Height());
  uint8_t* pixels = video_.Pixels();
  std::memmove(pixels, pixels + width * 8, width * (height - 8));
  std::memset(pixels + width * (height - 8), 0, width * 8);
}

void VideoBios::DrawGlyph(int row, int col, uint8_t ch, uint8_t color) {
  if (!video_.IsGraphics()) {
    // Text mode keeps the cell's attribute; a cell without one gets light grey.
    uint8_t attr = static_cast<uint8_t>(video_.TextCell(row, col) >> 8);
    if (attr == 0) attr = kBlankAttribute;
    video_.SetTextCell(row, col, static_cast<uint16_t>(attr << 8 | ch));
    return;
  }
  const int width = video_.Width();
  uint8_t* pixels = video_.Pixels();
  for (int y = 0; y < 8; ++y) {
    const uint8_t bits = kRomFont8x8[ch][y];
    uint8_t* line = pixels + static_cast<size_t>(row * 8 + y) * width + col * 8;
    for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80 >> x)) ? color : 0;
  }
}

}  // namespace qdv
