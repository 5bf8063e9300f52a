#include "hosts/common/png_writer.h"

#include <cerrno>
#include <cstdio>

#include "hosts/common/atomic_file.h"
#include "hosts/common/png_chunks.h"

namespace qdv {
namespace {

bool WritePng(const std::string& path, int width, int height, uint8_t color_type, const uint8_t* palette_rgb,
              const uint8_t* pixels, size_t row_bytes, std::string* error) {
  // Encoded while the temporary file is open, as a streaming writer would: a signal in
  // between finds the file to remove (atomic_file.h).
  return WriteFileAtomically(
      path,
      [&](std::FILE* file) {
        const std::string png = EncodePng(width, height, color_type, palette_rgb, pixels, row_bytes);
        if (png.empty()) errno = ENOMEM;
        std::setvbuf(file, nullptr, _IONBF, 0);  // the whole file in one write, not through a buffer
        return !png.empty() && std::fwrite(png.data(), 1, png.size(), file) == png.size();
      },
      error);
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height, std::span<const uint8_t> indexes,
                     const uint8_t rgb[768], std::string* error) {
  if (width <= 0 || height <= 0 || indexes.size() < static_cast<size_t>(width) * height) return false;
  return WritePng(path, width, height, kPngIndexed, rgb, indexes.data(), static_cast<size_t>(width), error);
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string* error) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return false;
  return WritePng(path, width, height, kPngRgb, nullptr, rgb.data(), static_cast<size_t>(width) * 3, error);
}

}  // namespace qdv
