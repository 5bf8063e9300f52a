// Graphics frames as quadrant or half-block cells (see term_screen.h).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "hosts/terminal/term_screen.h"

namespace qdv {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb Unpack(uint32_t c) {
  return {static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
}
uint32_t Pack(const Rgb& c) {
  return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
}

// Source span [a, b) of target pixel i of n over a source of s pixels (at least one).
void Span(int i, int n, int s, int& a, int& b) {
  a = static_cast<int>(static_cast<int64_t>(i) * s / n);
  b = static_cast<int>(static_cast<int64_t>(i + 1) * s / n);
  if (b <= a) b = std::min(a + 1, s);
}

// The average colour of each of w x h target pixels over the frame.
void Sample(const VideoSnapshot& frame, int w, int h, std::vector<uint32_t>& out) {
  uint32_t rgb[256];
  for (int i = 0; i < 256; ++i) rgb[i] = DacColor(frame.dac, i);
  std::vector<int> x0(w), x1(w);
  for (int x = 0; x < w; ++x) Span(x, w, frame.width, x0[x], x1[x]);
  out.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    int y0, y1;
    Span(y, h, frame.height, y0, y1);
    for (int x = 0; x < w; ++x) {
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = frame.pixels.data() + sy * frame.width;
        for (int sx = x0[x]; sx < x1[x]; ++sx) {
          const uint32_t c = rgb[row[sx]];
          r += c >> 16;
          g += (c >> 8) & 0xFF;
          b += c & 0xFF;
          ++n;
        }
      }
      out[static_cast<size_t>(y) * w + x] = ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n);
    }
  }
}

int Distance(const Rgb& a, const Rgb& b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

// The two colours and the split of four quadrant pixels that fit them best: `mask` holds
// the quadrants of the foreground (the bottom right one is always background).
TermCell FitQuadrants(const uint32_t px[4]) {
  const Rgb c[4] = {Unpack(px[0]), Unpack(px[1]), Unpack(px[2]), Unpack(px[3])};
  TermCell best{TermCell::kBlock, px[3], px[3]};
  if (px[0] == px[1] && px[1] == px[2] && px[2] == px[3]) return best;
  int best_err = -1;
  for (int mask = 0; mask < 8; ++mask) {
    Rgb sum[2];
    int n[2] = {0, 0};
    for (int i = 0; i < 4; ++i) {
      const int k = (mask >> i) & 1;
      sum[k].r += c[i].r;
      sum[k].g += c[i].g;
      sum[k].b += c[i].b;
      ++n[k];
    }
    Rgb mean[2];
    for (int k = 0; k < 2; ++k) {
      if (n[k] == 0) continue;
      mean[k] = {(sum[k].r + n[k] / 2) / n[k], (sum[k].g + n[k] / 2) / n[k], (sum[k].b + n[k] / 2) / n[k]};
    }
    int err = 0;
    for (int i = 0; i < 4; ++i) err += Distance(c[i], mean[(mask >> i) & 1]);
    if (best_err < 0 || err < best_err) {
      best_err = err;
      best.glyph = static_cast<uint16_t>(TermCell::kBlock | mask);
      best.fg = n[1] ? Pack(mean[1]) : Pack(mean[0]);
      best.bg = Pack(mean[0]);
    }
  }
  return best;
}

}  // namespace

void ComposeGraphicsCells(const VideoSnapshot& frame, CellMethod method, TermGrid& out) {
  if (frame.width <= 0 || frame.height <= 0 || out.cols <= 0 || out.rows <= 0) return;
  const int per_col = method == CellMethod::Quadrants ? 2 : 1;
  const int w = out.cols * per_col, h = out.rows * 2;
  std::vector<uint32_t> px;
  Sample(frame, w, h, px);
  for (int r = 0; r < out.rows; ++r) {
    const uint32_t* top = px.data() + static_cast<size_t>(2 * r) * w;
    const uint32_t* bottom = top + w;
    for (int c = 0; c < out.cols; ++c) {
      TermCell& t = out.cells[static_cast<size_t>(r) * out.cols + c];
      if (method == CellMethod::Quadrants) {
        const uint32_t four[4] = {top[2 * c], top[2 * c + 1], bottom[2 * c], bottom[2 * c + 1]};
        t = FitQuadrants(four);
      } else if (top[c] == bottom[c]) {
        t = {TermCell::kBlock, top[c], top[c]};
      } else {
        t = {TermCell::kUpperHalf, top[c], bottom[c]};
      }
    }
  }
}

}  // namespace qdv
