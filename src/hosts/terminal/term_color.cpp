// Colour depth from the environment, and the nearest palette colour in Oklab (chroma
// weighted double).
#include "hosts/terminal/term_color.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace qdv {
namespace {

struct Lab {
  float l, a, b;
};

// Undoes the sRGB curve for the low byte only, which lets ToOklab pass shifted colours without
// masking them.
float Linear(uint32_t c) {
  const float v = static_cast<float>(c & 0xFF) / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// Mixes linear light into three cone-like responses, takes cube roots, then turns them into
// lightness l and the two colour axes a and b.
Lab ToOklab(uint32_t rgb) {
  const float r = Linear(rgb >> 16), g = Linear(rgb >> 8), b = Linear(rgb);
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// ANSI order: bit 0 red, bit 1 green, bit 2 blue, bit 3 bright; the VGA's values (dark
// yellow is brown), which the Linux console uses as well.
constexpr std::array<uint32_t, 16> kAnsi = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                            0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                            0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

// Built on first use and then shared by all mappers, so a search converts only the wanted colour.
const std::array<Lab, 256>& PaletteLab() {
  static const std::array<Lab, 256> table = [] {
    std::array<Lab, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = ToOklab(PaletteColor(i));
    return t;
  }();
  return table;
}

// The size test must come first: the unsigned subtraction would wrap for a shorter string and
// substr would throw.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// Entries 16 to 231 are a 6 x 6 x 6 cube with red slowest: 208 gives i = 192, levels 5, 2 and 0,
// so 0xFF8700. From 232 on, greys climb in steps of 10, from 8 to 238.
uint32_t PaletteColor(int index) {
  if (index < 16) return kAnsi[index & 15];
  if (index < 232) {
    static constexpr uint32_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
  }
  const uint32_t v = 8 + 10 * static_cast<uint32_t>(index - 232);
  return v << 16 | v << 8 | v;
}

// COLORTERM is looked at first and wins over TERM. Both comparisons are case-sensitive, and a null
// pointer is replaced before a string_view is made from it.
ColorDepth ColorDepthFor(const char* term, const char* colorterm) {
  const std::string_view ct = colorterm ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") return ColorDepth::True;
  const std::string_view t = term ? term : "";
  if (EndsWith(t, "-256color") || EndsWith(t, "-256colour")) return ColorDepth::Colors256;
  return ColorDepth::Colors16;
}

const char* ColorDepthName(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::True: return "24-bit";
    case ColorDepth::Colors256: return "256 colours";
    case ColorDepth::Colors16: return "16 colours";
  }
  return "";
}

uint8_t ColorMapper::Nearest(uint32_t rgb) {
  // Drops the top byte so that equal colours share one cache entry.
  rgb &= 0xFFFFFF;
  if (auto it = cache_.find(rgb); it != cache_.end()) return it->second;
  const Lab want = ToOklab(rgb);
  const auto& lab = PaletteLab();
  // The range follows the depth, and best starts inside it, so the result is an entry this depth
  // may use.
  const int first = depth_ == ColorDepth::Colors16 ? 0 : 16;
  const int last = depth_ == ColorDepth::Colors16 ? 15 : 255;
  int best = first;
  float best_d = 1e30f;
  for (int i = first; i <= last; ++i) {
    // Hue and saturation count double: a few colours mistaken in lightness look better
    // than a grey turned cyan.
    const float dl = lab[i].l - want.l, da = lab[i].a - want.a, db = lab[i].b - want.b;
    // The distance is squared, so a factor of 4 makes a and b count double. The strict comparison
    // below keeps the lowest index on a tie.
    const float d = dl * dl + 4 * (da * da + db * db);
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  // Bounds the memory when many colours pass through: the cache is emptied as a whole and refills.
  // Entries can be recomputed, so only time is lost.
  if (cache_.size() > 65536) cache_.clear();
  cache_.emplace(rgb, static_cast<uint8_t>(best));
  return static_cast<uint8_t>(best);
}

void ColorMapper::AppendSgr(std::string& out, bool foreground, uint32_t rgb) {
  char buf[32];
  switch (depth_) {
    case ColorDepth::True:
      std::snprintf(buf, sizeof buf, "%s;2;%u;%u;%u", foreground ? "38" : "48", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF,
                    rgb & 0xFF);
      break;
    case ColorDepth::Colors256:
      std::snprintf(buf, sizeof buf, "%s;5;%u", foreground ? "38" : "48", Nearest(rgb));
      break;
    case ColorDepth::Colors16: {
      const int n = Nearest(rgb);
      // Colours 0 to 7 use bases 30 and 40, the bright ones 90 and 100, with the low three bits
      // added: n = 12 gives 94 as foreground and 104 as background.
      std::snprintf(buf, sizeof buf, "%d", (n < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100)) + (n & 7));
      break;
    }
  }
  out += buf;
}

}  // namespace qdv
