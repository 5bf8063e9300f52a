// The parts of a PNG file, written by hand: the signature, chunks with their CRC, and the
// zlib stream of the image data, the pictures' rows by flat_deflate.h, other bytes by
// Debian's libdeflate (whole-buffer DEFLATE, several times faster than zlib at the same
// size). A gallery run writes 34 pages, a terminal animation a compressed frame every few
// milliseconds: both compress with these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qdv {

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
// PNG's colour types of 8-bit samples.
inline constexpr uint8_t kPngRgb = 2, kPngIndexed = 3;

// `v` as four bytes, most significant first.
void AppendBigEndian32(std::string& out, uint32_t v);
// One chunk: the length of `data`, `type` (four letters), `data`, the CRC of type and data.
void AppendPngChunk(std::string& out, std::string_view type, std::string_view data);
// `size` bytes as a zlib stream (RFC 1950) at libdeflate's `level` (1 fastest, 12 smallest);
// empty when out of memory.
std::string ZlibCompress(const void* data, size_t size, int level);
// The IHDR chunk's data: width x height, 8-bit samples of `color_type`, no interlace.
std::string PngHeader(int width, int height, uint8_t color_type);
// A whole PNG file of `height` rows of `row_bytes` bytes from `pixels` (each row filtered
// with "none", the best for indexed pictures of flat colour; compressed by
// ZlibCompressRows), with the 256-entry RGB palette `palette` for kPngIndexed; empty when
// out of memory.
std::string EncodePng(int width, int height, uint8_t color_type, const uint8_t* palette, const uint8_t* pixels,
                      size_t row_bytes);

}  // namespace qdv
