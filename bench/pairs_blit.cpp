// Pairs of images and text: PutImage beside a row loop and memcpy, the bitmap font beside a
// mask-table glyph loop, stroked pages beside Bresenham's line over the same strokes.
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "figures.h"
#include "graphics/fonts.h"
#include "machine/rom_fonts.h"
#include "pairs.h"

namespace qdv::bench {
namespace {

std::vector<uint8_t> Noise() {
  std::vector<uint8_t> px(kScreenBytes);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 13 + (i >> 7));
  return px;
}

// The image screen's 43 x 24 image, put with exclusive-or along a row of the screen.
const RegisterPair kXorPutImage("XorPutImage43x24", [] {
  auto s = std::make_shared<Screen>();
  auto b = std::make_shared<ref::Bitmap>(kWidth, kHeight);
  const std::vector<uint8_t> noise = Noise();
  std::memcpy(s->Pixels(), noise.data(), noise.size());
  auto image = std::make_shared<std::vector<uint8_t>>(s->g.ImageSize(79, 36, 121, 59));
  s->g.GetImage(79, 36, 121, 59, image->data());
  auto lib_x = std::make_shared<int16_t>(0), ref_x = std::make_shared<int16_t>(0);
  return ScreenPair(
      s, b,
      [s, image, lib_x] {
        s->g.PutImage(*lib_x, 100, image->data(), XorPut);
        *lib_x = int16_t((*lib_x + 7) % 270);
      },
      [b, image, ref_x] {
        ref::XorImage(*b, *ref_x, 100, image->data() + 4, 43, 24);
        *ref_x = int16_t((*ref_x + 7) % 270);
      },
      1, noise);
});

const RegisterPair kPutImageScreen("PutImageFullScreen", [] {
  auto s = std::make_shared<Screen>();
  auto b = std::make_shared<ref::Bitmap>(kWidth, kHeight);
  const std::vector<uint8_t> noise = Noise();
  std::memcpy(s->Pixels(), noise.data(), noise.size());
  auto image = std::make_shared<std::vector<uint8_t>>(s->g.ImageSize(0, 0, kWidth - 1, kHeight - 1));
  s->g.GetImage(0, 0, kWidth - 1, kHeight - 1, image->data());
  return ScreenPair(
      s, b, [s, image] { s->g.PutImage(0, 0, image->data(), CopyPut); },
      [b, image] { std::memcpy(b->px.data(), image->data() + 4, kScreenBytes); }, 1);
});

// ---- Text -----------------------------------------------------------------------------

// Codes 0 to 254 in rows of 39 from (2, 3), 11 pixels apart, as the character set page
// shows them.
const RegisterPair kBitmapFontPage("BitmapFontPage", [] {
  auto s = std::make_shared<Screen>();
  auto b = std::make_shared<ref::Bitmap>(kWidth, kHeight);
  std::vector<std::string> rows;
  for (int c = 0; c < 255; ++c) {
    if (c % 39 == 0) rows.emplace_back();
    rows.back().push_back(static_cast<char>(c));
  }
  const auto color = static_cast<uint8_t>(s->g.GetColor());
  return ScreenPair(
      s, b,
      [s, rows] {
        for (size_t r = 0; r < rows.size(); ++r) s->g.DrawTextAt(2, static_cast<int16_t>(3 + 11 * r), rows[r]);
      },
      [b, rows, color] {
        for (size_t r = 0; r < rows.size(); ++r)
          for (size_t i = 0; i < rows[r].size(); ++i)
            ref::MaskedGlyph(*b, static_cast<int>(2 + 8 * i), static_cast<int>(3 + 11 * r),
                             kRomFont8x8[static_cast<uint8_t>(rows[r][i])], color);
      },
      255);
});

// v * num / den rounded to the nearest integer, halves away from zero (den > 0).
int64_t ScaleRound(int64_t v, int64_t num, int64_t den) {
  const int64_t n = v * num;
  return n >= 0 ? (2 * n + den) / (2 * den) : -((-2 * n + den) / (2 * den));
}

// The strokes of a page of codes 33 to 126 in `font` at `size`, from (2, 3) and wrapped as
// the character set page wraps them, as screen polylines (a polyline of one point is a dot).
std::vector<std::vector<Corner>> PageStrokes(Graphics& g, uint16_t font, uint16_t size) {
  std::ifstream file(std::string(QDV_BIN_DIR) + "/" + FontSet::FileName(font), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  Parsed<std::unique_ptr<StrokedFont>> parsed = FontSet::FromBytes(bytes.str(), FontSet::FontName(font));
  if (!parsed.ok()) std::abort();
  const StrokedFont& f = *parsed.value;
  const int64_t num = int64_t{f.desc().scale_num} * size, den = int64_t{f.desc().scale_den} * 4;
  std::vector<std::vector<Corner>> out;
  g.MoveTo(2, 3);
  for (int c = 33; c <= 126; ++c) {
    const FontGlyph& glyph = f.Glyph(static_cast<uint8_t>(c));
    const int64_t last = std::max<int64_t>(ScaleRound(glyph.advance, num, den) - 1, 0);
    for (const auto& stroke : glyph.strokes) {
      out.emplace_back();
      for (const FontPoint& p : stroke)
        out.back().push_back({static_cast<int16_t>(g.GetX() + std::min(ScaleRound(p.x, num, den), last)),
                              static_cast<int16_t>(g.GetY() + ScaleRound(p.y, num, den))});
    }
    g.DrawText(std::string(1, static_cast<char>(c)));
    if (317 < g.GetX() + g.TextWidth("M")) g.MoveTo(2, static_cast<int16_t>(g.GetY() + g.TextHeight("M") + 3));
  }
  return out;
}

Pair StrokedPagePair(uint16_t font) {
  auto s = std::make_shared<Screen>();
  auto b = std::make_shared<ref::Bitmap>(kWidth, kHeight);
  s->g.SetTextStyle(font, HorizDir, 3);
  const std::vector<std::vector<Corner>> strokes = PageStrokes(s->g, font, 3);
  const auto color = static_cast<uint8_t>(s->g.GetColor());
  const int width = s->g.TextWidth("M"), step = s->g.TextHeight("M") + 3;
  return ScreenPair(
      s, b,
      [s, width, step] {
        s->g.MoveTo(2, 3);
        for (int c = 33; c <= 126; ++c) {
          s->g.DrawText(std::string(1, static_cast<char>(c)));
          if (317 < s->g.GetX() + width) s->g.MoveTo(2, static_cast<int16_t>(s->g.GetY() + step));
        }
      },
      [b, strokes, color] {
        for (const auto& line : strokes) {
          if (line.size() == 1) b->px[static_cast<size_t>(line[0].y) * kWidth + line[0].x] = color;
          for (size_t i = 1; i < line.size(); ++i)
            ref::Bresenham(*b, line[i - 1].x, line[i - 1].y, line[i].x, line[i].y, color);
        }
      },
      94);
}

const RegisterPair kTriplexPage("TriplexPage", [] { return StrokedPagePair(TriplexFont); });
const RegisterPair kGothicPage("GothicPage", [] { return StrokedPagePair(GothicFont); });

}  // namespace
}  // namespace qdv::bench
