// The driver file format (.QDV), little endian:
//
//   0  8 bytes  magic "QDVDRV" 1Ah 00h
//   8  u16      format version (kDriverFileVersion)
//  10  u16      header length (16)
//  12  u32      payload length P
//  16  P bytes  payload: u8 name length, name (1 to 8 characters A-Z 0-9 _);
//               u8 mode count (1 to 16); per mode: u16 width, u16 height, u16 colours,
//               u16 xasp, u16 yasp (both non-zero), u8 name length, name (1 to 40)
//  16+P u32     CRC-32 (IEEE) of all bytes before it
//
// The file's length must be exactly 20 + P.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/formats/container.h"

namespace qdv {

inline constexpr uint16_t kDriverFileVersion = 1;

struct DriverModeDesc {
  uint16_t width = 0, height = 0, colors = 0, xasp = 0, yasp = 0;
  std::string name;
};

struct DriverDesc {
  std::string name;
  std::vector<DriverModeDesc> modes;
};

// Parses a driver file; never reads outside `bytes`.
Parsed<DriverDesc> ParseDriverFile(std::string_view bytes);
std::string SerializeDriverFile(const DriverDesc& desc, uint16_t version = kDriverFileVersion);
// Parses the readable source form (see data/plane256.txt); a failure names its line.
Parsed<DriverDesc> ParseDriverSource(std::string_view text);

}  // namespace qdv
