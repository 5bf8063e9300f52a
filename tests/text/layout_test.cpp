// Where text goes: justification on the screen's axes in both directions, TextWidth and
// TextHeight against the drawn pixels, DrawText's move, clipping, bad arguments, and the
// program's texts fitting where its screens put them.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "graphics/formats/font_file.h"
#include "support/paths.h"
#include "text_canvas.h"

namespace qdv::test {
namespace {

using TextLayoutTest = TextCanvas;

struct Style {
  uint16_t font, size;
  const char* text;
};

// Several fonts and sizes, the user size among them (SetUserCharSize 5/6 across, 3/2 down).
// clang-format off
const Style kStyles[] = {
    {DefaultFont, 1, "\xDB\xDB\xDB"}, {DefaultFont, 2, "HM"},  {TriplexFont, 1, "HIM"}, {TriplexFont, 4, "HIM"},
    {SmallFont, 7, "MH"},             {SansSerifFont, 3, "HEM"}, {GothicFont, 10, "MI"}, {TriplexFont, 0, "HIM"},
};
// clang-format on

TEST_F(TextLayoutTest, JustificationPlacesTheBoxOnTheScreensAxesInBothDirections) {
  g.SetUserCharSize(5, 6, 3, 2);
  for (const Style& s : kStyles) {
    for (uint16_t dir : {HorizDir, VertDir}) {
      for (uint16_t h = 0; h <= 2; ++h) {
        for (uint16_t v = 0; v <= 2; ++v) {
          SCOPED_TRACE(testing::Message()
                       << "font " << s.font << " size " << s.size << " dir " << dir << " h " << h << " v " << v);
          g.ClearScreen();
          g.SetTextStyle(s.font, dir, s.size);
          ASSERT_EQ(g.GraphResult(), grOk);
          g.SetTextJustify(h, v);
          g.DrawTextAt(160, 100, s.text);
          const Box want = Expected(160, 100, s.text);
          const Box ink = Ink();
          ASSERT_FALSE(ink.Empty());
          EXPECT_TRUE(ink.Inside(want)) << ink << " outside " << want;
          // Stroked capitals span the box across the text exactly, the bitmap font's block
          // characters both ways; the bitmap letters leave the cell's last row blank.
          if (s.font == DefaultFont && s.text[0] != '\xDB') continue;
          if (dir == HorizDir) {
            EXPECT_EQ(ink.y1, want.y1);
            EXPECT_EQ(ink.y2, want.y2);
          } else {
            EXPECT_EQ(ink.x1, want.x1);
            EXPECT_EQ(ink.x2, want.x2);
          }
          if (s.text[0] == '\xDB') {
            EXPECT_EQ(ink, want);
          }
        }
      }
    }
  }
}

TEST_F(TextLayoutTest, WidthAndHeightMeasureWhatIsDrawn) {
  // The bitmap font: 8 x 8 per character at size 1, grown by whole pixels.
  for (uint16_t size = 1; size <= 10; ++size) {
    g.SetTextStyle(DefaultFont, HorizDir, size);
    EXPECT_EQ(g.TextHeight("M"), 8 * size);
    EXPECT_EQ(g.TextWidth("Abc"), 24 * size);
  }
  // Every stroked font and size: capitals fill the box's height, the pen moves by the
  // width, and widths add up character by character.
  g.SetUserCharSize(5, 6, 3, 2);
  for (uint16_t font = TriplexFont; font <= GothicFont; ++font) {
    for (uint16_t size = 0; size <= 10; ++size) {
      SCOPED_TRACE(testing::Message() << "font " << font << " size " << size);
      g.ClearScreen();
      g.SetTextStyle(font, HorizDir, size);
      ASSERT_EQ(g.GraphResult(), grOk);
      g.SetTextJustify(LeftText, TopText);
      g.MoveTo(4, 20);
      const std::string text = "HEM";
      int sum = 0;
      for (char c : text) sum += g.TextWidth(std::string(1, c));
      EXPECT_EQ(g.TextWidth(text), sum);
      g.DrawText(text);
      EXPECT_EQ(g.GetX(), 4 + sum);
      const Box ink = Ink();
      EXPECT_EQ(ink.y2 - ink.y1 + 1, g.TextHeight(text));
      EXPECT_TRUE(ink.Inside(Box{4, 20, 4 + sum - 1, 20 + g.TextHeight(text) - 1})) << ink;
      EXPECT_GE(ink.x2, 4 + sum * 3 / 4);  // the ink reaches well into the last character
    }
  }
}

TEST_F(TextLayoutTest, VerticalStrokedTextIsTheHorizontalTurnedCounterClockwise) {
  for (uint16_t font : {TriplexFont, GothicFont}) {
    SCOPED_TRACE(font);
    const std::string text = "Fig 7";
    g.SetTextJustify(LeftText, TopText);
    g.SetTextStyle(font, HorizDir, 3);
    g.ClearScreen();
    g.DrawTextAt(20, 20, text);             // descenders and brackets stay on the screen
    std::vector<std::pair<int, int>> flat;  // (along, across) from the box's corner
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x)
        if (At(x, y)) flat.push_back({x - 20, y - 20});
    g.SetTextStyle(font, VertDir, 3);
    g.ClearScreen();
    g.DrawTextAt(20, 20, text);
    // Along runs up from the box's bottom row, across to the right from its left column.
    const int bottom = 20 + g.TextWidth(text) - 1;
    int turned = 0;
    for (auto [along, across] : flat) turned += At(20 + across, bottom - along) != 0;
    EXPECT_EQ(turned, static_cast<int>(flat.size()));
    EXPECT_EQ(W() * H() - std::count(machine.video().Pixels(), machine.video().Pixels() + W() * H(), 0),
              static_cast<long>(flat.size()));
  }
}

TEST_F(TextLayoutTest, StrokedGlyphsAreTheSameAfterDrawingAtOtherScales) {
  // A font keeps its glyphs at the last scale it drew at: each style, drawn in turn after
  // the others (both directions, the user size changing too), against the same style drawn
  // by a library that has drawn nothing else.
  struct Drawn {
    uint16_t font, direction, size, mult;
  };
  const std::vector<Drawn> styles = {{TriplexFont, HorizDir, 3, 1}, {TriplexFont, HorizDir, 5, 1},
                                     {TriplexFont, VertDir, 3, 1},  {TriplexFont, HorizDir, 0, 2},
                                     {TriplexFont, HorizDir, 0, 3}, {GothicFont, HorizDir, 2, 1},
                                     {GothicFont, VertDir, 2, 1},   {TriplexFont, HorizDir, 3, 1}};
  auto draw = [](Graphics& graphics, const Drawn& d) {
    graphics.ClearScreen();
    graphics.SetUserCharSize(d.mult, 2, 1, 1);
    graphics.SetTextStyle(d.font, d.direction, d.size);
    graphics.DrawTextAt(30, 40, "Agz{7");
  };
  for (const Drawn& d : styles) {
    SCOPED_TRACE(::testing::Message() << d.font << " " << d.direction << " " << d.size << " " << d.mult);
    draw(g, d);
    const std::vector<uint8_t> after_others(machine.video().Pixels(), machine.video().Pixels() + W() * H());
    Machine fresh_machine;
    Graphics fresh{fresh_machine};
    int16_t driver = fresh.RegisterUserDriver("PLANE256", nullptr), mode = 0;
    fresh.InitGraph(driver, mode, QDV_BIN_DIR);
    ASSERT_EQ(fresh.GraphResult(), grOk);
    draw(fresh, d);
    const uint8_t* alone = fresh_machine.video().Pixels();
    EXPECT_EQ(after_others, std::vector<uint8_t>(alone, alone + W() * H()));
  }
}

TEST_F(TextLayoutTest, DrawTextMovesOnlyHorizontalLeftJustifiedText) {
  for (uint16_t font : {DefaultFont, SansSerifFont}) {
    for (uint16_t dir : {HorizDir, VertDir}) {
      for (uint16_t h = 0; h <= 2; ++h) {
        SCOPED_TRACE(testing::Message() << "font " << font << " dir " << dir << " h " << h);
        g.SetTextStyle(font, dir, 2);
        g.SetTextJustify(h, BottomText);
        g.MoveTo(30, 150);
        g.DrawText("Ab");
        EXPECT_EQ(g.GetX(), dir == HorizDir && h == LeftText ? 30 + g.TextWidth("Ab") : 30);
        EXPECT_EQ(g.GetY(), 150);
      }
    }
  }
  // Character by character the same pixels as at once.
  g.SetTextStyle(TriplexFont, HorizDir, 3);
  g.SetTextJustify(LeftText, TopText);
  g.ClearScreen();
  g.DrawTextAt(3, 3, "Wavy {jig}");
  const std::vector<uint8_t> whole(machine.video().Pixels(), machine.video().Pixels() + W() * H());
  g.ClearScreen();
  g.MoveTo(3, 3);
  for (char c : std::string("Wavy {jig}")) g.DrawText(std::string(1, c));
  EXPECT_EQ(std::vector<uint8_t>(machine.video().Pixels(), machine.video().Pixels() + W() * H()), whole);
}

// Small glyphs lie wholly inside the viewport or cross its edges: those inside are stepped
// without a test per segment, the others clipped; both must match the free text.
TEST_F(TextLayoutTest, TextIsClippedAtTheViewportPixelByPixel) {
  // clang-format off
  const Style styles[] = {{DefaultFont, 5, "Wig"}, {TriplexFont, 10, "Wig"}, {TriplexFont, 1, "Wiggly jumps"},
                          {SmallFont, 4, "Wiggly jumps"}, {SansSerifFont, 2, "Wiggly jumps"}, {GothicFont, 1, "Wiggly jumps"}};
  // clang-format on
  for (const Style& style : styles) {
    const uint16_t font = style.font;
    const std::string_view text = style.text;
    for (uint16_t dir : {HorizDir, VertDir}) {
      SCOPED_TRACE(testing::Message() << "font " << font << " size " << style.size << " dir " << dir);
      g.SetTextStyle(font, dir, style.size);
      g.SetTextJustify(CenterText, CenterText);
      g.SetColor(12);
      // Unclipped, on the whole screen.
      g.SetViewPort(0, 0, 319, 199, true);
      g.ClearScreen();
      g.DrawTextAt(85, 65, text);
      std::vector<uint8_t> free(machine.video().Pixels(), machine.video().Pixels() + W() * H());
      // The same anchor in a viewport that cuts every side of the text.
      g.ClearScreen();
      g.SetViewPort(70, 55, 100, 75, true);
      g.DrawTextAt(15, 10, text);
      int inside = 0;
      for (int y = 0; y < H(); ++y) {
        for (int x = 0; x < W(); ++x) {
          const bool in_view = x >= 70 && x <= 100 && y >= 55 && y <= 75;
          ASSERT_EQ(At(x, y), in_view ? free[y * W() + x] : 0) << x << "," << y;
          inside += in_view && At(x, y);
        }
      }
      EXPECT_GT(inside, 0);
      // Without clipping the text reaches past the viewport.
      g.ClearScreen();
      g.SetViewPort(70, 55, 100, 75, false);
      g.DrawTextAt(15, 10, text);
      EXPECT_FALSE(Ink().Inside(Box{70, 55, 100, 75}));
    }
  }
}

TEST_F(TextLayoutTest, LineStyleAndWriteModeDoNotApplyToText) {
  g.SetTextStyle(GothicFont, HorizDir, 4);
  g.SetColor(7);
  g.DrawTextAt(10, 10, "Gothic");
  const std::vector<uint8_t> plain(machine.video().Pixels(), machine.video().Pixels() + W() * H());
  g.ClearScreen();
  g.SetLineStyle(DottedLn, 0, ThickWidth);
  g.SetWriteMode(XorPut);
  g.DrawTextAt(10, 10, "Gothic");
  EXPECT_EQ(std::vector<uint8_t>(machine.video().Pixels(), machine.video().Pixels() + W() * H()), plain);
}

TEST_F(TextLayoutTest, BadArgumentsAreRefusedOrBoundedAndNeverHang) {
  TextStyleInfo ts;
  g.SetTextStyle(TriplexFont, HorizDir, 4);
  g.SetTextJustify(CenterText, TopText);
  g.SetTextJustify(3, 0);
  EXPECT_EQ(g.GraphResult(), grError);
  g.SetTextStyle(SmallFont, 2, 5);
  EXPECT_EQ(g.GraphResult(), grError);
  g.SetUserCharSize(1, 0, 1, 1);
  EXPECT_EQ(g.GraphResult(), grError);
  g.GetTextStyle(ts);
  EXPECT_EQ(ts.font, TriplexFont);
  EXPECT_EQ(ts.charsize, 4);
  EXPECT_EQ(ts.horiz, CenterText);
  g.SetTextStyle(DefaultFont, HorizDir, 99);  // sizes stop at 10
  g.GetTextStyle(ts);
  EXPECT_EQ(ts.charsize, 10);
  EXPECT_EQ(g.TextHeight("M"), 80);

  // Only the first 255 characters of a text count.
  g.SetTextStyle(DefaultFont, HorizDir, 1);
  EXPECT_EQ(g.TextWidth(std::string(300, 'A')), 255 * 8);
  // A giant user size: the width saturates, drawing far off the screen ends and stays clipped.
  g.SetViewPort(10, 10, 40, 40, true);
  g.SetUserCharSize(65535, 1, 65535, 1);
  g.SetTextStyle(GothicFont, VertDir, 0);
  std::ifstream file(std::string(QDV_BIN_DIR) + "/GOTHIC.QFN", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const Parsed<FontDesc> parsed = ParseFontFile(bytes);
  ASSERT_TRUE(parsed.ok()) << parsed.status.Message();
  const FontDesc& gothic = parsed.value;
  EXPECT_EQ(g.TextWidth("W"), 256 * gothic.glyphs['W' - gothic.first].advance);  // 256 pixels per unit at most
  EXPECT_EQ(g.TextWidth(std::string(255, 'W')), 65535);
  g.DrawTextAt(-32768, 32767, std::string(255, 'W'));
  g.DrawTextAt(0, 0, std::string(255, '@'));
  EXPECT_TRUE(Ink().Inside(Box{10, 10, 40, 40}));
}

TEST(TextWithoutGraphics, DrawsNothingAndReportsIt) {
  Machine machine;
  Graphics g(machine);
  g.DrawTextAt(0, 0, "Hello");
  EXPECT_EQ(g.GraphResult(), grNoInitGraph);
  g.DrawText("Hello");
  EXPECT_EQ(g.GraphResult(), grNoInitGraph);
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.TextHeight("M"), 8);
}

// The program's screens in both modes, drawn with clipping off in their work area: their
// texts stay inside it.
class ScreenTextsFit : public TextCanvas, public testing::WithParamInterface<int16_t> {
 protected:
  void SetUp() override { Start(GetParam()); }
  // The work area of the demo frame, unclipped; returns its height.
  int WorkArea() {
    g.SetViewPort(1, 13, 318, g.GetMaxY() - 13, false);
    return g.GetMaxY() - 13 - 13;
  }
  void ExpectInsideWorkArea() {
    const Box ink = Ink();
    EXPECT_FALSE(ink.Empty());
    EXPECT_TRUE(ink.Inside(Box{1, 13, 318, g.GetMaxY() - 13})) << ink;
  }
};

TEST_P(ScreenTextsFit, HeadingsAndClosingWords) {
  const int height = WorkArea();
  g.SetTextStyle(TriplexFont, HorizDir, 4);
  struct Case {
    const char* text;
    int x, y;
    uint16_t v;
  };
  const Case cases[] = {{"These are 2D bars !", 159, 6, TopText},
                        {"These are 3D bars !", 159, 6, TopText},
                        {"This is a pie chart!", 158, 0, TopText},
                        {"That's all folks!", 158, height / 2, CenterText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_LE(g.TextWidth(c.text), 317);
    g.ClearViewPort();
    g.SetTextJustify(CenterText, c.v);
    g.DrawTextAt(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), c.text);
    ExpectInsideWorkArea();
  }
}

TEST_P(ScreenTextsFit, CharacterSetPagesFillSeveralRows) {
  const int tall = g.GetMaxY() >= 200;
  const uint16_t sizes[5] = {1, uint16_t(tall ? 4 : 3), 7, uint16_t(tall ? 4 : 3), uint16_t(tall ? 4 : 3)};
  for (uint16_t font = DefaultFont; font <= GothicFont; ++font) {
    SCOPED_TRACE(font);
    g.ClearScreen();
    WorkArea();
    g.SetTextStyle(font, HorizDir, sizes[font]);
    g.SetTextJustify(LeftText, TopText);
    g.MoveTo(2, 3);
    const int first = font == DefaultFont ? 0 : 33, last = font == DefaultFont ? 254 : 126;
    int rows = 1;
    for (int c = first; c <= last; ++c) {
      g.DrawText(std::string(1, static_cast<char>(c)));
      if (317 < g.GetX() + g.TextWidth("M")) {
        g.MoveTo(2, static_cast<int16_t>(g.GetY() + g.TextHeight("M") + 3));
        if (c != last) ++rows;
      }
    }
    EXPECT_GE(rows, 3);
    ExpectInsideWorkArea();
  }
}

TEST_P(ScreenTextsFit, JustificationScreen) {
  const int h = WorkArea();
  const int w = 317;
  g.SetTextStyle(TriplexFont, VertDir, 4);
  g.SetTextJustify(CenterText, BottomText);
  g.DrawTextAt(static_cast<int16_t>(2 * g.TextWidth("M")), static_cast<int16_t>(h - 2), "Vertical");
  const Box vertical = Ink();
  g.SetTextStyle(TriplexFont, HorizDir, 4);
  g.SetTextJustify(LeftText, TopText);
  g.DrawTextAt(static_cast<int16_t>(2 * g.TextWidth("M")), 2, "Horizontal");
  g.SetTextJustify(CenterText, CenterText);
  int y = g.TextHeight("H"), last = 0;
  for (uint16_t size = 1; size <= 4; ++size) {
    g.SetTextStyle(TriplexFont, HorizDir, size);
    last = g.TextHeight("M");
    y += last;
    g.DrawTextAt(static_cast<int16_t>(w / 2), static_cast<int16_t>(y), "Size " + std::to_string(size));
  }
  y += last / 2;
  g.SetTextJustify(CenterText, TopText);
  g.SetUserCharSize(5, 6, 3, 2);
  g.SetTextStyle(TriplexFont, HorizDir, 0);
  // The user-size line stays clear of the vertical text beside it.
  EXPECT_GT(w / 2 - g.TextWidth("User defined size!") / 2 + 1, vertical.x2);
  g.DrawTextAt(static_cast<int16_t>(w / 2), static_cast<int16_t>(y), "User defined size!");
  ExpectInsideWorkArea();
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenTextsFit, testing::Values(int16_t{0}, int16_t{1}),
                         [](const testing::TestParamInfo<int16_t>& info) {
                           return info.param == 0 ? std::string("Mode320x200") : std::string("Mode320x400");
                         });

}  // namespace
}  // namespace qdv::test
