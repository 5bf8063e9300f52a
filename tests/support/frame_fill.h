// A 320 x 200 graphics frame filled by a function, for the tests and benchmarks of what the
// hosts make of a frame (the terminal's cells and parts).
#pragma once

#include <cstdint>
#include <memory>

#include "machine/video.h"

namespace qdv::test {

// A 320 x 200 graphics frame with the default DAC whose pixel at x, y has colour number
// `colour(x, y)`.
template <typename ColourOf>
std::unique_ptr<VideoSnapshot> FilledFrame(ColourOf colour) {
  auto f = std::make_unique<VideoSnapshot>();
  f->mode = VideoMode::Graphics320x200;
  f->width = 320;
  f->height = 200;
  f->dac = DefaultDac();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) f->pixels[y * 320 + x] = static_cast<uint8_t>(colour(x, y));
  }
  return f;
}

}  // namespace qdv::test
