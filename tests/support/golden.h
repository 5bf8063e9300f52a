// Golden checksums you can look at. When a framebuffer's checksum is not the expected one,
// the framebuffer is written as build/golden/NAME-ACTUAL.png (the picture as it came, with
// the DAC as palette) and the test prints its new value ready to paste: look at the
// picture, then take the value (make accept-golden lists every picture waiting to be
// looked at and the lines to paste).
#pragma once

#include <cstdint>
#include <string>

namespace qdv {
class Video;
}

namespace qdv::test {

// FNV-1a over the framebuffer's palette indexes.
uint64_t FramebufferChecksum(const Video& video);

// True when the checksum is `expected`; else writes NAME-ACTUAL.png and NAME-ACTUAL.txt
// (the new value) into the golden folder and returns false.
bool MatchesGoldenChecksum(const std::string& name, const Video& video, uint64_t expected);

// Where the pictures of golden values that stopped matching go (build/golden).
std::string GoldenActualDir();

}  // namespace qdv::test
