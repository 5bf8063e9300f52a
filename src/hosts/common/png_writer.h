// PNG files of the emulated screen (png_chunks.h): 8-bit indexed with a 256-colour palette, or
// 8-bit RGB. Each file is written whole or not at all (atomic_file.h); on failure `error`,
// when given, says what failed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qdv {

// Writes width x height palette indexes with the 8-bit RGB palette `rgb` (768 bytes).
// Returns false (and leaves no file) when the file cannot be written.
bool WriteIndexedPng(const std::string& path, int width, int height, std::span<const uint8_t> indexes,
                     const uint8_t rgb[768], std::string* error = nullptr);
// Writes width x height pixels of three bytes each (red, green, blue).
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string* error = nullptr);

}  // namespace qdv
