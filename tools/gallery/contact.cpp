#include "contact.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "hosts/common/png_writer.h"
#include "machine/rom_fonts.h"

namespace qdv {
namespace {

constexpr int kColumns = 6;
constexpr int kCellWidth = 480, kCellHeight = 360;  // 4:3, as the pages are shown
constexpr int kGap = 6;                             // between cells and around the sheet
constexpr int kLabelHeight = 12;                    // 8 x 8 glyphs with 2 pixels above and below
constexpr uint8_t kGround[3] = {48, 48, 48};
constexpr uint8_t kLabelInk[3] = {230, 230, 230};

void PutRgb(ContactSheet& sheet, int x, int y, const uint8_t* rgb) {
  uint8_t* p = &sheet.rgb[(static_cast<size_t>(y) * sheet.width + x) * 3];
  p[0] = rgb[0];
  p[1] = rgb[1];
  p[2] = rgb[2];
}

// One source pixel's share of an output pixel.
struct Tap {
  int source;
  double weight;
};

// The taps of each of `out` output pixels from `in` source pixels: the source enlarged by
// the whole factor that first reaches `out` (each pixel repeated), then averaged down by
// area. Sharp where the sizes allow, smooth where they do not, the average kept.
std::vector<std::vector<Tap>> Taps(int in, int out) {
  const int factor = std::max(1, (out + in - 1) / in);
  const double step = static_cast<double>(in) * factor / out;  // enlarged pixels per output pixel
  std::vector<std::vector<Tap>> taps(out);
  for (int o = 0; o < out; ++o) {
    const double a = o * step, b = (o + 1) * step;
    for (int e = static_cast<int>(a); e < b && e < in * factor; ++e) {
      const double overlap = std::min<double>(b, e + 1) - std::max<double>(a, e);
      if (overlap <= 0) continue;
      const int source = e / factor;
      if (!taps[o].empty() && taps[o].back().source == source) taps[o].back().weight += overlap / step;
      else taps[o].push_back({source, overlap / step});
    }
  }
  return taps;
}

// The page shown at 4:3 in a cell_w x cell_h cell at (left, top).
void DrawPage(ContactSheet& sheet, const GalleryPage& page, int left, int top, int cell_w, int cell_h) {
  if (page.width <= 0 || page.height <= 0) return;
  if (page.indexes.size() < static_cast<size_t>(page.width) * page.height) return;
  const auto columns = Taps(page.width, cell_w), rows = Taps(page.height, cell_h);
  for (int y = 0; y < cell_h; ++y)
    for (int x = 0; x < cell_w; ++x) {
      double sum[3] = {0, 0, 0};
      for (const Tap& ty : rows[y])
        for (const Tap& tx : columns[x]) {
          const uint8_t* rgb = &page.rgb[3 * page.indexes[static_cast<size_t>(ty.source) * page.width + tx.source]];
          for (int k = 0; k < 3; ++k) sum[k] += ty.weight * tx.weight * rgb[k];
        }
      const uint8_t rgb[3] = {static_cast<uint8_t>(std::min(255.0, sum[0] + 0.5)),
                              static_cast<uint8_t>(std::min(255.0, sum[1] + 0.5)),
                              static_cast<uint8_t>(std::min(255.0, sum[2] + 0.5))};
      PutRgb(sheet, left + x, top + y, rgb);
    }
}

// "NN Title" in the 8 x 8 ROM font, cut to max_w pixels.
void DrawLabel(ContactSheet& sheet, const GalleryPage& page, int left, int top, int max_w) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d ", page.number);
  std::string label = number + page.title;
  label.resize(std::min(label.size(), static_cast<size_t>(max_w / 8)));
  for (size_t i = 0; i < label.size(); ++i) {
    const uint8_t* glyph = kRomFont8x8[static_cast<uint8_t>(label[i])];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph[row] & (0x80 >> col)) PutRgb(sheet, left + static_cast<int>(i) * 8 + col, top + row, kLabelInk);
  }
}

// The sheet as palette indexes, if it has at most 256 colours.
bool ToIndexed(const ContactSheet& sheet, std::vector<uint8_t>& indexes, uint8_t palette[768]) {
  std::map<uint32_t, uint8_t> colors;
  indexes.resize(static_cast<size_t>(sheet.width) * sheet.height);
  std::fill(palette, palette + 768, 0);
  for (size_t i = 0; i < indexes.size(); ++i) {
    const uint8_t* p = &sheet.rgb[3 * i];
    const uint32_t key = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    auto it = colors.find(key);
    if (it == colors.end()) {
      if (colors.size() == 256) return false;
      const uint8_t index = static_cast<uint8_t>(colors.size());
      std::copy(p, p + 3, palette + 3 * index);
      it = colors.emplace(key, index).first;
    }
    indexes[i] = it->second;
  }
  return true;
}

}  // namespace

ContactSheet ComposeContactSheet(const std::vector<GalleryPage>& pages) {
  ContactSheet sheet;
  if (pages.empty()) return sheet;
  const int cell_w = kCellWidth, cell_h = kCellHeight;
  const int columns = std::min(kColumns, static_cast<int>(pages.size()));
  const int rows = (static_cast<int>(pages.size()) + kColumns - 1) / kColumns;
  const int pitch_x = cell_w + kGap, pitch_y = cell_h + kLabelHeight + kGap;
  sheet.width = kGap + columns * pitch_x;
  sheet.height = kGap + rows * pitch_y;
  sheet.rgb.resize(static_cast<size_t>(sheet.width) * sheet.height * 3);
  for (size_t i = 0; i < sheet.rgb.size(); ++i) sheet.rgb[i] = kGround[i % 3];
  for (size_t i = 0; i < pages.size(); ++i) {
    const int left = kGap + static_cast<int>(i % kColumns) * pitch_x;
    const int top = kGap + static_cast<int>(i / kColumns) * pitch_y;
    DrawPage(sheet, pages[i], left, top, cell_w, cell_h);
    DrawLabel(sheet, pages[i], left, top + cell_h + 2, cell_w);
  }
  return sheet;
}

bool WriteContactSheet(const std::string& path, const std::vector<GalleryPage>& pages) {
  const ContactSheet sheet = ComposeContactSheet(pages);
  if (sheet.width == 0) return false;
  std::vector<uint8_t> indexes;
  uint8_t palette[768];
  if (ToIndexed(sheet, indexes, palette)) return WriteIndexedPng(path, sheet.width, sheet.height, indexes, palette);
  return WriteRgbPng(path, sheet.width, sheet.height, sheet.rgb);
}

}  // namespace qdv
