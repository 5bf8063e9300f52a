// The exact-run floor of a fill: the runs of pixels a drawing writes, found by drawing it
// twice over two different backgrounds (a pixel is written where either result differs
// from its background), and replayed with one memset per run of one colour and one memcpy
// per run of several. The same pixels as the drawing, and the least any code writing them
// row by row can spend.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace qdv::bench {

struct Run {
  uint32_t offset;  // into the framebuffer
  uint16_t length;
  bool one_color;
  uint8_t color;    // when one_color
  uint32_t source;  // into Runs::bytes, when not
};

struct Runs {
  std::vector<Run> runs;
  std::vector<uint8_t> bytes;

  // Appends the runs that draw() writes into the framebuffer `pixels` of `size` bytes and
  // `width` pixels a row (draw() must not read the framebuffer).
  void Capture(uint8_t* pixels, size_t size, int width, const std::function<void()>& draw) {
    std::vector<uint8_t> first(size);
    std::memset(pixels, 0x55, size);
    draw();
    std::memcpy(first.data(), pixels, size);
    std::memset(pixels, 0xAA, size);
    draw();
    for (size_t row = 0; row < size; row += static_cast<size_t>(width)) {
      for (size_t x = 0; x < static_cast<size_t>(width);) {
        auto written = [&](size_t i) { return first[row + i] != 0x55 || pixels[row + i] != 0xAA; };
        if (!written(x)) {
          ++x;
          continue;
        }
        size_t end = x;
        bool one = true;
        while (end < static_cast<size_t>(width) && written(end)) one = one && first[row + end] == first[row + x], ++end;
        Run r{static_cast<uint32_t>(row + x), static_cast<uint16_t>(end - x), one, first[row + x],
              static_cast<uint32_t>(bytes.size())};
        if (!one)
          bytes.insert(bytes.end(), first.begin() + static_cast<ptrdiff_t>(row + x),
                       first.begin() + static_cast<ptrdiff_t>(row + end));
        runs.push_back(r);
        x = end;
      }
    }
  }

  // Writes the runs; returns the pixels written.
  uint64_t Replay(uint8_t* pixels) const {
    uint64_t n = 0;
    for (const Run& r : runs) {
      if (r.one_color) std::memset(pixels + r.offset, r.color, r.length);
      else std::memcpy(pixels + r.offset, bytes.data() + r.source, r.length);
      n += r.length;
    }
    return n;
  }
};

}  // namespace qdv::bench
