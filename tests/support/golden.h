// Golden checksums you can look at. When a framebuffer's checksum is not the expected one,
// the framebuffer is written as build/golden/NAME-ACTUAL.png (the picture as it came, with
// the DAC as palette), beside NAME-DIFF.png (the pixels that differ from the expected
// picture, tests/golden/NAME.png, in white: tools/compare_pictures.py), and the test prints
// its new value ready to paste: look at the pictures, then make accept-golden takes the
// values and the pictures.
#pragma once

#include <cstdint>
#include <string>

namespace qdv {
class Video;
}

namespace qdv::test {

// FNV-1a over the framebuffer's palette indexes.
uint64_t FramebufferChecksum(const Video& video);

// True when the checksum is `expected`; else writes NAME-ACTUAL.png, NAME-ACTUAL.txt (the
// new value) and, when the expected picture is there, NAME-DIFF.png into the golden folder
// and returns false.
bool MatchesGoldenChecksum(const std::string& name, const Video& video, uint64_t expected);

// Where the pictures of golden values that stopped matching go (build/golden).
std::string GoldenActualDir();
// The picture of golden value NAME as last taken (tests/golden/NAME.png).
std::string GoldenPicture(const std::string& name);

}  // namespace qdv::test
