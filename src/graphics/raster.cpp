// Clipped pixel, span and rectangle writing (see raster.h).
#include "graphics/raster.h"

#include <algorithm>
#include <cstring>

#include "graphics/graphics.h"
#include "machine/machine.h"

namespace qdv::raster {

Target::Target(Graphics& g) : g_(g) {
  Video& video = g.machine().video();
  const ViewPortInfo& view = g.state().view;
  width = video.Width();
  height = video.Height();
  pixels = video.Pixels();
  ox = view.x1;
  oy = view.y1;
  clip = Rect{0, 0, width - 1, height - 1};
  if (view.clip) {
    clip.x1 = std::max<int64_t>(clip.x1, view.x1);
    clip.y1 = std::max<int64_t>(clip.y1, view.y1);
    clip.x2 = std::min<int64_t>(clip.x2, view.x2);
    clip.y2 = std::min<int64_t>(clip.y2, view.y2);
  }
}

Target::~Target() { g_.CountPixels(written); }

void Target::PlotFill(int64_t x, int64_t y, const Fill& fill) {
  if (!clip.Contains(x, y)) return;
  const bool set = (fill.rows[y & 7] >> (7 - (x & 7))) & 1;
  pixels[y * width + x] = set ? fill.color : 0;
  ++written;
}

void Target::FillSpan(int64_t y, int64_t xa, int64_t xb, const Fill& fill) {
  const uint8_t bits = fill.rows[y & 7];
  if (bits == 0xFF) return SolidSpan(y, xa, xb, fill.color);
  if (bits == 0x00) return SolidSpan(y, xa, xb, 0);
  if (xa > xb) std::swap(xa, xb);
  if (y < clip.y1 || y > clip.y2) return;
  xa = std::max(xa, clip.x1);
  xb = std::min(xb, clip.x2);
  if (xa > xb) return;
  // The row's eight pixels, repeated along the span.
  uint8_t tile[8];
  for (int k = 0; k < 8; ++k) tile[k] = ((bits >> (7 - k)) & 1) ? fill.color : 0;
  uint8_t* row = Row(y);
  int64_t x = xa;
  for (; x <= xb && (x & 7) != 0; ++x) row[x] = tile[x & 7];
  for (; x + 7 <= xb; x += 8) std::memcpy(row + x, tile, 8);
  for (; x <= xb; ++x) row[x] = tile[x & 7];
  written += static_cast<uint64_t>(xb - xa + 1);
}

void Target::FillRect(int64_t xa, int64_t ya, int64_t xb, int64_t yb, const Fill& fill) {
  if (xa > xb) std::swap(xa, xb);
  if (ya > yb) std::swap(ya, yb);
  xa = std::max(xa, clip.x1);
  xb = std::min(xb, clip.x2);
  ya = std::max(ya, clip.y1);
  yb = std::min(yb, clip.y2);
  if (xa > xb || ya > yb) return;
  const bool solid = fill.rows == FillPatternType{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  if (solid && xa == 0 && xb == width - 1) {  // whole rows: one block
    std::memset(Row(ya), fill.color, static_cast<size_t>((yb - ya + 1) * width));
    written += static_cast<uint64_t>((yb - ya + 1) * width);
    return;
  }
  for (int64_t y = ya; y <= yb; ++y) FillSpan(y, xa, xb, fill);
}

}  // namespace qdv::raster
