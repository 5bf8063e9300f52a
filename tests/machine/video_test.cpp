// The VGA: modes and their character grids, text cells in conventional memory, and the
// published frame that hosts copy from their own thread.
#include "machine/video.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "machine/memory.h"

namespace qdv {
namespace {

// The cursor is moved to (3, 3) before each mode change, so finding it at (0, 0) proves that
// SetMode homes it. Both graphics modes use 8 x 8 cells: 400 rows of pixels give 50 rows of text.
// Text mode reports a pixel size of 0 x 0.
TEST(Video, ModesAndCharacterGrids) {
  struct Case {
    VideoMode mode;
    int width, height, cols, rows;
    bool cursor;
  };
  const Case cases[] = {
      {VideoMode::Graphics320x200, 320, 200, 40, 25, false},
      {VideoMode::Graphics320x400, 320, 400, 40, 50, false},
      {VideoMode::Text80x25, 0, 0, 80, 25, true},
  };
  Memory memory;
  Video video(memory);
  for (const Case& c : cases) {
    video.SetCursor(3, 3);
    video.SetMode(c.mode);
    EXPECT_EQ(video.Width(), c.width);
    EXPECT_EQ(video.Height(), c.height);
    EXPECT_EQ(video.CharCols(), c.cols);
    EXPECT_EQ(video.CharRows(), c.rows);
    EXPECT_EQ(video.CursorVisible(), c.cursor);
    EXPECT_EQ(video.CursorRow(), 0);
    EXPECT_EQ(video.CursorCol(), 0);
  }
}

TEST(Video, TextCellsLiveAtB800InLittleEndianWords) {
  Memory memory;
  Video video(memory);
  video.SetTextCell(1, 2, 0x4E41);
  // Two bytes per cell, 80 cells per row: row 1, column 2 starts at offset 164. The character is
  // the low byte and the attribute the high one, so at + 2 is the character of column 3.
  const uint32_t at = Memory::kTextVideo + (1 * 80 + 2) * 2;
  EXPECT_EQ(memory.Read(at), 0x41);
  EXPECT_EQ(memory.Read(at + 1), 0x4E);
  memory.Write(at + 2, 'B');
  EXPECT_EQ(video.TextCell(1, 3) & 0xFF, 'B');
  // Cells off the screen are neither read nor written.
  video.SetTextCell(25, 0, 0x1111);
  video.SetTextCell(0, -1, 0x1111);
  // Row 25 would start at offset 4000, the first byte past the 80 x 25 page, which must still be
  // 0.
  EXPECT_EQ(video.TextCell(25, 0), 0);
  EXPECT_EQ(memory.Read(Memory::kTextVideo + 80 * 25 * 2), 0);
}

// The result is the value times four plus its top two bits, so that 63 reaches 255: 21 gives 84 +
// 1 = 85. Bits above the sixth are dropped, as 127 shows.
TEST(Video, ExpandSixToEightBits) {
  const uint8_t cases[][2] = {{0, 0}, {1, 4}, {21, 85}, {42, 170}, {63, 255}, {64 + 63, 255}};
  for (const auto& c : cases) EXPECT_EQ(Expand6To8(c[0]), c[1]) << int{c[0]};
}

TEST(Video, PublishedFrameIsAConsistentCopy) {
  Memory memory;
  Video video(memory);
  video.SetMode(VideoMode::Graphics320x400);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, copies{0};
  // A host thread copies frames while the program draws and publishes: every copy must
  // show one whole picture, all pixels and the DAC register of the same generation.
  std::thread host([&] {
    VideoSnapshot frame;
    while (!done.load()) {
      // Zero means that nothing has been published yet, as when this thread runs before the first
      // Publish.
      if (video.CopySnapshot(frame) == 0) continue;
      ++copies;
      const uint8_t first = frame.pixels[0];
      // 97 shares no factor with the width of 320, so the samples wander over all columns instead
      // of testing the same few.
      for (int i = 0; i < frame.width * frame.height; i += 97)
        if (frame.pixels[i] != first) ++torn;
      // A DAC register holds six bits while a pixel holds eight: generation 200 is stored as 200 &
      // 63 = 8.
      if (frame.dac[0] != (first & 63)) ++torn;
    }
  });
  // Stops at 200 so that the generation fits in a pixel byte and is never 0.
  for (int gen = 1; gen <= 200; ++gen) {
    std::memset(video.Pixels(), gen, 320 * 400);
    video.SetDacRegister(0, static_cast<uint8_t>(gen), 0, 0);
    video.Publish();
  }
  done = true;
  // The host thread uses the locals by reference, so it has to end before they go away and before
  // the totals are read.
  host.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(video.PublishedSeq(), 200u);
  VideoSnapshot last;
  EXPECT_EQ(video.CopySnapshot(last), 200u);
  EXPECT_EQ(last.width, 320);
  EXPECT_EQ(last.height, 400);
  EXPECT_EQ(last.pixels[320 * 400 - 1], 200);
  EXPECT_EQ(last.mode, VideoMode::Graphics320x400);
}

TEST(Video, PublishedTextModeCarriesCellsAndCursor) {
  Memory memory;
  Video video(memory);
  video.SetTextCell(24, 79, 0x1F58);
  video.SetCursor(10, 20);
  video.Publish();
  VideoSnapshot frame;
  video.CopySnapshot(frame);
  EXPECT_EQ(frame.text[24 * 80 + 79], 0x1F58);
  // An untouched cell is a space (0x20) with attribute 0x07, not zero.
  EXPECT_EQ(frame.text[0], 0x0720);
  EXPECT_EQ(frame.cursor_row, 10);
  EXPECT_EQ(frame.cursor_col, 20);
  EXPECT_TRUE(frame.cursor_visible);
  EXPECT_EQ(frame.width, 0);
  EXPECT_EQ(frame.dac, DefaultDac());
}

// Two pushes of 0x8000 fill the stack: the first gets the upper half, the second ends exactly at
// kStackBase, and one more byte gives null. Popping frees the latest block, so the next push
// returns the same address.
TEST(Memory, StackPushesDownwardsUntilFull) {
  Memory memory;
  uint8_t* a = memory.PushStack(0x8000);
  uint8_t* b = memory.PushStack(0x8000);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(memory.LinearOf(a), Memory::kStackBase + 0x8000);
  EXPECT_EQ(memory.LinearOf(b), Memory::kStackBase);
  EXPECT_EQ(memory.PushStack(1), nullptr);
  memory.PopStack(0x8000);
  EXPECT_EQ(memory.PushStack(0x8000), b);
  EXPECT_TRUE(memory.Contains(b));
  int local = 0;
  EXPECT_FALSE(memory.Contains(&local));
  // 0xFFFF * 16 + 0x10 = 0x100000, one past the 20-bit range.
  EXPECT_EQ(Memory::LinearAddress(0xFFFF, 0x0010), 0u);  // wraps at 1 MiB
  EXPECT_EQ(Memory::LinearAddress(0xB800, 0x0002), 0xB8002u);
}

}  // namespace
}  // namespace qdv
