// Graphics frames as symbol cells chosen by libchafa (see term_screen.h).
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/chafa_library.h"
#include "hosts/terminal/term_scale.h"
#include "hosts/terminal/term_screen.h"

namespace qdv {
namespace {

constexpr int kCellSamples = 8;  // libchafa's cell: 8 x 8 samples, as its symbols
// libchafa's effort (its default, "5" of chafa's 1-9): the symbol search of each cell.
constexpr float kWorkFactor = 0.5f;

// The libchafa symbol classes of each method. Wide and inverted symbols are left out: a
// wide one spans two cells, an inverted one is another symbol with its colours swapped.
ChafaSymbolTags TagsOf(CellMethod method) {
  switch (method) {
    case CellMethod::Sextants:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER | CHAFA_SYMBOL_TAG_DIAGONAL |
                                          CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SEXTANT | CHAFA_SYMBOL_TAG_WEDGE);
    case CellMethod::Blocks:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER | CHAFA_SYMBOL_TAG_DIAGONAL |
                                          CHAFA_SYMBOL_TAG_SPACE);
    case CellMethod::Quadrants:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID |
                                          CHAFA_SYMBOL_TAG_SPACE);
    case CellMethod::HalfBlocks:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_VHALF | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SPACE);
  }
  return CHAFA_SYMBOL_TAG_SPACE;
}

struct CanvasDeleter {
  void operator()(ChafaCanvas* c) const { chafa.canvas_unref(c); }
};
struct SymbolsDeleter {
  void operator()(ChafaSymbolMap* m) const { chafa.symbol_map_unref(m); }
};

// The canvas of the last shape and method, kept with its symbols: preparing them costs
// more than a frame.
class Canvas {
 public:
  ChafaCanvas* For(int cols, int rows, CellMethod method) {
    if (canvas_ && cols == cols_ && rows == rows_ && method == method_) return canvas_.get();
    static const bool one_thread = [] {
      chafa.set_n_threads(1);  // the host's own thread draws; no pool of threads
      return true;
    }();
    (void)one_thread;
    if (!symbols_ || method != method_) {
      symbols_.reset(chafa.symbol_map_new());
      chafa.symbol_map_add_by_tags(symbols_.get(), TagsOf(method));
      chafa.symbol_map_remove_by_tags(symbols_.get(),
                                      static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_INVERTED));
    }
    ChafaCanvasConfig* config = chafa.canvas_config_new();
    chafa.canvas_config_set_geometry(config, cols, rows);
    chafa.canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa.canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa.canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
    chafa.canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa.canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa.canvas_config_set_work_factor(config, kWorkFactor);
    chafa.canvas_config_set_symbol_map(config, symbols_.get());
    canvas_.reset(chafa.canvas_new(config));
    chafa.canvas_config_unref(config);
    cols_ = cols;
    rows_ = rows;
    method_ = method;
    return canvas_.get();
  }

 private:
  std::unique_ptr<ChafaSymbolMap, SymbolsDeleter> symbols_;
  std::unique_ptr<ChafaCanvas, CanvasDeleter> canvas_;
  int cols_ = 0, rows_ = 0;
  CellMethod method_ = CellMethod::Blocks;
};

// The samples (bit 8 * row + column) that a block element or a sextant shows in the
// foreground; none for other symbols (lines, wedges), whose colours libchafa gives.
std::optional<uint64_t> BlockMask(char32_t cp) {
  const auto rows = [](int from, int to) {  // rows [from, to)
    uint64_t m = 0;
    for (int y = from; y < to; ++y) m |= uint64_t{0xFF} << (8 * y);
    return m;
  };
  const auto cols = [](int from, int to) {
    uint64_t m = 0;
    for (int x = from; x < to; ++x) m |= uint64_t{0x0101010101010101} << x;
    return m;
  };
  if (cp == ' ') return 0;
  if (cp == 0x2580) return rows(0, 4);
  if (cp >= 0x2581 && cp <= 0x2588) return rows(8 - static_cast<int>(cp - 0x2580), 8);  // lower eighths
  if (cp >= 0x2589 && cp <= 0x258F) return cols(0, 8 - static_cast<int>(cp - 0x2588));  // left eighths
  if (cp == 0x2590) return cols(4, 8);
  if (cp == 0x2594) return rows(0, 1);
  if (cp == 0x2595) return cols(7, 8);
  if (cp >= 0x2596 && cp <= 0x259F) {
    // Quadrants: 1 upper left, 2 upper right, 4 lower left, 8 lower right.
    constexpr int kQuadrants[10] = {4, 8, 1, 13, 9, 7, 11, 2, 6, 14};
    const int q = kQuadrants[cp - 0x2596];
    uint64_t m = 0;
    for (int k = 0; k < 4; ++k) {
      if (q >> k & 1) m |= rows(k / 2 * 4, k / 2 * 4 + 4) & cols(k % 2 * 4, k % 2 * 4 + 4);
    }
    return m;
  }
  if (cp >= 0x1FB00 && cp <= 0x1FB3B) {
    // Sextants: the patterns 1 to 62 of six parts (bit 0 upper left, 1 upper right, 2
    // middle left, ... 5 lower right), without the two halves (21, 42) U+258C and U+2590 are.
    int v = static_cast<int>(cp - 0x1FB00) + 1;
    if (v >= 21) ++v;
    if (v >= 42) ++v;
    constexpr int kRowStart[4] = {0, 3, 5, 8};  // the parts' rows of the cell's eight
    uint64_t m = 0;
    for (int k = 0; k < 6; ++k) {
      if (v >> k & 1) m |= rows(kRowStart[k / 2], kRowStart[k / 2 + 1]) & cols(k % 2 * 4, k % 2 * 4 + 4);
    }
    return m;
  }
  return std::nullopt;
}

// The mean, in linear light, of the samples of cell (col, row) that `mask` selects (or of
// those it leaves, `inside` false); `fallback` when there are none.
uint32_t MeanColour(const std::vector<uint32_t>& samples, int w, int col, int row, uint64_t mask, bool inside,
                    uint32_t fallback) {
  float sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = 0; y < kCellSamples; ++y) {
    const uint32_t* line = samples.data() + static_cast<size_t>(row * kCellSamples + y) * w + col * kCellSamples;
    for (int x = 0; x < kCellSamples; ++x) {
      if (((mask >> (y * kCellSamples + x)) & 1) != inside) continue;
      for (int k = 0; k < 3; ++k) sum[k] += ToLinear(static_cast<uint8_t>(line[x] >> (16 - 8 * k)));
      ++n;
    }
  }
  if (n == 0) return fallback;
  uint32_t c = 0;
  for (int k = 0; k < 3; ++k) c = c << 8 | ToSrgb(sum[k] / static_cast<float>(n));
  return c;
}

// Without libchafa: every cell the upper half block, in the means of its upper and lower
// samples (the half-block method's own cells, but for its solid and empty ones).
void ComposeHalfBlocks(const std::vector<uint32_t>& samples, int w, TermGrid& out) {
  constexpr char32_t kUpperHalf = 0x2580;
  const uint64_t upper = *BlockMask(kUpperHalf);
  for (int r = 0; r < out.rows; ++r) {
    for (int col = 0; col < out.cols; ++col) {
      TermCell& t = out.cells[static_cast<size_t>(r) * out.cols + col];
      t.glyph = TermCell::kSymbol | kUpperHalf;
      t.fg = MeanColour(samples, w, col, r, upper, true, 0);
      t.bg = MeanColour(samples, w, col, r, upper, false, 0);
    }
  }
}

std::atomic<bool> drawn_without_chafa{false};

}  // namespace

void ComposeGraphicsCells(const VideoSnapshot& frame, CellMethod method, TermGrid& out) {
  if (frame.width <= 0 || frame.height <= 0 || out.cols <= 0 || out.rows <= 0) return;
  const int w = out.cols * kCellSamples, h = out.rows * kCellSamples;
  std::vector<uint32_t> samples;
  ScaleFrame(frame, w, h, samples);
  if (!LoadChafa()) {
    drawn_without_chafa = true;
    ComposeHalfBlocks(samples, w, out);
    return;
  }
  thread_local Canvas canvas;
  ChafaCanvas* c = canvas.For(out.cols, out.rows, method);
  std::vector<uint32_t> opaque(samples.size());  // 0xAARRGGBB: in memory B, G, R, A
  for (size_t i = 0; i < samples.size(); ++i) opaque[i] = samples[i] | 0xFF000000u;
  chafa.canvas_draw_all_pixels(c, CHAFA_PIXEL_BGRA8_UNASSOCIATED, reinterpret_cast<const guint8*>(opaque.data()), w, h,
                               w * 4);
  // libchafa picks the symbol; a block's two colours are then the means of the samples it
  // covers and leaves, in linear light.
  for (int r = 0; r < out.rows; ++r) {
    for (int col = 0; col < out.cols; ++col) {
      TermCell& t = out.cells[static_cast<size_t>(r) * out.cols + col];
      const gunichar cp = chafa.canvas_get_char_at(c, col, r);
      gint fg = 0, bg = 0;
      chafa.canvas_get_colors_at(c, col, r, &fg, &bg);
      t.glyph = TermCell::kSymbol | cp;
      t.fg = static_cast<uint32_t>(fg) & 0xFFFFFF;
      t.bg = static_cast<uint32_t>(bg) & 0xFFFFFF;
      if (const auto mask = BlockMask(cp)) {
        t.fg = MeanColour(samples, w, col, r, *mask, true, t.fg);
        t.bg = MeanColour(samples, w, col, r, *mask, false, t.bg);
      }
    }
  }
}

std::string CellsWithoutChafa() {
  std::string why;
  if (drawn_without_chafa) LoadChafa(&why);
  return why;
}

}  // namespace qdv
