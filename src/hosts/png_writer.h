// PNG files of the emulated screen: 8-bit indexed with a 256-colour palette (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qdv {

// Writes width x height palette indexes with the 8-bit RGB palette `rgb` (768 bytes).
// Returns false (and writes nothing useful) when the file cannot be written.
bool WriteIndexedPng(const std::string& path, int width, int height, const std::vector<uint8_t>& indexes,
                     const uint8_t rgb[768]);

}  // namespace qdv
