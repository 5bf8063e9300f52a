// The window's picture without a GPU (see soft_picture.h).
#include "hosts/window/soft_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qdv {
namespace {

// a and b mixed, b weighing w of 256, per 8-bit channel (two channels at a time).
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  if (w == 0 || a == b) return a;
  // Red and blue share one multiplication: the weights add up to 256, so blue's product is at most
  // 0xFF00 and cannot carry into red. The top byte is dropped here, but the early return above
  // keeps it.
  const uint32_t rb = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8;
  const uint32_t g = ((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8;
  return (rb & 0xFF00FF) | (g & 0x00FF00);
}

}  // namespace

std::vector<SoftPicture::Tap> SoftPicture::Taps(int src, int prescale, int dest) {
  std::vector<Tap> taps(static_cast<size_t>(std::max(dest, 0)));
  // How many enlarged pixels each source pixel covers: src 320 with prescale 960 gives 3.
  const int k = std::max(1, prescale / std::max(src, 1));
  for (int i = 0; i < dest; ++i) {
    // The output pixel's centre in the enlargement, as a linear sampling takes it.
    double t = (i + 0.5) * prescale / dest - 0.5;
    // Centres near the border can fall outside the enlargement: prescale 4 and dest 8 give t =
    // -0.25 for the first pixel.
    t = std::clamp(t, 0.0, static_cast<double>(prescale - 1));
    const int p0 = static_cast<int>(std::floor(t));
    const int p1 = std::min(p0 + 1, prescale - 1);
    Tap& tap = taps[static_cast<size_t>(i)];
    // Back from enlarged to source pixels. With src 2, prescale 4, dest 3, k is 2; the middle
    // pixel has t = 1.5, so p0 = 1 and p1 = 2 give sources 0 and 1 at weight 128, while its
    // neighbours each fall within one source pixel.
    tap.s0 = std::min(p0 / k, src - 1);
    tap.s1 = std::min(p1 / k, src - 1);
    tap.w1 = tap.s0 == tap.s1 ? 0 : static_cast<uint32_t>(std::lround((t - p0) * 256.0));
    // Rounding can reach a full 256 (a fraction of 0.999 does), which means s1 alone.
    if (tap.w1 >= 256) tap.s0 = tap.s1, tap.w1 = 0;
    if (tap.w1 == 0) tap.s1 = tap.s0;  // one source pixel alone
  }
  return taps;
}

void SoftPicture::Draw(const uint32_t* argb, int src_w, int src_h, const SharpScale& plan, uint8_t* out, int out_w,
                       int out_h, int pitch, int& y1, int& y2) {
  y1 = y2 = 0;
  if (src_w <= 0 || src_h <= 0 || plan.dest_w <= 0 || plan.dest_h <= 0) return;
  // With the same layout, unchanged rows are skipped, so `out` must still hold what the last Draw
  // left there.
  const bool same_layout = valid_ && src_w == src_w_ && src_h == src_h_ && out_w == out_w_ && out_h == out_h_ &&
                           plan.dest_x == plan_.dest_x && plan.dest_y == plan_.dest_y && plan.dest_w == plan_.dest_w &&
                           plan.dest_h == plan_.dest_h;
  const size_t src_pixels = static_cast<size_t>(src_w) * src_h;
  if (!same_layout) {
    src_w_ = src_w, src_h_ = src_h, out_w_ = out_w, out_h_ = out_h, plan_ = plan;
    cols_ = Taps(src_w, plan.prescale_w, plan.dest_w);
    rows_ = Taps(src_h, plan.prescale_h, plan.dest_h);
    across_.assign(static_cast<size_t>(src_h) * plan.dest_w, 0);
    previous_.assign(argb, argb + src_pixels);
    changed_.assign(static_cast<size_t>(src_h), 1);
    touched_.assign(static_cast<size_t>(src_h), 0);
    for (int y = 0; y < out_h; ++y)
      std::memset(out + static_cast<size_t>(y) * pitch, 0, static_cast<size_t>(out_w) * 4);
  } else {
    for (int y = 0; y < src_h; ++y) {
      const size_t at = static_cast<size_t>(y) * src_w;
      // A touched row may have identical source pixels, so the comparison alone would miss it.
      changed_[static_cast<size_t>(y)] =
          touched_[static_cast<size_t>(y)] ||
          std::memcmp(previous_.data() + at, argb + at, static_cast<size_t>(src_w) * 4) != 0;
    }
    std::memcpy(previous_.data(), argb, src_pixels * 4);
  }
  // Each changed source row, scaled across.
  for (int y = 0; y < src_h; ++y) {
    // Skipped rows keep their earlier result in across_, which the pass below may still mix with a
    // changed neighbour.
    if (!changed_[static_cast<size_t>(y)]) continue;
    const uint32_t* row = argb + static_cast<size_t>(y) * src_w;
    uint32_t* across = across_.data() + static_cast<size_t>(y) * plan.dest_w;
    for (int x = 0; x < plan.dest_w; ++x) {
      const Tap& tap = cols_[static_cast<size_t>(x)];
      // Mix can return a source pixel with its alpha; the mask gives 0x00RRGGBB.
      across[x] = Mix(row[tap.s0], row[tap.s1], tap.w1) & 0xFFFFFF;
    }
  }
  // Each output row of a changed source row, mixed down.
  int first = -1, last = -1;
  const int x0 = std::clamp(plan.dest_x, 0, out_w), width = std::min(plan.dest_w, out_w - x0);
  for (int y = 0; y < plan.dest_h; ++y) {
    const Tap& tap = rows_[static_cast<size_t>(y)];
    // A blended output row depends on two source rows, so a change in either redraws it.
    if (!changed_[static_cast<size_t>(tap.s0)] && !changed_[static_cast<size_t>(tap.s1)]) continue;
    const int oy = plan.dest_y + y;
    if (oy < 0 || oy >= out_h || width <= 0) continue;
    auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(oy) * pitch) + x0;
    const uint32_t* a = across_.data() + static_cast<size_t>(tap.s0) * plan.dest_w;
    if (tap.w1 == 0) {
      std::memcpy(dst, a, static_cast<size_t>(width) * 4);
    } else {
      const uint32_t* b = across_.data() + static_cast<size_t>(tap.s1) * plan.dest_w;
      for (int x = 0; x < width; ++x) dst[x] = Mix(a[x], b[x], tap.w1);
    }
    if (first < 0) first = oy;
    last = oy;
  }
  if (!same_layout) {
    // The black borders were written too, so the whole output is reported.
    y1 = 0, y2 = out_h;
  } else if (first >= 0) {
    // One span covers all written rows, including unchanged ones between them: rows 10 and 42 give
    // 10 and 43.
    y1 = first, y2 = last + 1;
  }
  std::fill(touched_.begin(), touched_.end(), 0);
  valid_ = true;
}

void SoftPicture::Touch(int y1, int y2) {
  if (!valid_) return;  // the next Draw draws everything anyway
  // Only marks rows, with both ends included and clipped to the last frame's height; the next full
  // Draw clears the marks.
  for (int y = std::max(y1, 0); y <= std::min(y2, src_h_ - 1); ++y) touched_[static_cast<size_t>(y)] = 1;
}

}  // namespace qdv
