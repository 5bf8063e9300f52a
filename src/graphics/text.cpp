// Text output in the bitmap font 0 and the stroked fonts 1 to 4, horizontal or vertical,
// justified on the screen's axes.
//
// Conventions:
// - A text has a box: TextWidth long along the reading direction and TextHeight across it.
//   Horizontal text's box is TextWidth wide and TextHeight high. Vertical text reads from
//   bottom to top (each glyph turned a quarter turn counter-clockwise, its top to the left);
//   its box is TextHeight wide and TextWidth high.
// - Justification places the box on the screen's axes whatever the direction: left puts its
//   first column on x, right its last column, centre its column x - width / 2; top puts its
//   first row on y, bottom its last row, centre its row y - height / 2.
// - Font 0: a glyph is the 8 x 8 cell of the character generator; at size s every glyph
//   pixel is an s x s block, so the box is 8s per character long and 8s across. Size 0
//   draws as size 1.
// - Stroked fonts: size s (1 to 10) scales the design size by s / 4, so size 4 is the design
//   size; size 0 scales the design size by SetUserCharSize's ratios, the x ratio along the
//   text and the y ratio across it (at most 256 pixels per font unit). With k pixels per
//   font unit, a glyph point (x, y) lies round(x * kx) along from the glyph's start and
//   round(y * ky) below the box's top edge (halves away from zero), but never beyond the
//   glyph's last pixel along the text; a glyph's advance is round(advance * kx) and the box
//   is round(cap * ky) + 1 across, so capitals fill it from its first row to its last (the
//   baseline). Descenders and a few tall signs (brackets, the bar) reach beyond the box.
//   Strokes are solid lines one pixel wide.
// - Text is drawn in the current colour, always copied (neither the line style nor the
//   write mode applies), clipped at the viewport when clipping is on. Only the first 255
//   characters of a text count.
// - DrawText moves the current position by the text's width when the text is horizontal
//   and left-justified (in 16-bit arithmetic).
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "graphics/fonts.h"
#include "graphics/graphics.h"
#include "graphics/line_trace.h"
#include "graphics/raster.h"
#include "machine/machine.h"
#include "machine/rom_fonts.h"

namespace qdv {
namespace {

constexpr size_t kMaxTextLength = 255;
constexpr uint16_t kMaxCharSize = 10;
constexpr uint16_t kDesignSize = 4;
// Larger user scales are drawn at this one: glyphs thousands of pixels high, and every
// coordinate stays far inside what the line stepping can multiply.
constexpr int64_t kMaxPixelsPerUnit = 256;
// A glyph whose strokes step more pixels than this is drawn stroke by stroke, not kept as
// its pixels (at most 4 kB a glyph).
constexpr uint64_t kMaxTracedSteps = 1024;

// v * num / den rounded to the nearest integer, halves away from zero (den > 0).
int64_t ScaleRound(int64_t v, int64_t num, int64_t den) {
  const int64_t n = v * num;
  return n >= 0 ? (2 * n + den) / (2 * den) : -((-2 * n + den) / (2 * den));
}

// How the current text style measures and draws: the bitmap font scaled by whole pixels,
// or a stroked font with its pixels per unit along (x) and across (y) the text.
struct TextLayout {
  const StrokedFont* font = nullptr;  // nullptr: the bitmap font
  FontScale* scale = nullptr;         // the stroked font's coordinates at this layout's scale
  int64_t block = 1;                  // bitmap font: pixels per glyph pixel
  int64_t x_num = 1, x_den = 1, y_num = 1, y_den = 1;

  int64_t Advance(uint8_t code) const {
    if (!font) return 8 * block;
    return scale->advance[font->Glyph(code).advance];
  }
  int64_t Across() const { return font ? scale->across[font->desc().cap + 128] + 1 : 8 * block; }  // cap <= 100
  int64_t Along(std::string_view text) const {
    int64_t sum = 0;
    for (char c : text) sum += Advance(static_cast<uint8_t>(c));
    return sum;
  }
};

TextLayout LayoutOf(const GraphState& st, const FontSet& fonts) {
  TextLayout layout;
  const TextStyleInfo& ts = st.text;
  layout.font = ts.font == DefaultFont ? nullptr : fonts.Get(ts.font);
  const int64_t size = std::min<uint16_t>(ts.charsize, kMaxCharSize);
  if (!layout.font) {
    layout.block = size == 0 ? 1 : size;
    return layout;
  }
  const FontDesc& d = layout.font->desc();
  if (size == 0) {
    layout.x_num = int64_t{d.scale_num} * st.user_mult_x;
    layout.x_den = int64_t{d.scale_den} * std::max<uint16_t>(st.user_div_x, 1);
    layout.y_num = int64_t{d.scale_num} * st.user_mult_y;
    layout.y_den = int64_t{d.scale_den} * std::max<uint16_t>(st.user_div_y, 1);
  } else {
    layout.x_num = layout.y_num = int64_t{d.scale_num} * size;
    layout.x_den = layout.y_den = int64_t{d.scale_den} * kDesignSize;
  }
  layout.x_num = std::min(layout.x_num, kMaxPixelsPerUnit * layout.x_den);
  layout.y_num = std::min(layout.y_num, kMaxPixelsPerUnit * layout.y_den);
  // Each coordinate is rounded once per scale, not once per point drawn.
  FontScale& scale = layout.font->LastScale();
  if (scale.x_num != layout.x_num || scale.x_den != layout.x_den || scale.y_num != layout.y_num ||
      scale.y_den != layout.y_den) {
    scale.x_num = layout.x_num, scale.x_den = layout.x_den, scale.y_num = layout.y_num, scale.y_den = layout.y_den;
    for (int v = 0; v < 256; ++v) {
      scale.along[v] = static_cast<int32_t>(ScaleRound(v - 128, layout.x_num, layout.x_den));
      scale.across[v] = static_cast<int32_t>(ScaleRound(v - 128, layout.y_num, layout.y_den));
      scale.advance[v] = static_cast<int32_t>(ScaleRound(v, layout.x_num, layout.x_den));
    }
    for (FontScale::Glyph& glyph : scale.glyphs) glyph.ready = false;
    for (FontScale::Pixels& set : scale.pixels) set.stride = 0;
  }
  layout.scale = &scale;
  return layout;
}

std::string_view Clip255(std::string_view text) { return text.substr(0, std::min(text.size(), kMaxTextLength)); }

uint16_t Saturate16(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535)); }

// First pixel of a box `extent` long whose anchor is `at`: justification 0 puts the first
// pixel on it, 1 the middle, 2 the last.
int64_t BoxStart(int64_t at, int64_t extent, int justify) {
  if (justify == 1) return at - extent / 2;
  if (justify == 2) return at - extent + 1;
  return at;
}

// Calls dot(x, y) for each stroke of one point of `glyph` and line(x1, y1, x2, y2) for each
// segment, in screen pixels from the glyph's origin (x0, y0), the glyph turned if `vertical`.
template <class Dot, class Line>
void WalkStrokes(const FontScale::Glyph& glyph, bool vertical, int64_t x0, int64_t y0, Dot&& dot, Line&& line) {
  const std::array<int32_t, 2>* p = glyph.points.data();
  auto point = [&](const std::array<int32_t, 2>& q, int64_t& x, int64_t& y) {
    x = vertical ? x0 + q[1] : x0 + q[0];
    y = vertical ? y0 - q[0] : y0 + q[1];
  };
  for (const uint32_t count : glyph.counts) {
    const std::array<int32_t, 2>* const end = p + count;
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    point(*p, x1, y1);
    if (count == 1) dot(x1, y1);
    for (++p; p != end; ++p, x1 = x2, y1 = y2) {
      point(*p, x2, y2);
      line(x1, y1, x2, y2);
    }
  }
}

// The pixels the strokes of `glyph` step, shared ends once a segment.
uint64_t StepsOf(const FontScale::Glyph& glyph) {
  uint64_t steps = 0;
  WalkStrokes(
      glyph, false, 0, 0, [&](int64_t, int64_t) { ++steps; },
      [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        steps += static_cast<uint64_t>(std::max(std::llabs(x2 - x1), std::llabs(y2 - y1))) + 1;
      });
  return steps;
}

// Writes the offsets of the pixels of `glyph` from its origin in a framebuffer `stride`
// pixels wide from `out` on, a segment's first pixel not again where the one before ended;
// returns the end. Not inlined, so that its loops keep their counters in registers.
[[gnu::noinline]] int32_t* TraceOffsets(const FontScale::Glyph& glyph, bool vertical, int64_t stride, int32_t* out) {
  int32_t* const begin = out;
  auto again = [&](int64_t offset) { return out != begin && out[-1] == offset; };
  WalkStrokes(
      glyph, vertical, 0, 0,
      [&](int64_t x, int64_t y) {
        if (!again(y * stride + x)) *out++ = static_cast<int32_t>(y * stride + x);
      },
      [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        if (again(y1 * stride + x1)) --out;  // written again, the same
        raster::LineOffsets(x1, y1, x2, y2, stride, [&](int64_t offset) { *out++ = static_cast<int32_t>(offset); });
      });
  return out;
}

// `color` at origin + each offset. Not inlined: its arguments stay in registers (inlined, the
// colour was reloaded at every store, since a store could have changed it).
[[gnu::noinline]] void Scatter(uint8_t* origin, const int32_t* offset, const int32_t* end, uint8_t color) {
  for (; offset != end; ++offset) origin[*offset] = color;
}

// Draws `text` in its box on the screen. Coordinates `along` and `across` run along the
// reading direction from the text's start and across it from the glyphs' top.
class TextPainter {
 public:
  TextPainter(raster::Target& t, const TextLayout& layout, bool vertical, int64_t left, int64_t top, int64_t box_height,
              uint8_t color)
      : t_(t), layout_(layout), vertical_(vertical), left_(left), top_(top), box_height_(box_height), color_(color) {}

  void Draw(std::string_view text) {
    const raster::Rect& clip = t_.clip;
    if (!layout_.font && layout_.block == 1 && !vertical_ && left_ >= clip.x1 && top_ >= clip.y1 &&
        left_ + 8 * static_cast<int64_t>(text.size()) - 1 <= clip.x2 && top_ + 7 <= clip.y2) {
      // The whole box inside the clip rectangle: glyph after glyph, unclipped.
      uint8_t* p = t_.Row(top_) + left_;
      uint64_t written = 0;
      for (char c : text) written += BlendGlyph(p, static_cast<uint8_t>(c)), p += 8;
      t_.written += written;
      return;
    }
    int64_t pen = 0;
    for (char c : text) {
      const uint8_t code = static_cast<uint8_t>(c);
      if (layout_.font) StrokedGlyph(code, pen);
      else BitmapGlyph(code, pen);
      pen += layout_.Advance(code);
    }
  }

 private:
  int64_t ScreenX(int64_t along, int64_t across) const { return vertical_ ? left_ + across : left_ + along; }
  int64_t ScreenY(int64_t along, int64_t across) const {
    return vertical_ ? top_ + box_height_ - 1 - along : top_ + across;
  }

  // Glyph `code` of the bitmap font at size 1 from p on, inside the clip rectangle: each row's
  // eight pixels blended through its mask at once. Returns the pixels written.
  uint64_t BlendGlyph(uint8_t* p, uint8_t code) const {
    const uint8_t* glyph = kRomFont8x8[code];
    const uint64_t ink = raster::Splat(color_);
    const int64_t width = t_.width;
    for (int row = 0; row < 8; ++row, p += width) {
      const uint64_t mask = kRowMasks[glyph[row]];
      uint64_t word;
      std::memcpy(&word, p, 8);
      word = (word & ~mask) | (ink & mask);
      std::memcpy(p, &word, 8);
    }
    uint64_t bits;
    std::memcpy(&bits, glyph, 8);
    return static_cast<uint64_t>(std::popcount(bits));
  }

  void BitmapGlyph(uint8_t code, int64_t pen) {
    const int64_t s = layout_.block;
    const raster::Rect& clip = t_.clip;
    if (s == 1 && !vertical_ && left_ + pen >= clip.x1 && left_ + pen + 7 <= clip.x2 && top_ >= clip.y1 &&
        top_ + 7 <= clip.y2) {
      t_.written += BlendGlyph(t_.Row(top_) + left_ + pen, code);
      return;
    }
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = kRomFont8x8[code][row];
      if (bits == 0) continue;
      for (int col = 0; col < 8; ++col) {
        if (!((bits >> (7 - col)) & 1)) continue;
        if (s == 1) {
          t_.Plot(ScreenX(pen + col, row), ScreenY(pen + col, row), color_);
          continue;
        }
        // One s x s block: along pen + col * s ..., across row * s ...
        const int64_t xa = ScreenX(pen + col * s, row * s), ya = ScreenY(pen + col * s, row * s);
        const int64_t xb = ScreenX(pen + col * s + s - 1, row * s + s - 1);
        const int64_t yb = ScreenY(pen + col * s + s - 1, row * s + s - 1);
        for (int64_t y = std::min(ya, yb); y <= std::max(ya, yb); ++y) t_.SolidSpan(y, xa, xb, color_);
      }
    }
  }

  // Glyph `code`'s strokes at the layout's scale (made once per scale).
  const FontScale::Glyph& Scaled(uint8_t code) const {
    FontScale::Glyph& glyph = layout_.scale->glyphs[code];
    if (glyph.ready) return glyph;
    // At the smallest scales a point near the glyph's right edge would round onto the next
    // glyph's first pixel; it is kept on the glyph's last.
    const int64_t last = std::max<int64_t>(layout_.Advance(code) - 1, 0);
    glyph.points.clear();
    glyph.counts.clear();
    for (const std::vector<FontPoint>& stroke : layout_.font->Glyph(code).strokes) {
      glyph.counts.push_back(static_cast<uint32_t>(stroke.size()));
      for (const FontPoint& q : stroke)
        glyph.points.push_back({static_cast<int32_t>(std::min<int64_t>(layout_.scale->along[q.x + 128], last)),
                                layout_.scale->across[q.y + 128]});
    }
    const StrokedFont::Box& box = layout_.font->BoxOf(code);  // the scale's tables only grow
    glyph.along1 = static_cast<int32_t>(std::min<int64_t>(layout_.scale->along[box.x1 + 128], last));
    glyph.along2 = static_cast<int32_t>(std::min<int64_t>(layout_.scale->along[box.x2 + 128], last));
    glyph.across1 = layout_.scale->across[box.y1 + 128];
    glyph.across2 = layout_.scale->across[box.y2 + 128];
    glyph.ready = true;
    return glyph;
  }

  // Glyph `code`'s pixels in this text's direction (see FontScale::Traced), traced by the
  // line rule at its second drawing; nullptr at its first and for a glyph of more than
  // kMaxTracedSteps.
  const FontScale::Traced* TracedPixels(uint8_t code, const FontScale::Glyph& glyph) const {
    FontScale::Pixels& set = layout_.scale->pixels[vertical_ ? 1 : 0];
    if (set.stride != t_.width) {
      set.stride = t_.width;
      set.offsets.clear();
      for (FontScale::Traced& traced : set.glyphs) traced.state = FontScale::Traced::kUntraced;
    }
    FontScale::Traced& traced = set.glyphs[code];
    if (traced.state == FontScale::Traced::kUntraced) {
      traced.state = FontScale::Traced::kDrawnOnce;
      return nullptr;
    }
    if (traced.state == FontScale::Traced::kDrawnOnce) {
      const uint64_t steps = StepsOf(glyph);
      if (steps > kMaxTracedSteps) {
        traced.state = FontScale::Traced::kTooLarge;
        return nullptr;
      }
      std::vector<int32_t>& offsets = set.offsets;
      const size_t first = offsets.size();
      offsets.resize(first + steps);
      const size_t count = static_cast<size_t>(TraceOffsets(glyph, vertical_, set.stride, offsets.data() + first) -
                                               (offsets.data() + first));
      offsets.resize(first + count);
      traced = {FontScale::Traced::kTraced, static_cast<uint32_t>(first), static_cast<uint32_t>(count),
                static_cast<uint32_t>(steps)};
    }
    return traced.state == FontScale::Traced::kTraced ? &traced : nullptr;
  }

  void StrokedGlyph(uint8_t code, int64_t pen) {
    const FontScale::Glyph& glyph = Scaled(code);
    if (glyph.points.empty()) return;
    // In locals: the stores to the pixels could otherwise change any of them.
    const raster::Rect clip = t_.clip;
    uint8_t* const pixels = t_.pixels;
    const int64_t width = t_.width;
    const uint8_t color = color_;
    // The glyph's origin: its pixel (along, across) is at x0 + along, y0 + across, or turned.
    const int64_t x0 = vertical_ ? left_ : left_ + pen, y0 = vertical_ ? top_ + box_height_ - 1 - pen : top_;
    const int64_t along1 = glyph.along1, along2 = glyph.along2, across1 = glyph.across1, across2 = glyph.across2;
    const bool inside = vertical_
                            ? clip.Contains(x0 + across1, y0 - along1) && clip.Contains(x0 + across2, y0 - along2)
                            : clip.Contains(x0 + along1, y0 + across1) && clip.Contains(x0 + along2, y0 + across2);
    if (inside) {
      if (const FontScale::Traced* traced = TracedPixels(code, glyph)) {
        const int32_t* offset = layout_.scale->pixels[vertical_ ? 1 : 0].offsets.data() + traced->first;
        Scatter(pixels + y0 * width + x0, offset, offset + traced->count, color);
        t_.written += traced->steps;
        return;
      }
    }
    uint64_t written = 0;
    auto plot = [&](int64_t x, int64_t y) {
      if (clip.Contains(x, y)) pixels[y * width + x] = color, ++written;
    };
    WalkStrokes(glyph, vertical_, x0, y0, plot, [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
      if (clip.Contains(x1, y1) && clip.Contains(x2, y2)) {
        written += raster::InsideLine<false>(pixels, width, x1, y1, x2, y2, color);
      } else {
        raster::TraceThinLine(x1, y1, x2, y2, 0xFFFF, clip, plot);
      }
    });
    t_.written += written;
  }

  raster::Target& t_;
  const TextLayout& layout_;
  bool vertical_;
  int64_t left_, top_, box_height_;
  uint8_t color_;
};

}  // namespace

void Graphics::SetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  if (direction > VertDir) {
    SetError(grError);
    return;
  }
  TextStyleInfo& ts = st_.text;
  ts.direction = direction;
  ts.font = font;
  ts.charsize = std::min(size, kMaxCharSize);
  if (font == DefaultFont) return;
  int16_t result = grInvalidFontNum;
  if (font <= kLastFont) {
    st_.font_file_name = FontSet::FileName(font);
    result = fonts_->Load(font, st_.driver_dir, machine_.drive().CurrentDirectory());
  }
  if (result != grOk) {
    SetError(result);
    ts.font = DefaultFont;
    ts.charsize = 1;
  }
}

void Graphics::SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y) {
  if (div_x == 0 || div_y == 0) {
    SetError(grError);
    return;
  }
  st_.user_mult_x = mult_x;
  st_.user_div_x = div_x;
  st_.user_mult_y = mult_y;
  st_.user_div_y = div_y;
}

void Graphics::SetTextJustify(uint16_t horiz, uint16_t vert) {
  if (horiz > RightText || vert > TopText) {
    SetError(grError);
    return;
  }
  st_.text.horiz = horiz;
  st_.text.vert = vert;
}

void Graphics::GetTextStyle(TextStyleInfo& info) const { info = st_.text; }

int64_t Graphics::PaintText(int16_t x, int16_t y, std::string_view text) {
  const TextLayout layout = LayoutOf(st_, *fonts_);
  const bool vertical = st_.text.direction == VertDir;
  const int64_t along = layout.Along(text), across = layout.Across();
  const int64_t box_w = vertical ? across : along, box_h = vertical ? along : across;
  if (box_w <= 0 || box_h <= 0) return along;
  raster::Target t(*this);
  // Vertical justification codes run 0 bottom .. 2 top; BoxStart wants 0 for the first row.
  const int64_t left = t.ox + BoxStart(x, box_w, st_.text.horiz);
  const int64_t top = t.oy + BoxStart(y, box_h, 2 - st_.text.vert);
  TextPainter painter(t, layout, vertical, left, top, box_h, st_.color);
  painter.Draw(text);
  return along;
}

void Graphics::DrawTextAt(int16_t x, int16_t y, std::string_view text) {
  if (!CanDraw()) return;
  PaintText(x, y, Clip255(text));
}

void Graphics::DrawText(std::string_view text) {
  if (!CanDraw()) return;
  const int64_t along = PaintText(st_.cp_x, st_.cp_y, Clip255(text));
  if (st_.text.direction == HorizDir && st_.text.horiz == LeftText) {
    st_.cp_x = static_cast<int16_t>(static_cast<uint16_t>((int64_t{st_.cp_x} + along) & 0xFFFF));
  }
}

uint16_t Graphics::TextWidth(std::string_view text) { return Saturate16(LayoutOf(st_, *fonts_).Along(Clip255(text))); }

uint16_t Graphics::TextHeight(std::string_view text) { return Saturate16(LayoutOf(st_, *fonts_).Across()); }

}  // namespace qdv
