// The VGA: text mode 80 x 25 (video memory at B800:0000 in conventional memory, one word
// per cell, character and attribute), two 256-colour graphics modes over linear video
// memory (one byte per pixel, 320 x 200 and 320 x 400), the cursor and the DAC.
//
// The program thread owns the live state. Publish() copies what is visible into a shared
// VideoSnapshot under a lock; hosts read that copy with CopySnapshot() from their own thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "machine/call_work.h"

namespace qdv {

class Memory;

enum class VideoMode : uint8_t {
  Text80x25,        // BIOS mode 03h
  Graphics320x200,  // BIOS mode 13h
  Graphics320x400,  // mode 13h with the double scan off: 400 lines
};

// DAC registers: 256 x (red, green, blue), 6 bits each (0 to 63).
using DacTable = std::array<uint8_t, 768>;

// The standard VGA palette that the BIOS loads at a mode set.
const DacTable& DefaultDac();

// Expands a 6-bit DAC value to 8 bits for presentation: v * 255 / 63, rounded.
inline uint8_t Expand6To8(uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255 + 31) / 63); }

struct VideoSnapshot {
  static constexpr int kMaxPixels = 320 * 400;
  VideoMode mode = VideoMode::Text80x25;
  int width = 0, height = 0;                 // graphics size in pixels (0 in text mode)
  std::array<uint8_t, kMaxPixels> pixels{};  // width * height bytes are used
  std::array<uint16_t, 80 * 25> text{};      // character | attribute << 8
  int cursor_row = 0, cursor_col = 0;
  bool cursor_visible = true;
  DacTable dac{};
  uint64_t seq = 0;  // grows with every Publish()
};

class Video {
 public:
  static constexpr int kTextCols = 80;
  static constexpr int kTextRows = 25;

  explicit Video(Memory& memory);

  // Mode set as the BIOS does it: clears the screen, loads the default DAC, cursor home.
  void SetMode(VideoMode mode);
  VideoMode Mode() const { return mode_; }
  // How many mode sets there have been (each one clears the screen).
  uint32_t ModeSets() const { return mode_sets_; }
  bool IsGraphics() const { return mode_ != VideoMode::Text80x25; }
  int Width() const { return width_; }  // graphics pixels; 0 in text mode
  int Height() const { return height_; }

  // Linear framebuffer of the graphics mode, Width() * Height() bytes, row by row.
  uint8_t* Pixels() { return pixels_.data(); }
  const uint8_t* Pixels() const { return pixels_.data(); }

  // Text-mode cells in conventional memory.
  uint16_t TextCell(int row, int col) const;
  void SetTextCell(int row, int col, uint16_t cell);

  // Cursor in character cells. In graphics modes the BIOS keeps one too (8 x 8 cells).
  int CursorRow() const { return cursor_row_; }
  int CursorCol() const { return cursor_col_; }
  void SetCursor(int row, int col);
  bool CursorVisible() const { return cursor_visible_; }
  void SetCursorVisible(bool on) { cursor_visible_ = on; }
  // Size of the character grid of the current mode (80 x 25, 40 x 25 or 40 x 50).
  int CharCols() const;
  int CharRows() const;

  DacTable& Dac() { return dac_; }
  const DacTable& Dac() const { return dac_; }
  void SetDacRegister(int index, uint8_t r, uint8_t g, uint8_t b);

  // What the video hardware has done since the start, for the pace: DAC registers written
  // (a mode set loads all 256) and bytes of video memory cleared by mode sets.
  const CallWork& Work() const { return work_; }

  // Program thread: copy the visible state into the shared frame.
  void Publish();
  // Called on the program thread after every Publish (tests watch the frames with it;
  // nullptr: none). Set it before the program starts.
  void SetPublishListener(std::function<void()> listener) { publish_listener_ = std::move(listener); }
  // Any thread: copy the last published frame; returns its sequence number.
  uint64_t CopySnapshot(VideoSnapshot& out) const;
  // Program thread: what Publish would publish, into `out` alone (nothing is published).
  void Capture(VideoSnapshot& out) const;
  uint64_t PublishedSeq() const { return published_seq_.load(std::memory_order_acquire); }

 private:
  void PublishLocked();

  Memory& memory_;
  VideoMode mode_ = VideoMode::Text80x25;
  uint32_t mode_sets_ = 0;
  int width_ = 0, height_ = 0;
  std::array<uint8_t, VideoSnapshot::kMaxPixels> pixels_{};
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_visible_ = true;
  DacTable dac_{};
  CallWork work_;
  std::function<void()> publish_listener_;

  mutable std::mutex frame_mutex_;
  VideoSnapshot shared_;
  std::atomic<uint64_t> published_seq_{0};
};

}  // namespace qdv
