/*
 * Builds PNG files in memory: rows get a filter byte, are compressed as one stream and are wrapped
 * in chunks appended to a string. Compressors and work buffers are kept per thread, so calls on
 * different threads share none of them. Running out of memory shows as an empty string, which
 * callers have to test for.
 */
#include "hosts/common/png_chunks.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "hosts/common/flat_deflate.h"

namespace qdv {
namespace {

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor per thread and level, kept: allocating one costs more than a page's work.
libdeflate_compressor* Compressor(int level) {
  // Thirteen places let levels 1 to 12 serve as the index; place 0 stays empty.
  thread_local std::array<std::unique_ptr<libdeflate_compressor, FreeCompressor>, 13> compressors;
  level = std::clamp(level, 1, 12);
  auto& c = compressors[static_cast<size_t>(level)];
  if (!c) c.reset(libdeflate_alloc_compressor(level));
  return c.get();
}

}  // namespace

void AppendBigEndian32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void AppendPngChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because a chunk's CRC covers the type and data but not the
  // length.
  const size_t start = out.size();
  out.append(type.substr(0, 4));
  out.append(data);
  AppendBigEndian32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

std::string ZlibCompress(const void* data, size_t size, int level) {
  libdeflate_compressor* c = Compressor(level);
  if (!c) return {};
  // Kept for the next call: a fresh buffer of this size costs a page fault per page.
  thread_local std::vector<char> room;
  // Only ever grows, and to the bound for this input, so the compressor cannot run short of room.
  room.resize(std::max(room.size(), libdeflate_zlib_compress_bound(c, size)));
  return std::string(room.data(), libdeflate_zlib_compress(c, data, size, room.data(), room.size()));
}

std::string PngHeader(int width, int height, uint8_t color_type) {
  std::string data;
  AppendBigEndian32(data, static_cast<uint32_t>(width));
  AppendBigEndian32(data, static_cast<uint32_t>(height));
  data += std::string{8, static_cast<char>(color_type), 0, 0, 0};  // depth, colour type, methods
  return data;
}

std::string EncodePng(int width, int height, uint8_t color_type, const uint8_t* palette, const uint8_t* pixels,
                      size_t row_bytes) {
  thread_local std::vector<char> rows;  // kept, as ZlibCompress's room
  // One byte more per row for its filter type: 200 rows of 320 bytes take 64200.
  rows.resize(static_cast<size_t>(height) * (row_bytes + 1));
  for (int y = 0; y < height; ++y) {
    char* row = rows.data() + static_cast<size_t>(y) * (row_bytes + 1);
    row[0] = 0;  // filter: none
    std::memcpy(row + 1, pixels + static_cast<size_t>(y) * row_bytes, row_bytes);
  }
  const std::string packed =
      ZlibCompressRows(reinterpret_cast<const uint8_t*>(rows.data()), rows.size(), row_bytes + 1);
  if (packed.empty()) return {};
  std::string out(kPngSignature);
  AppendPngChunk(out, "IHDR", PngHeader(width, height, color_type));
  // The palette is read for indexed pictures only, so it may be null for RGB. PNG wants this chunk
  // before the image data.
  if (color_type == kPngIndexed) AppendPngChunk(out, "PLTE", {reinterpret_cast<const char*>(palette), 768});
  AppendPngChunk(out, "IDAT", packed);
  AppendPngChunk(out, "IEND", {});
  return out;
}

}  // namespace qdv
