// Animated PNG files (APNG): a PNG whose first frame any viewer shows, followed by further
// frames in fcTL/fdAT chunks that browsers and image viewers play. Written with zlib, as
// Debian's libpng has no APNG support.
//
// Conventions: every frame is the full picture (width x height x RGB) with the time it is
// shown; the file stores the first frame whole and each later one as the rectangle that
// differs from the frame before (dispose none, blend source), and a frame equal to the one
// before only lengthens that one's time. The file is indexed with one palette when all the
// frames together have at most 256 colours, else 8-bit RGB. It loops forever. The same
// frames give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qdv {

struct AnimationFrame {
  std::vector<uint8_t> rgb;  // width x height x (red, green, blue)
  uint32_t millis = 0;       // how long it is shown
};

// The APNG file's bytes; empty when there are no frames or a frame's size is wrong.
std::string EncodeApng(int width, int height, const std::vector<AnimationFrame>& frames);

// NOTE: every file the gallery writes besides libpng's goes through here; each is written
// whole or not at all (hosts/common/atomic_file.h).
bool WriteBytesToFile(const std::string& path, std::string_view bytes);

}  // namespace qdv
