// Saving and restoring screen rectangles.
//
// An image is width - 1 and height - 1 as little-endian 16-bit words, then the pixels row
// by row. Images hold at most 65535 bytes in all; PutImage refuses a header that claims
// more (-11), so a damaged buffer is never read past that size. GetImage reads the
// rectangle wherever it lies (pixels outside the screen read as 0); PutImage combines the
// image with the screen (copy, exclusive-or, or, and, not), clipped at the viewport when
// clipping is on and at the screen always.
#include <algorithm>
#include <cstring>

#include "graphics/graphics.h"
#include "graphics/raster.h"

namespace qdv {
namespace {

constexpr int64_t kMaxImageBytes = 65535;

int64_t ImageBytes(int64_t width, int64_t height) { return 4 + width * height; }

}  // namespace

// Bytes needed for the image of the rectangle (corners in any order), or 0 (-11) when
// that exceeds 65535.
uint16_t Graphics::ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int64_t bytes = ImageBytes(std::llabs(int64_t{x2} - x1) + 1, std::llabs(int64_t{y2} - y1) + 1);
  if (bytes > kMaxImageBytes) {
    SetError(grError);
    return 0;
  }
  return static_cast<uint16_t>(bytes);
}

// Stores the rectangle's pixels (corners in any order) in `buffer`.
void Graphics::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer) {
  if (!CanDraw()) return;
  const int64_t width = std::llabs(int64_t{x2} - x1) + 1, height = std::llabs(int64_t{y2} - y1) + 1;
  if (buffer == nullptr || ImageBytes(width, height) > kMaxImageBytes) {
    SetError(grError);
    return;
  }
  raster::Target t(*this);
  t.work = raster::Work::kBlock;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  out[0] = static_cast<uint8_t>(width - 1);
  out[1] = static_cast<uint8_t>((width - 1) >> 8);
  out[2] = static_cast<uint8_t>(height - 1);
  out[3] = static_cast<uint8_t>((height - 1) >> 8);
  out += 4;
  const int64_t left = t.ox + std::min(x1, x2), upper = t.oy + std::min(y1, y2);
  for (int64_t row = 0; row < height; ++row, out += width) {
    std::memset(out, 0, static_cast<size_t>(width));
    const int64_t y = upper + row;
    if (y < 0 || y >= t.height) continue;
    const int64_t xa = std::max<int64_t>(left, 0), xb = std::min<int64_t>(left + width - 1, t.width - 1);
    if (xa <= xb) {
      std::memcpy(out + (xa - left), t.Row(y) + xa, static_cast<size_t>(xb - xa + 1));
      CountRead(static_cast<uint64_t>(xb - xa + 1));
    }
  }
}

// Puts an image with its top-left corner at (x, y), combining it by `mode`.
void Graphics::PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode) {
  if (!CanDraw()) return;
  if (buffer == nullptr || mode > NotPut) {
    SetError(grError);
    return;
  }
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  const int64_t width = (in[0] | (in[1] << 8)) + 1, height = (in[2] | (in[3] << 8)) + 1;
  if (ImageBytes(width, height) > kMaxImageBytes) {
    SetError(grError);
    return;
  }
  in += 4;
  raster::Target t(*this);
  t.work = raster::Work::kBlock;
  const int64_t left = t.ox + x, upper = t.oy + y;
  const int64_t xa = std::max(left, t.clip.x1), xb = std::min(left + width - 1, t.clip.x2);
  const int64_t ya = std::max(upper, t.clip.y1), yb = std::min(upper + height - 1, t.clip.y2);
  if (xa > xb || ya > yb) return;
  const size_t n = static_cast<size_t>(xb - xa + 1);
  if (mode == CopyPut && static_cast<int64_t>(n) == width && width == t.width) {  // whole rows: one block
    const size_t bytes = n * static_cast<size_t>(yb - ya + 1);
    std::memcpy(t.Row(ya), in + (ya - upper) * width, bytes);
    t.written += bytes;
    return;
  }
  const uint8_t* src = in + (ya - upper) * width + (xa - left);
  uint8_t* dst = t.Row(ya) + xa;
  const int64_t rows = yb - ya + 1, stride = t.width;
  // One loop per mode, so that each compiles to its own word-wide loop.
  auto each_row = [&](auto combine) {
    for (int64_t row = 0; row < rows; ++row, src += width, dst += stride) combine(dst, src);
  };
  // clang-format off
  switch (mode) {
    case CopyPut: each_row([n](uint8_t* d, const uint8_t* s) { std::memcpy(d, s, n); }); break;
    case XorPut: each_row([n](uint8_t* d, const uint8_t* s) { raster::XorBytes(d, s, n); }); break;
    case OrPut: each_row([n](uint8_t* d, const uint8_t* s) { for (size_t i = 0; i < n; ++i) d[i] |= s[i]; }); break;
    case AndPut: each_row([n](uint8_t* d, const uint8_t* s) { for (size_t i = 0; i < n; ++i) d[i] &= s[i]; }); break;
    default:
      each_row([n](uint8_t* d, const uint8_t* s) {
        for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(~s[i]);
      });
      break;
  }
  // clang-format on
  t.written += n * static_cast<uint64_t>(rows);
}

}  // namespace qdv
