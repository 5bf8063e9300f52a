// What a screenshot shows after each call of a run: a replay on virtual time, for tests
// that check that a held program shows video memory after the last call that ran.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/video.h"
#include "runner/session.h"

namespace qdv::test {

// The mode, the pixels or the text, the palette.
struct Screen {
  VideoMode mode;
  std::vector<uint8_t> pixels;
  std::vector<uint16_t> text;
  DacTable dac;
  int width = 0, height = 0;
  bool operator==(const Screen&) const = default;
};

Screen ScreenOf(const VideoSnapshot& snapshot);

// The screen as it is before each of the first `count` calls of a run begins (where study
// mode holds the program): the run of `config` on virtual time with Randomize's seed
// `seed`, ended by a Ctrl-Break after that many calls.
std::vector<Screen> ScreensBeforeEachCall(SessionConfig config, uint32_t seed, uint64_t count);

}  // namespace qdv::test
