// The window's picture without a GPU: the frame scaled by the host itself into a 32-bit
// framebuffer the sharp way (each source pixel enlarged by whole multiples, then the
// enlargement sampled linearly into the 4:3 area), only the rows that changed since the
// last frame. No SDL calls: plain arithmetic over pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/common/sharp_scaling.h"

namespace qdv {

class SoftPicture {
 public:
  // Draws the `src_w` x `src_h` frame `argb` (0xAARRGGBB) into `out` (`out_w` x `out_h`,
  // `pitch` bytes a row, 0x00RRGGBB) laid out by `plan`. Rows y1 <= y < y2 of `out` are
  // the ones written (none: y1 == y2); everything outside the picture is black after the
  // first frame and after Invalidate().
  void Draw(const uint32_t* argb, int src_w, int src_h, const SharpScale& plan, uint8_t* out, int out_w, int out_h,
            int pitch, int& y1, int& y2);
  // The framebuffer's contents are lost (exposed, resized): draw it all again.
  void Invalidate() { valid_ = false; }
  // Something was drawn over the output rows of source rows y1 <= y <= y2 (an outline):
  // the next Draw draws them again.
  void Touch(int y1, int y2);

  // One output pixel along an axis: source pixels s0 and s1, s1's weight w1 of 256.
  struct Tap {
    int s0 = 0, s1 = 0;
    uint32_t w1 = 0;
  };
  // The taps of `dest` output pixels sampling a source of `src` pixels enlarged by
  // `prescale` / `src` (a whole factor) first.
  static std::vector<Tap> Taps(int src, int prescale, int dest);

 private:
  bool valid_ = false;
  int src_w_ = 0, src_h_ = 0, out_w_ = 0, out_h_ = 0;
  SharpScale plan_{};
  std::vector<Tap> cols_, rows_;
  std::vector<uint32_t> previous_;  // the last frame drawn
  std::vector<uint32_t> across_;    // each source row scaled across: src_h rows of dest_w
  std::vector<uint8_t> changed_;    // per source row
  std::vector<uint8_t> touched_;    // per source row, drawn over since the last Draw
};

}  // namespace qdv
