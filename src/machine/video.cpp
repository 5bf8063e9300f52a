// The VGA: mode set, text cells in conventional memory, linear graphics memory, cursor,
// DAC with the standard default palette, and the shared frame for hosts.
//
// Default DAC: registers 0-15 the 16 EGA colours, 16-31 a grey ramp, 32-247 nine blocks of
// 24 hues (high, medium and low intensity, each at high, medium and low saturation),
// 248-255 black.
#include "machine/video.h"

#include <algorithm>
#include <cstring>

#include "machine/memory.h"

namespace qdv {
namespace {

// Keeps the card's live state and hands finished frames of it to other threads. A mode set resets
// size, screen, palette and cursor together; text cells live in conventional memory and go through
// memory_, while pixels and the DAC are members. Publish copies the live state into the shared
// frame through Capture, under frame_mutex_, and CopySnapshot reads that frame alone, so a change
// stays invisible to hosts until the next Publish.
DacTable MakeDefaultDac() {
  DacTable dac{};
  auto set = [&dac](int i, int r, int g, int b) {
    dac[i * 3] = static_cast<uint8_t>(r);
    dac[i * 3 + 1] = static_cast<uint8_t>(g);
    dac[i * 3 + 2] = static_cast<uint8_t>(b);
  };
  // clang-format off
  static constexpr uint8_t kEga[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},   {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63},  {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  // clang-format on
  for (int i = 0; i < 16; ++i) set(i, kEga[i][0], kEga[i][1], kEga[i][2]);

  static constexpr uint8_t kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) set(16 + i, kGrey[i], kGrey[i], kGrey[i]);

  // Five levels per block, lowest to highest; a hue is a level index per component.
  // clang-format off
  static constexpr uint8_t kLevels[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // clang-format on
  // Round the colour wheel: blue, magenta, red, yellow, green, cyan, back towards blue.
  // clang-format off
  static constexpr uint8_t kHues[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  // clang-format on
  for (int block = 0; block < 9; ++block) {
    for (int h = 0; h < 24; ++h) {
      // Each hue entry picks a level from this block's row. Block 3, hue 8 is {4, 0, 0}, so
      // register 32 + 3 * 24 + 8 = 112 becomes (28, 0, 0), a red; block 8, hue 23 fills the last
      // one, 247.
      const uint8_t* lv = kLevels[block];
      set(32 + block * 24 + h, lv[kHues[h][0]], lv[kHues[h][1]], lv[kHues[h][2]]);
    }
  }
  // 248-255 stay black.
  return dac;
}

}  // namespace

const DacTable& DefaultDac() {
  static const DacTable dac = MakeDefaultDac();
  return dac;
}

// Clears the text screen without going through SetMode, so mode_sets_ and work_ do not count it.
// The cells are written through the reference, so the memory must exist before this object and
// outlive it.
Video::Video(Memory& memory) : memory_(memory) {
  dac_ = DefaultDac();
  for (int row = 0; row < kTextRows; ++row)
    for (int col = 0; col < kTextCols; ++col) SetTextCell(row, col, 0x0720);
}

void Video::SetMode(VideoMode mode) {
  mode_ = mode;
  ++mode_sets_;
  // clang-format off
  switch (mode) {
    case VideoMode::Text80x25: width_ = 0; height_ = 0; break;
    case VideoMode::Graphics320x200: width_ = 320; height_ = 200; break;
    case VideoMode::Graphics320x400: width_ = 320; height_ = 400; break;
  }
  // clang-format on
  if (mode == VideoMode::Text80x25) {
    for (int row = 0; row < kTextRows; ++row)
      for (int col = 0; col < kTextCols; ++col) SetTextCell(row, col, 0x0720);
  } else {
    pixels_.fill(0);
  }
  // Needs the width_ and height_ set above. A text clear counts 80 * 25 * 2 = 4000 bytes, 320 x
  // 200 counts 64000 and 320 x 400 counts 128000.
  work_.block_bytes +=
      mode == VideoMode::Text80x25 ? kTextRows * kTextCols * 2 : static_cast<uint64_t>(width_) * height_;
  dac_ = DefaultDac();
  work_.dac_registers += 256;
  cursor_row_ = 0;
  cursor_col_ = 0;
  cursor_visible_ = mode == VideoMode::Text80x25;
}

uint16_t Video::TextCell(int row, int col) const {
  // Outside the grid the result is 0, which differs from a blank cell (0x0720). Inside, row 1,
  // column 2 lies (80 + 2) * 2 = 164 bytes into the text memory, low byte first.
  if (row < 0 || row >= kTextRows || col < 0 || col >= kTextCols) return 0;
  const uint32_t at = Memory::kTextVideo + static_cast<uint32_t>(row * kTextCols + col) * 2;
  return static_cast<uint16_t>(memory_.Read(at) | (memory_.Read(at + 1) << 8));
}

void Video::SetTextCell(int row, int col, uint16_t cell) {
  if (row < 0 || row >= kTextRows || col < 0 || col >= kTextCols) return;
  const uint32_t at = Memory::kTextVideo + static_cast<uint32_t>(row * kTextCols + col) * 2;
  memory_.Write(at, static_cast<uint8_t>(cell));
  memory_.Write(at + 1, static_cast<uint8_t>(cell >> 8));
}

// Clamps to the grid of the current mode: row 30 stays 30 in 320 x 400 but becomes 24 in text
// mode. Call it after SetMode, which puts the cursor back at (0, 0).
void Video::SetCursor(int row, int col) {
  cursor_row_ = std::clamp(row, 0, CharRows() - 1);
  cursor_col_ = std::clamp(col, 0, CharCols() - 1);
}

int Video::CharCols() const { return mode_ == VideoMode::Text80x25 ? kTextCols : 40; }

int Video::CharRows() const { return mode_ == VideoMode::Graphics320x400 ? 50 : 25; }

void Video::SetDacRegister(int index, uint8_t r, uint8_t g, uint8_t b) {
  if (index < 0 || index > 255) return;
  // Only the low six bits count, so 63 stays 63 and 64 wraps to 0.
  dac_[index * 3] = r & 63;
  dac_[index * 3 + 1] = g & 63;
  dac_[index * 3 + 2] = b & 63;
  ++work_.dac_registers;
}

// The listener runs after the frame lock is released, so it can call CopySnapshot itself.
void Video::Publish() {
  PublishLocked();
  if (publish_listener_) publish_listener_();
}

void Video::Capture(VideoSnapshot& out) const {
  out.mode = mode_;
  out.width = width_;
  out.height = height_;
  // In text mode the size is 0 and no pixels are copied; out keeps whatever pixels it held.
  std::memcpy(out.pixels.data(), pixels_.data(), static_cast<size_t>(width_) * height_);
  for (int row = 0; row < kTextRows; ++row)
    for (int col = 0; col < kTextCols; ++col) out.text[row * kTextCols + col] = TextCell(row, col);
  out.cursor_row = cursor_row_;
  out.cursor_col = cursor_col_;
  out.cursor_visible = cursor_visible_;
  out.dac = dac_;
}

void Video::PublishLocked() {
  // Takes the lock itself, so the caller must not hold it. Capture leaves seq alone, which lets
  // the count go on from the previous frame.
  std::lock_guard<std::mutex> lock(frame_mutex_);
  Capture(shared_);
  shared_.seq += 1;
  published_seq_.store(shared_.seq, std::memory_order_release);
}

uint64_t Video::CopySnapshot(VideoSnapshot& out) const {
  std::lock_guard<std::mutex> lock(frame_mutex_);
  out.mode = shared_.mode;
  out.width = shared_.width;
  out.height = shared_.height;
  // Copies just the pixels in use, 64000 of the 128000 bytes at 320 x 200; bytes beyond them in
  // out are left over from earlier.
  std::memcpy(out.pixels.data(), shared_.pixels.data(), static_cast<size_t>(shared_.width) * shared_.height);
  out.text = shared_.text;
  out.cursor_row = shared_.cursor_row;
  out.cursor_col = shared_.cursor_col;
  out.cursor_visible = shared_.cursor_visible;
  out.dac = shared_.dac;
  out.seq = shared_.seq;
  return shared_.seq;
}

}  // namespace qdv
