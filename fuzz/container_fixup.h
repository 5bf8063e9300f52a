// Inputs for the structure fuzz targets: one control byte, then a whole file. Before the
// file is parsed, each container field is set right (the magic, the version, the header
// length 16, the payload length and the CRC-32), unless the control byte's bit for it asks
// to keep the field as given. A changed byte of the payload then reaches the parser's
// checks behind the checksum, while the fuzzer can still try each container field broken.
//
//   bit 0  keep the magic          bit 3  keep the payload length
//   bit 1  keep the version        bit 4  keep the CRC
//   bit 2  keep the header length  bit 5  pad with zeros to `pad_to` bytes first
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/formats/container.h"

namespace qdv::fuzz {

inline std::string FixUpContainer(const uint8_t* data, size_t size, std::string_view magic, uint16_t version,
                                  size_t pad_to = 0) {
  if (size == 0) return {};
  const uint8_t control = data[0];
  std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((control & 32) && file.size() < pad_to) file.resize(pad_to, '\0');
  auto put = [&file](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes && at + i < file.size(); ++i) file[at + i] = static_cast<char>(v >> (8 * i));
  };
  if (!(control & 1)) file.replace(0, std::min(magic.size(), file.size()), magic.substr(0, file.size()));
  if (!(control & 2)) put(8, version, 2);
  if (!(control & 4)) put(10, 16, 2);
  if (file.size() >= 20) {
    if (!(control & 8)) put(12, static_cast<uint32_t>(file.size() - 20), 4);
    if (!(control & 16)) put(file.size() - 4, Crc32(std::string_view(file).substr(0, file.size() - 4)), 4);
  }
  return file;
}

}  // namespace qdv::fuzz
