/*
 * Wraps payloads in a checksummed container and unwraps them again, using byte-level readers and
 * writers that the format parsers also call directly. SealContainer appends the header fields, the
 * payload and then the CRC of what it has built. OpenContainer takes the same steps in reverse
 * through a ByteReader and hands out a view, so the caller's bytes must outlive the result. A
 * ByteReader moves its position only after checking that enough bytes remain, so a failed read
 * changes neither the position nor the output.
 */
#include "graphics/formats/container.h"

#include <array>
#include <cctype>

namespace qdv {
namespace {

// Entry i is the remainder after shifting the eight bits of byte i out, low bit first, which lets
// Crc32 take a whole byte per step.
std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

}  // namespace

// The register starts as all ones and is inverted at the end, so an empty input gives 0. The table
// is built on the first call.
uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = MakeTable();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool ByteReader::U8(uint8_t& v) {
  if (Remaining() < 1) return false;
  v = static_cast<uint8_t>(bytes_[pos_++]);
  return true;
}

bool ByteReader::U16(uint16_t& v) {
  if (Remaining() < 2) return false;
  // The bytes go through uint8_t because char may be signed, and a byte such as 80h would
  // otherwise spread its sign into the high half. Bytes 34h 12h give 1234h.
  v = static_cast<uint16_t>(static_cast<uint8_t>(bytes_[pos_]) | static_cast<uint8_t>(bytes_[pos_ + 1]) << 8);
  pos_ += 2;
  return true;
}

bool ByteReader::U32(uint32_t& v) {
  uint16_t lo = 0, hi = 0;
  // Checked for four bytes at once, so that a failure cannot consume the low half; the two U16
  // calls below then cannot fail.
  if (Remaining() < 4) return false;
  U16(lo);
  U16(hi);
  v = uint32_t{lo} | uint32_t{hi} << 16;
  return true;
}

bool ByteReader::I8(int8_t& v) {
  uint8_t u = 0;
  if (!U8(u)) return false;
  v = static_cast<int8_t>(u);
  return true;
}

bool ByteReader::I16(int16_t& v) {
  uint16_t u = 0;
  if (!U16(u)) return false;
  v = static_cast<int16_t>(u);
  return true;
}

bool ByteReader::Bytes(size_t n, std::string& out) {
  if (Remaining() < n) return false;
  out.assign(bytes_.substr(pos_, n));
  pos_ += n;
  return true;
}

namespace {
// An 8-byte magic, two u16 fields and a u32. The payload is cut at this fixed offset, so a magic
// passed in must be 8 bytes long.
constexpr uint16_t kHeaderLength = 16;
}  // namespace

Parsed<std::string_view> OpenContainer(std::string_view bytes, std::string_view magic, uint16_t version) {
  ByteReader r(bytes);
  std::string found_magic;
  uint16_t found_version = 0, header = 0;
  uint32_t length = 0;
  if (!r.Bytes(magic.size(), found_magic) || found_magic != magic) return ParseStatus::Invalid("wrong magic");
  if (!r.U16(found_version)) return ParseStatus::Invalid("cut short");
  // Tested before the header, length and checksum, so a file of another version is reported as
  // such and not as damaged.
  if (found_version != version) return ParseStatus::WrongVersion();
  if (!r.U16(header) || header != kHeaderLength || !r.U32(length)) return ParseStatus::Invalid("bad header");
  // With a 10-byte payload the file must be 30 bytes.
  if (bytes.size() != size_t{kHeaderLength} + length + 4) return ParseStatus::Invalid("wrong length");
  ByteReader crc_reader(bytes.substr(kHeaderLength + length));
  uint32_t crc = 0;
  if (!crc_reader.U32(crc) || crc != Crc32(bytes.substr(0, kHeaderLength + length)))
    return ParseStatus::Invalid("bad checksum");
  return bytes.substr(kHeaderLength, length);
}

std::string SealContainer(std::string_view magic, uint16_t version, std::string_view payload) {
  std::string out(magic);
  PutU16(out, version);
  PutU16(out, kHeaderLength);
  PutU32(out, static_cast<uint32_t>(payload.size()));
  out += payload;
  // The checksum is computed before PutU32 starts to append, so it does not cover itself.
  PutU32(out, Crc32(out));
  return out;
}

void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
void PutU16(std::string& out, uint16_t v) {
  PutU8(out, static_cast<uint8_t>(v));
  PutU8(out, static_cast<uint8_t>(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}

bool ValidFileItemName(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  // unsigned char matters here: passing a negative value to isupper or isdigit is undefined.
  for (unsigned char c : name)
    if (!(std::isupper(c) || std::isdigit(c) || c == '_')) return false;
  return true;
}

}  // namespace qdv
