/*
 * Turns full RGB frames into one APNG byte string. EncodeApng first reduces the frames to the
 * stored ones by comparing each with its predecessor, then fixes the pixel format from the colours
 * of all frames, because IHDR and PLTE must precede any pixels. It then writes a control chunk and
 * compressed rows for each stored frame. The map filled by SharedPalette serves both as the source
 * of PLTE and as the lookup in Rows.
 */
#include "apng.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "hosts/common/atomic_file.h"
#include "hosts/common/flat_deflate.h"
#include "hosts/common/png_chunks.h"

namespace qdv {
namespace {

void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The smallest rectangle holding every pixel where `a` and `b` differ (w = 0: none).
Rect Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height) {
  // The bounds start inverted, so the first differing pixel sets all four and x1 stays -1 when
  // there is none. Differences at (3, 5) and (7, 6) give x 3, y 5, w 5, h 2.
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t i = (static_cast<size_t>(y) * width + x) * 3;
      if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// One palette for all frames, if they have at most 256 colours together.
bool SharedPalette(const std::vector<AnimationFrame>& frames, std::map<uint32_t, uint8_t>& index_of) {
  for (const AnimationFrame& f : frames)
    for (size_t i = 0; i < f.rgb.size(); i += 3) {
      const uint32_t key = (uint32_t{f.rgb[i]} << 16) | (uint32_t{f.rgb[i + 1]} << 8) | f.rgb[i + 2];
      // Known colours are passed over before the limit is tested, so exactly 256 colours still fit
      // and only a 257th fails. Indexes follow first appearance, which keeps the output
      // repeatable.
      if (index_of.count(key)) continue;
      if (index_of.size() == 256) return false;
      index_of.emplace(key, static_cast<uint8_t>(index_of.size()));
    }
  return true;
}

// The filtered rows (filter type 0 before each) of `r` in `rgb`, as indexes or RGB.
std::string Rows(const std::vector<uint8_t>& rgb, int width, const Rect& r,
                 const std::map<uint32_t, uint8_t>* index_of) {
  std::string raw;
  for (int y = r.y; y < r.y + r.h; ++y) {
    raw.push_back('\0');
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      if (index_of) {
        // The lookup cannot miss: the map was built from these same frames.
        raw.push_back(static_cast<char>(index_of->at((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2])));
      } else {
        raw.append(reinterpret_cast<const char*>(p), 3);
      }
    }
  }
  return raw;
}

}  // namespace

std::string EncodeApng(int width, int height, const std::vector<AnimationFrame>& frames) {
  const size_t size = static_cast<size_t>(width) * height * 3;
  if (frames.empty() || width <= 0 || height <= 0) return {};
  for (const AnimationFrame& f : frames)
    if (f.rgb.size() != size) return {};

  // What each stored frame shows: its rectangle and its time.
  struct Stored {
    const AnimationFrame* frame;
    Rect rect;
    uint32_t millis;
  };
  std::vector<Stored> stored{{&frames[0], Rect{0, 0, width, height}, frames[0].millis}};
  for (size_t i = 1; i < frames.size(); ++i) {
    // Comparing with the previous input frame is enough even if that one was not stored, since it
    // then equals the last stored one. Frames A, A, B of 100 ms each become A for 200 ms and B for
    // 100 ms.
    const Rect r = Difference(frames[i - 1].rgb, frames[i].rgb, width, height);
    if (r.w == 0) stored.back().millis += frames[i].millis;
    else stored.push_back({&frames[i], r, frames[i].millis});
  }

  std::map<uint32_t, uint8_t> index_of;
  const bool indexed = SharedPalette(frames, index_of);
  std::string out(kPngSignature), data;
  AppendPngChunk(out, "IHDR", PngHeader(width, height, indexed ? kPngIndexed : kPngRgb));
  // The count is of stored frames, so it matches the fcTL chunks written below, and acTL has to
  // come before IDAT.
  AppendBigEndian32(data, static_cast<uint32_t>(stored.size()));
  AppendBigEndian32(data, 0);  // plays: forever
  AppendPngChunk(out, "acTL", data);
  if (indexed) {
    std::string palette(index_of.size() * 3, '\0');
    // The map runs in colour order, not index order, so each entry is placed by its index.
    for (const auto& [key, index] : index_of) {
      palette[index * 3] = static_cast<char>(key >> 16);
      palette[index * 3 + 1] = static_cast<char>((key >> 8) & 0xFF);
      palette[index * 3 + 2] = static_cast<char>(key & 0xFF);
    }
    AppendPngChunk(out, "PLTE", palette);
  }
  // One counter numbers fcTL and fdAT together, while IDAT carries no number: three stored frames
  // use 0 for the first, 1 and 2 for the second, 3 and 4 for the third.
  uint32_t sequence = 0;
  for (size_t i = 0; i < stored.size(); ++i) {
    const Stored& s = stored[i];
    data.clear();
    AppendBigEndian32(data, sequence++);
    AppendBigEndian32(data, static_cast<uint32_t>(s.rect.w));
    AppendBigEndian32(data, static_cast<uint32_t>(s.rect.h));
    AppendBigEndian32(data, static_cast<uint32_t>(s.rect.x));
    AppendBigEndian32(data, static_cast<uint32_t>(s.rect.y));
    // The delay is a 16-bit numerator over 1000, so it counts milliseconds and 70000 is cut to
    // 65535.
    Put16(data, std::min<uint32_t>(s.millis, 65535));
    Put16(data, 1000);
    data += std::string{0, 0};  // dispose none, blend source
    AppendPngChunk(out, "fcTL", data);
    const std::string rows = Rows(s.frame->rgb, width, s.rect, indexed ? &index_of : nullptr);
    // The row length includes the filter byte: a rectangle 10 pixels wide has rows of 11 bytes
    // indexed or 31 in RGB.
    const std::string pixels = ZlibCompressRows(reinterpret_cast<const uint8_t*>(rows.data()), rows.size(),
                                                1 + static_cast<size_t>(s.rect.w) * (indexed ? 1 : 3));
    if (pixels.empty()) return {};
    if (i == 0) {
      AppendPngChunk(out, "IDAT", pixels);
    } else {
      data.clear();
      AppendBigEndian32(data, sequence++);
      AppendPngChunk(out, "fdAT", data + pixels);
    }
  }
  AppendPngChunk(out, "IEND", {});
  return out;
}

bool WriteBytesToFile(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(
      path, [bytes](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
}

}  // namespace qdv
