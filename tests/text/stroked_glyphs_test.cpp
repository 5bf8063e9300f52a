// Stroked glyphs drawn wholly inside the clip rectangle (kept as their pixels per scale and
// direction) against a model: the glyph's strokes drawn by Line between the points the
// layout's rule places.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/fonts.h"
#include "support/paths.h"
#include "text_canvas.h"

namespace qdv::test {
namespace {

using StrokedGlyphsTest = TextCanvas;

// v * num / den rounded to the nearest integer, halves away from zero (den > 0).
int64_t Round(int64_t v, int64_t num, int64_t den) {
  const int64_t n = v * num;
  return n >= 0 ? (2 * n + den) / (2 * den) : -((-2 * n + den) / (2 * den));
}

std::unique_ptr<StrokedFont> ReadFont(uint16_t font) {
  std::ifstream file(std::string(QDV_BIN_DIR) + "/" + FontSet::FileName(font), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  Parsed<std::unique_ptr<StrokedFont>> parsed = FontSet::FromBytes(bytes.str(), FontSet::FontName(font));
  return parsed.ok() ? std::move(parsed.value) : nullptr;
}

TEST_F(StrokedGlyphsTest, GlyphsInsideTheClipAreTheLinesOfTheirStrokes) {
  // Sizes 1 to 10 and a user size (x num / den along the text, y across it); at the largest
  // some glyphs step more pixels than a font keeps as pixels.
  struct Scale {
    uint16_t size, x_num, x_den, y_num, y_den;
  };
  const Scale scales[] = {{1, 1, 1, 1, 1},  {3, 1, 1, 1, 1}, {4, 1, 1, 1, 1},
                          {10, 1, 1, 1, 1}, {0, 5, 2, 3, 2}, {0, 8, 1, 5, 1}};
  g.SetTextJustify(LeftText, TopText);
  g.SetColor(9);
  const int64_t x = 10, y = 30;  // the box's first pixel
  int inside = 0;
  for (uint16_t font = TriplexFont; font <= GothicFont; ++font) {
    const std::unique_ptr<StrokedFont> f = ReadFont(font);
    ASSERT_TRUE(f);
    for (const Scale& s : scales) {
      const int64_t base_num = f->desc().scale_num, base_den = f->desc().scale_den;
      const int64_t x_num = base_num * (s.size ? s.size : s.x_num), x_den = base_den * (s.size ? 4 : s.x_den);
      const int64_t y_num = base_num * (s.size ? s.size : s.y_num), y_den = base_den * (s.size ? 4 : s.y_den);
      g.SetUserCharSize(s.x_num, s.x_den, s.y_num, s.y_den);
      for (uint16_t dir : {HorizDir, VertDir}) {
        g.SetTextStyle(font, dir, s.size);
        for (int code = 0; code < 256; ++code) {
          SCOPED_TRACE(testing::Message()
                       << "font " << font << " size " << s.size << " dir " << dir << " code " << code);
          const FontGlyph& glyph = f->Glyph(static_cast<uint8_t>(code));
          const int64_t advance = Round(glyph.advance, x_num, x_den), last = std::max<int64_t>(advance - 1, 0);
          // The model: each point's pixel, the segments between them by Line.
          std::vector<std::vector<std::pair<int64_t, int64_t>>> strokes;
          bool on_screen = true;
          for (const std::vector<FontPoint>& stroke : glyph.strokes) {
            strokes.emplace_back();
            for (const FontPoint& p : stroke) {
              const int64_t along = std::min(Round(p.x, x_num, x_den), last), across = Round(p.y, y_num, y_den);
              const int64_t px = dir == HorizDir ? x + along : x + across;
              const int64_t py = dir == HorizDir ? y + across : y + advance - 1 - along;
              on_screen = on_screen && px >= 0 && px < W() && py >= 0 && py < H();
              strokes.back().push_back({px, py});
            }
          }
          if (!on_screen) continue;
          inside += !strokes.empty();
          g.ClearScreen();
          uint64_t steps = 0;
          for (const auto& stroke : strokes) {
            if (stroke.size() == 1)
              g.PutPixel(static_cast<int16_t>(stroke[0].first), static_cast<int16_t>(stroke[0].second), 9), ++steps;
            for (size_t i = 1; i < stroke.size(); ++i) {
              const auto [x1, y1] = stroke[i - 1];
              const auto [x2, y2] = stroke[i];
              g.Line(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                     static_cast<int16_t>(y2));
              steps += static_cast<uint64_t>(std::max(std::llabs(x2 - x1), std::llabs(y2 - y1))) + 1;
            }
          }
          const std::vector<uint8_t> lines(machine.video().Pixels(), machine.video().Pixels() + W() * H());
          // Three times: stroked at the first, traced at the second, from the kept pixels after.
          for (int time = 0; time < 3; ++time) {
            SCOPED_TRACE(time);
            g.ClearScreen();
            const uint64_t before = g.Work().figure_pixels;
            g.DrawTextAt(static_cast<int16_t>(x), static_cast<int16_t>(y), std::string(1, static_cast<char>(code)));
            ASSERT_EQ(g.Work().figure_pixels - before, steps);
            ASSERT_TRUE(std::equal(lines.begin(), lines.end(), machine.video().Pixels()));
          }
        }
      }
    }
  }
  EXPECT_GT(inside, 9000);  // of 4 fonts x 5 scales x 2 directions x 255 glyphs with strokes
}

}  // namespace
}  // namespace qdv::test
