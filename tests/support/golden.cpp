/*
 * Reduces a framebuffer to one number and compares it with the expected one. A match returns at
 * once and touches no file; a mismatch leaves a picture and both values on disk, adds a difference
 * picture if there is an accepted one to compare with, and still fails.
 */
#include "support/golden.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "hosts/common/png_writer.h"
#include "hosts/common/render.h"
#include "machine/video.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {

uint64_t FramebufferChecksum(const Video& video) {
  uint64_t h = 1469598103934665603ull;
  const size_t n = static_cast<size_t>(video.Width()) * video.Height();
  // The XOR comes before the multiplication, and the product wraps at 64 bits. Changing either
  // would invalidate every stored checksum.
  for (size_t i = 0; i < n; ++i) h = (h ^ video.Pixels()[i]) * 1099511628211ull;
  return h;
}

std::string GoldenActualDir() { return std::string(QDV_BUILD_DIR) + "/golden"; }

std::string GoldenPicture(const std::string& name) { return SourceDir() + "/tests/golden/" + name + ".png"; }

bool MatchesGoldenChecksum(const std::string& name, const Video& video, uint64_t expected) {
  const uint64_t actual = FramebufferChecksum(video);
  if (actual == expected) return true;
  // Opening an output file does not create its folder, so this comes before the writes.
  std::filesystem::create_directories(GoldenActualDir());
  const std::string base = GoldenActualDir() + "/" + name + "-ACTUAL";
  const size_t n = static_cast<size_t>(video.Width()) * video.Height();
  std::vector<uint8_t> indexes(video.Pixels(), video.Pixels() + n);
  // Three bytes for each of 256 palette entries.
  uint8_t rgb[768];
  DacToRgb(video.Dac(), rgb);
  WriteIndexedPng(base + ".png", video.Width(), video.Height(), indexes, rgb);
  std::ofstream(base + ".txt") << expected << "ull " << actual << "ull\n";  // what make accept-golden swaps
  std::printf("golden %s: expected %lluull, now %lluull; the picture: %s.png\n", name.c_str(),
              static_cast<unsigned long long>(expected), static_cast<unsigned long long>(actual), base.c_str());
  if (FileExists(GoldenPicture(name))) {
    std::string said;
    RunCommand({QDV_PYTHON, SourceDir() + "/tools/compare_pictures.py", "--diff", GoldenPicture(name), base + ".png",
                GoldenActualDir() + "/" + name + "-DIFF.png"},
               &said);
    std::printf("%s", said.c_str());
  }
  return false;
}

}  // namespace qdv::test
