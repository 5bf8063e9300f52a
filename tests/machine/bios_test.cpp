// The video BIOS through CallInterrupt: DAC block functions on a buffer in conventional
// memory, the default palette, mode set, cursor, and teletype output in both kinds of mode.
#include <cstring>

#include "machine/rom_fonts.h"
#include "machine_fixture.h"

namespace qdv::test {
namespace {

using BiosTest = MachineTest;

// A program buffer on the stack segment, addressed as ES:DX.
struct StackBuffer {
  StackBuffer(Memory& memory, uint32_t size) : memory(memory), size(size), data(memory.PushStack(size)) {}
  ~StackBuffer() { memory.PopStack(size); }
  uint16_t Segment() const { return static_cast<uint16_t>(memory.LinearOf(data) >> 4); }
  uint16_t Offset() const { return static_cast<uint16_t>(memory.LinearOf(data) & 0xF); }
  Memory& memory;
  uint32_t size;
  uint8_t* data;
};

InterruptRegisters DacBlock(uint16_t ax, uint16_t first, uint16_t count, const StackBuffer& buffer) {
  InterruptRegisters regs;
  regs.AX = ax;
  regs.BX = first;
  regs.CX = count;
  regs.ES = buffer.Segment();
  regs.DX = buffer.Offset();
  return regs;
}

TEST_F(BiosTest, DacBlockWriteThenReadRoundTrips) {
  StackBuffer out(machine.memory(), 768);
  ASSERT_NE(out.data, nullptr);
  for (int i = 0; i < 768; ++i) out.data[i] = static_cast<uint8_t>((i * 7 + 3) & 63);
  InterruptRegisters set = DacBlock(0x1012, 0, 256, out);
  machine.CallInterrupt(0x10, set);
  EXPECT_EQ(0, std::memcmp(machine.video().Dac().data(), out.data, 768));

  StackBuffer in(machine.memory(), 768);
  InterruptRegisters get = DacBlock(0x1017, 0, 256, in);
  machine.CallInterrupt(0x10, get);
  EXPECT_EQ(0, std::memcmp(in.data, out.data, 768));
  // The registers come back as the program loaded them.
  EXPECT_EQ(get.AX, 0x1017);
  EXPECT_EQ(get.CX, 256);
}

TEST_F(BiosTest, DacBlockStopsAtTheLastRegisterAndMasksToSixBits) {
  StackBuffer buffer(machine.memory(), 3 * 8);
  std::memset(buffer.data, 0xFF, buffer.size);
  const DacTable before = machine.video().Dac();
  // Registers 252 to 259: only 252 to 255 exist.
  InterruptRegisters set = DacBlock(0x1012, 252, 8, buffer);
  machine.CallInterrupt(0x10, set);
  for (int reg = 0; reg < 256; ++reg)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(machine.video().Dac()[reg * 3 + c], reg >= 252 ? 63 : before[reg * 3 + c]) << reg;

  // Reading past 255 leaves the rest of the buffer alone.
  std::memset(buffer.data, 0xAA, buffer.size);
  InterruptRegisters get = DacBlock(0x1017, 254, 8, buffer);
  machine.CallInterrupt(0x10, get);
  for (uint32_t i = 0; i < buffer.size; ++i) EXPECT_EQ(buffer.data[i], i < 6 ? 63 : 0xAA) << i;
}

TEST_F(BiosTest, DacBlockBufferWrapsAtTheEndOfTheAddressSpace) {
  // FFFF:FFF0 is linear 10FFE0h, which wraps to FFE0h: the block ends there, below 1 MiB.
  Memory& memory = machine.memory();
  for (uint32_t i = 0; i < 6; ++i) memory.Write(0xFFE0 + i, static_cast<uint8_t>(10 + i));
  InterruptRegisters regs;
  regs.AX = 0x1012;
  regs.BX = 1;
  regs.CX = 2;
  regs.ES = 0xFFFF;
  regs.DX = 0xFFF0;
  machine.CallInterrupt(0x10, regs);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(machine.video().Dac()[3 + i], 10 + i);
}

TEST_F(BiosTest, SingleDacRegisterSetAndRead) {
  InterruptRegisters set;
  set.AX = 0x1010;
  set.BX = 200;
  set.DX = 0x2A00;  // red in DH
  set.CX = 0x1540;  // green in CH, blue in CL (masked to 0)
  machine.CallInterrupt(0x10, set);
  InterruptRegisters get;
  get.AX = 0x1015;
  get.BX = 200;
  machine.CallInterrupt(0x10, get);
  EXPECT_EQ(get.DH(), 0x2A);
  EXPECT_EQ(get.CX, 0x1500);
}

TEST(DefaultDac, StandardVgaPalette) {
  struct Entry {
    int reg, r, g, b;
  };
  // clang-format off
  const Entry entries[] = {
      {0, 0, 0, 0},      {1, 0, 0, 42},     {6, 42, 21, 0},    {7, 42, 42, 42},  {8, 21, 21, 21},
      {15, 63, 63, 63},  {16, 0, 0, 0},     {23, 24, 24, 24},  {31, 63, 63, 63}, {32, 0, 0, 63},
      {36, 63, 0, 63},   {40, 63, 0, 0},    {44, 63, 63, 0},   {48, 0, 63, 0},   {52, 0, 63, 63},
      {55, 0, 16, 63},   {56, 31, 31, 63},  {80, 45, 45, 63},  {104, 0, 0, 28},  {128, 14, 14, 28},
      {152, 20, 20, 28}, {176, 0, 0, 16},   {200, 8, 8, 16},   {224, 11, 11, 16}, {247, 11, 12, 16},
      {248, 0, 0, 0},    {255, 0, 0, 0},
  };
  // clang-format on
  const DacTable& dac = DefaultDac();
  for (const Entry& e : entries) {
    EXPECT_EQ(dac[e.reg * 3], e.r) << e.reg;
    EXPECT_EQ(dac[e.reg * 3 + 1], e.g) << e.reg;
    EXPECT_EQ(dac[e.reg * 3 + 2], e.b) << e.reg;
  }
}

TEST_F(BiosTest, ModeSetClearsTheScreenAndLoadsTheDefaultPalette) {
  Video& video = machine.video();
  video.SetDacRegister(5, 1, 2, 3);
  InterruptRegisters regs;
  regs.AX = 0x0013;
  machine.CallInterrupt(0x10, regs);
  EXPECT_TRUE(video.IsGraphics());
  EXPECT_EQ(video.Width(), 320);
  EXPECT_EQ(video.Height(), 200);
  EXPECT_EQ(video.Dac(), DefaultDac());
  video.Pixels()[1234] = 9;
  regs.AX = 0x0F00;
  machine.CallInterrupt(0x10, regs);
  EXPECT_EQ(regs.AL(), 0x13);

  regs.AX = 0x0003;
  machine.CallInterrupt(0x10, regs);
  EXPECT_FALSE(video.IsGraphics());
  EXPECT_EQ(video.TextCell(24, 79), 0x0720);
  regs.AX = 0x0013;
  machine.CallInterrupt(0x10, regs);
  EXPECT_EQ(video.Pixels()[1234], 0);

  // An unknown mode number changes nothing.
  regs.AX = 0x0042;
  machine.CallInterrupt(0x10, regs);
  EXPECT_EQ(video.Mode(), VideoMode::Graphics320x200);
}

TEST_F(BiosTest, CursorSetAndRead) {
  InterruptRegisters regs;
  regs.AX = 0x0200;
  regs.DX = 0x0C22;  // row 12, column 34
  machine.CallInterrupt(0x10, regs);
  regs = {};
  regs.AX = 0x0300;
  machine.CallInterrupt(0x10, regs);
  EXPECT_EQ(regs.DX, 0x0C22);
  // A position off the screen is held at its edge.
  regs.AX = 0x0200;
  regs.DX = 0xFFFF;
  machine.CallInterrupt(0x10, regs);
  EXPECT_EQ(machine.video().CursorRow(), 24);
  EXPECT_EQ(machine.video().CursorCol(), 79);
}

TEST_F(BiosTest, TeletypeInGraphicsDrawsTheGlyphInItsColour) {
  Video& video = machine.video();
  video.SetMode(VideoMode::Graphics320x400);
  std::memset(video.Pixels(), 0x55, 320 * 400);  // the glyph's clear bits become colour 0
  video.SetCursor(3, 5);
  InterruptRegisters regs;
  regs.AX = 0x0E00 | 'A';
  regs.BX = 0x000C;
  machine.CallInterrupt(0x10, regs);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool set = kRomFont8x8[static_cast<unsigned char>('A')][y] & (0x80 >> x);
      EXPECT_EQ(video.Pixels()[(24 + y) * 320 + 40 + x], set ? 12 : 0) << x << "," << y;
    }
  EXPECT_EQ(video.Pixels()[24 * 320 + 48], 0x55);  // the next cell is untouched
  EXPECT_EQ(video.CursorCol(), 6);
}

TEST_F(BiosTest, TeletypeInGraphicsScrollsByOneCharacterRow) {
  Video& video = machine.video();
  video.SetMode(VideoMode::Graphics320x200);
  video.Pixels()[8 * 320 + 7] = 99;      // row 1 of the character grid
  video.Pixels()[199 * 320 + 319] = 98;  // bottom line
  video.SetCursor(24, 39);
  machine.bios().Teletype('\n', 1);
  EXPECT_EQ(video.Pixels()[7], 99);
  EXPECT_EQ(video.Pixels()[191 * 320 + 319], 98);
  EXPECT_EQ(video.Pixels()[199 * 320 + 319], 0);
  EXPECT_EQ(video.CursorRow(), 24);
}

TEST_F(BiosTest, TeletypeControlsInTextMode) {
  Video& video = machine.video();
  struct Case {
    const char* bytes;
    int row, col;      // cursor after the bytes, from row 2, column 0
    const char* text;  // row 2 afterwards
  };
  // clang-format off
  const Case cases[] = {
      {"ab", 2, 2, "ab"},
      {"ab\rc", 2, 1, "cb"},
      {"ab\n", 3, 2, "ab"},
      {"\b\bx", 2, 1, "x"},       // backspace stops at column 0
      {"ab\bc", 2, 2, "ac"},
      {"a\ab", 2, 2, "ab"},       // bell prints nothing
  };
  // clang-format on
  for (const Case& c : cases) {
    machine.bios().ClearText();
    video.SetCursor(2, 0);
    for (const char* p = c.bytes; *p; ++p) machine.bios().Teletype(static_cast<uint8_t>(*p), 0);
    EXPECT_EQ(video.CursorRow(), c.row) << c.bytes;
    EXPECT_EQ(video.CursorCol(), c.col) << c.bytes;
    EXPECT_EQ(TextRow(2), c.text) << c.bytes;
  }
}

TEST_F(BiosTest, TeletypeKeepsTheCellAttributeWrapsAndScrolls) {
  Video& video = machine.video();
  video.SetTextCell(0, 0, 0x1E00 | ' ');
  video.SetCursor(0, 0);
  machine.bios().Teletype('Q', 0);
  EXPECT_EQ(video.TextCell(0, 0), 0x1E00 | 'Q');

  video.SetTextCell(1, 0, 0x0700 | 'T');  // top row after the scroll
  video.SetCursor(24, 79);
  machine.bios().Teletype('Z', 0);  // last cell: wraps past the bottom, so the screen scrolls
  EXPECT_EQ(TextRow(0), "T");
  EXPECT_EQ(video.TextCell(23, 79) & 0xFF, 'Z');
  EXPECT_EQ(TextRow(24), "");
  EXPECT_EQ(video.CursorRow(), 24);
  EXPECT_EQ(video.CursorCol(), 0);
}

TEST_F(BiosTest, OtherInterruptsLeaveTheRegistersAlone) {
  InterruptRegisters regs;
  regs.AX = 0x0013;
  regs.BX = 0x1234;
  machine.CallInterrupt(0x21, regs);
  EXPECT_EQ(regs.AX, 0x0013);
  EXPECT_EQ(regs.BX, 0x1234);
  EXPECT_FALSE(machine.video().IsGraphics());
}

}  // namespace
}  // namespace qdv::test
