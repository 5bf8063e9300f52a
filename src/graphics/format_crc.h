// CRC-32 (IEEE 802.3, reflected, as zlib computes it) and little-endian helpers shared by
// the library's file formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

void PutU8(std::string& out, uint8_t v);
void PutU16(std::string& out, uint16_t v);
void PutU32(std::string& out, uint32_t v);

}  // namespace qdv
