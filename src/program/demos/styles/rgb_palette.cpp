// RgbPaletteDemo: 150 abutting bars in colours 0 to 15 over the work area, then, until a key
// is waiting, colour registers 0 to 15 get the red, green and blue of random registers of
// the colour table as it was when the screen started. All 256 DAC registers are saved
// through the video BIOS before anything is drawn and written back once the cycling stops,
// before the key wait, so that the colours are restored whichever key ends the screen.
//
// The saved table lives in conventional memory, where the BIOS reaches it by segment and
// offset: 768 bytes, three per register (red, green, blue, 0 to 63), in register order.
// Each cycling pass makes two random draws in this order: the saved register (0 to 255),
// then the index to change (0 to 15).
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

constexpr uint16_t kReadDacBlock = 0x1017;
constexpr uint16_t kSetDacBlock = 0x1012;

// Passes count registers from `first` between the DAC and the buffer through interrupt 10h.
void TransferDacBlock(uint16_t function, uint16_t first, uint16_t count, uint8_t* buffer) {
  InterruptRegisters regs;
  regs.AX = function;
  regs.BX = first;
  regs.CX = count;
  regs.ES = Seg(buffer);
  regs.DX = Ofs(buffer);
  CallInterrupt(0x10, regs);
}

// Reads count DAC registers from `first` into the buffer (3 x count bytes).
void ReadDacBlock(uint16_t first, uint16_t count, uint8_t* buffer) {
  TransferDacBlock(kReadDacBlock, first, count, buffer);
}

// Sets count DAC registers from `first` from the buffer (3 x count bytes).
void WriteDacBlock(uint16_t first, uint16_t count, uint8_t* buffer) {
  TransferDacBlock(kSetDacBlock, first, count, buffer);
}

}  // namespace

void RgbPaletteDemo() {
  StackBuffer<768> SavedDac;
  ReadDacBlock(0, 256, SavedDac.data());

  OpenDemoWindow("SetRGBPalette demonstration");
  ShowStatusLine("Press any key...");
  ViewPortInfo view;
  GetViewPort(view);
  const int16_t w = static_cast<int16_t>((view.x2 - view.x1) / 15);
  const int16_t h = static_cast<int16_t>((view.y2 - view.y1) / 10);
  int16_t x = 0;
  int16_t y = 0;
  uint16_t c = 0;
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 15; ++column) {
      SetFillStyle(SolidFill, c);
      Bar(x, y, static_cast<int16_t>(x + w), static_cast<int16_t>(y + h));
      x = static_cast<int16_t>(x + w + 1);
      c = static_cast<uint16_t>((c + 1) % 16);
    }
    x = 0;
    y = static_cast<int16_t>(y + h + 1);
  }

  do {
    const uint16_t e = Random(256);
    const uint16_t k = Random(16);
    SetRGBPalette(static_cast<int16_t>(k), SavedDac[3 * e], SavedDac[3 * e + 1], SavedDac[3 * e + 2]);
  } while (!KeyPressed());

  WriteDacBlock(0, 256, SavedDac.data());
  WaitForKey();
}

}  // namespace qdv
