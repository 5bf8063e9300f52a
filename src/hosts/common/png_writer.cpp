#include "hosts/common/png_writer.h"

#include <png.h>

#include <cstdio>

#include "hosts/common/atomic_file.h"

namespace qdv {
namespace {

// libpng's errors end the write (the caller says what failed); nothing is printed.
extern "C" void QuietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
extern "C" void QuietPngWarning(png_structp, png_const_charp) {}

// One PNG of `height` rows of `row_bytes` bytes each from `pixels` into `file`; a palette
// when given.
bool WritePngTo(std::FILE* file, int width, int height, int color_type, const uint8_t* palette_rgb,
                const uint8_t* pixels, size_t row_bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, QuietPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, color_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette_rgb) {
    png_color palette[256];
    for (int i = 0; i < 256; ++i)
      palette[i] = png_color{palette_rgb[3 * i], palette_rgb[3 * i + 1], palette_rgb[3 * i + 2]};
    png_set_PLTE(png, info, palette, 256);
  }
  png_set_compression_level(png, 1);  // the fastest zlib level: a gallery run writes 34 pages
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * row_bytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const std::string& path, int width, int height, int color_type, const uint8_t* palette_rgb,
              const uint8_t* pixels, size_t row_bytes, std::string* error) {
  return WriteFileAtomically(
      path,
      [&](std::FILE* file) { return WritePngTo(file, width, height, color_type, palette_rgb, pixels, row_bytes); },
      error);
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height, const std::vector<uint8_t>& indexes,
                     const uint8_t rgb[768], std::string* error) {
  if (width <= 0 || height <= 0 || indexes.size() < static_cast<size_t>(width) * height) return false;
  return WritePng(path, width, height, PNG_COLOR_TYPE_PALETTE, rgb, indexes.data(), static_cast<size_t>(width), error);
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string* error) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return false;
  return WritePng(path, width, height, PNG_COLOR_TYPE_RGB, nullptr, rgb.data(), static_cast<size_t>(width) * 3, error);
}

}  // namespace qdv
