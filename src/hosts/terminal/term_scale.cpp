// Area averaging in linear light (see term_scale.h).
#include "hosts/terminal/term_scale.h"

#include <algorithm>
#include <cmath>

namespace qdv {
namespace {

// Resamples a palette frame to any size in two passes, across and then down, working in linear
// light so that averages keep their brightness. Taps lists for each target pixel the source pixels
// and weights along one axis, and ScaleFrame applies one such list per axis. Colours go from DAC
// levels through ToLinear into float buffers, and ToSrgb rounds them to 8 bits once, at the end.
struct Tap {
  int src;
  float weight;
};

// For each of the n target pixels over s source pixels: the source pixels it takes and
// their weights (summing to 1).
std::vector<std::vector<Tap>> Taps(int n, int s) {
  std::vector<std::vector<Tap>> taps(n);
  for (int i = 0; i < n; ++i) {
    if (n >= s) {
      // The product is taken in 64 bits and the quotient rounded down: 2 source pixels over 4
      // targets give 0, 0, 1, 1, and equal sizes copy one to one.
      taps[i].push_back({static_cast<int>(int64_t{i} * s / n), 1.0f});
      continue;
    }
    const double a = static_cast<double>(i) * s / n, b = static_cast<double>(i + 1) * s / n;
    for (int j = static_cast<int>(a); j < s && j < b; ++j) {
      const double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
      // With s = 3 and n = 2 the first target spans 0 to 1.5: source 0 weighs 1 * 2 / 3 and source
      // 1 weighs 0.5 * 2 / 3, together 1.
      if (cover > 0) taps[i].push_back({j, static_cast<float>(cover * n / s)});
    }
  }
  return taps;
}

}  // namespace

float ToLinear(uint8_t c) {
  static const std::vector<float> table = [] {
    std::vector<float> t(256);
    for (size_t i = 0; i < t.size(); ++i) {
      const double v = static_cast<double>(i) / 255.0;
      t[i] = static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table[c];
}

// Linear light back to 8 bits, through a table of 2^16 steps.
uint8_t ToSrgb(float linear) {
  // Near black, neighbouring 8-bit levels lie about 20 steps apart, so a level sent through
  // ToLinear comes back unchanged.
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(65536);
    for (size_t i = 0; i < t.size(); ++i) {
      const double v = static_cast<double>(i) / 65535.0;
      const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
      t[i] = static_cast<uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255));
    }
    return t;
  }();
  return table[static_cast<size_t>(std::clamp(linear, 0.0f, 1.0f) * 65535.0f + 0.5f)];  // rounded, as lround
}

void ScaleFrame(const VideoSnapshot& frame, int w, int h, std::vector<uint32_t>& out) {
  // Filled before the size check, so a frame without size gives a black picture and a target
  // without size an empty one.
  out.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), 0);
  if (w <= 0 || h <= 0 || frame.width <= 0 || frame.height <= 0) return;
  float lin[256][3];
  for (int reg = 0; reg < 256; ++reg) {
    for (int c = 0; c < 3; ++c) lin[reg][c] = ToLinear(Expand6To8(frame.dac[reg * 3 + c]));
  }
  const auto across = Taps(w, frame.width), down = Taps(h, frame.height);
  // Each source row across first, then the rows down.
  std::vector<float> rows(static_cast<size_t>(frame.height) * w * 3, 0.0f);
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* src = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
    float* dst = rows.data() + static_cast<size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      for (const Tap& t : across[x]) {
        const float* c = lin[src[t.src]];
        for (int k = 0; k < 3; ++k) dst[x * 3 + k] += c[k] * t.weight;
      }
    }
  }
  std::vector<float> acc(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (const Tap& t : down[y]) {
      const float* row = rows.data() + static_cast<size_t>(t.src) * w * 3;
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += row[i] * t.weight;
    }
    for (int x = 0; x < w; ++x) {
      out[static_cast<size_t>(y) * w + x] =
          uint32_t{ToSrgb(acc[x * 3])} << 16 | uint32_t{ToSrgb(acc[x * 3 + 1])} << 8 | ToSrgb(acc[x * 3 + 2]);
    }
  }
}

}  // namespace qdv
