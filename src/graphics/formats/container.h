// What the library's file formats share: CRC-32 (IEEE 802.3, reflected, as zlib computes
// it), little-endian readers and writers, and the container every file of ours uses:
//
//   0  8 bytes  magic (six letters, 1Ah, 00h)
//   8  u16      format version
//  10  u16      header length (16)
//  12  u32      payload length P
//  16  P bytes  payload
//  16+P u32     CRC-32 of all bytes before it
//
// The file's length must be exactly 20 + P.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/formats/parse_status.h"

namespace qdv {

uint32_t Crc32(std::string_view bytes);

// Bounds-checked little-endian reader over a byte string.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool U8(uint8_t& v);
  bool U16(uint16_t& v);
  bool U32(uint32_t& v);
  bool I8(int8_t& v);
  bool I16(int16_t& v);
  bool Bytes(size_t n, std::string& out);
  size_t Offset() const { return pos_; }
  size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Checks the container; when ok, the value views the payload inside `bytes`.
Parsed<std::string_view> OpenContainer(std::string_view bytes, std::string_view magic, uint16_t version);
// The container around `payload`.
std::string SealContainer(std::string_view magic, uint16_t version, std::string_view payload);
// The name a driver or font file gives itself: 1 to 8 characters A-Z, 0-9 or _.
bool ValidFileItemName(const std::string& name);

void PutU8(std::string& out, uint8_t v);
void PutU16(std::string& out, uint16_t v);
void PutU32(std::string& out, uint32_t v);

}  // namespace qdv
