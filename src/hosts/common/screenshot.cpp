/*
 * Saves one snapshot as an indexed PNG: the frame becomes DAC indexes, the DAC becomes the
 * palette, and FreeName picks the path just before the write. A failed write gives an empty
 * result.
 */
#include "hosts/common/screenshot.h"

#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "hosts/common/png_writer.h"
#include "hosts/common/render.h"

namespace qdv {
namespace {

std::filesystem::path FreeName(const std::filesystem::path& directory, const std::string& prefix) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path dir = directory.empty() ? std::filesystem::path(".") : directory;
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const std::string name = prefix + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
    // With an error code, exists returns false instead of throwing, so a directory that cannot be
    // examined yields this name and the write decides.
    if (!std::filesystem::exists(dir / name, ec)) return dir / name;
  }
  return dir / (prefix + "-" + stamp + ".png");
}

}  // namespace

std::optional<std::filesystem::path> SaveScreenshot(const VideoSnapshot& snapshot,
                                                    const std::filesystem::path& directory, const std::string& name) {
  std::vector<uint8_t> indexes;
  int w = 0, h = 0;
  // The blink phase is fixed to on, so blinking characters and a visible cursor are in the picture
  // whatever the moment.
  RenderIndexed(snapshot, true, indexes, w, h);
  uint8_t rgb[768];
  DacToRgb(snapshot.dac, rgb);
  const std::filesystem::path path = FreeName(directory, name);
  if (!WriteIndexedPng(path.string(), w, h, indexes, rgb)) return std::nullopt;
  return path;
}

}  // namespace qdv
