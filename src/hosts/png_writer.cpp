/*
 * Checks the sizes first, then opens the file and streams header, palette and rows through libpng.
 * Bad sizes are refused before the open, which would empty an existing file.
 */
#include "hosts/png_writer.h"

#include <png.h>

#include <cstdio>

namespace qdv {

bool WriteIndexedPng(const std::string& path, int width, int height, const std::vector<uint8_t>& indexes,
                     const uint8_t rgb[768]) {
  if (width <= 0 || height <= 0 || indexes.size() < static_cast<size_t>(width) * height) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error in any later call by jumping back here with a nonzero value, so this
  // one branch frees everything and closes the file for all of them.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = png_color{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(indexes.data() + static_cast<size_t>(y) * width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a full disk may show up only here.
  const bool ok = std::fclose(file) == 0;
  return ok;
}

}  // namespace qdv
