// Lines, dash patterns, thick lines, clipping and the exclusive-or write mode.
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "canvas.h"
#include "graphics/line_trace.h"

namespace qdv::test {
namespace {

using LinesTest = Canvas;

// Draws lines, rectangles and polylines through the canvas's g and compares the screen, by
// picture, by count or byte by byte, with what is expected: fixed pictures, a second drawing, or
// the steps of raster::TraceThinLine. Style, write mode, viewport and colour stay set in g between
// calls, so the loops clear the screen and set what they vary before drawing. PixelsWritten keeps
// running through a test while Lit counts what stands on the screen, so the two together reveal a
// pixel drawn twice. LineStepping needs no canvas: it calls TraceThinLine with ends too large for
// 16-bit coordinates.
TEST_F(LinesTest, ShallowLineStepsAlongXAndRoundsHalfwayAwayFromTheStart) {
  g.SetColor(7);
  // y grows by 3/8 a column: x = 1 gives 0.375 and stays in row 0, x = 2 gives 0.75 and moves to
  // row 1. At x = 4 it is exactly 1.5, and the tie goes to row 2, farther from the start.
  g.Line(0, 0, 8, 3);
  EXPECT_EQ(Picture(0, 0, 8, 3), (std::vector<std::string>{
                                     "##.......",
                                     "..##.....",
                                     "....###..",
                                     ".......##",
                                 }));
  EXPECT_EQ(g.PixelsWritten(), 9u);
  g.ClearScreen();
  // Four steps from (3, 8) the offset in x is exactly 1.5 and rounds to 2, so row 4 lights x = 1.
  // Drawn from (0, 0) the same tie would light x = 2, so swapping the ends of a line can change
  // its pixels.
  g.Line(3, 8, 0, 0);  // steep, drawn from the bottom end
  // clang-format off
  EXPECT_EQ(Picture(0, 0, 3, 8), (std::vector<std::string>{
                                     "#...", "#...", ".#..", ".#..", ".#..", "..#.", "..#.", "...#", "...#",
                                 }));
  // clang-format on
}

// A pattern is 16 pixels long and then repeats: CenterLn starts again at the 17th pixel. The user
// pattern 0x8001 has its two end bits set, so it lights pixels 0 and 15, then 16 as the first of
// the repeat. A user pattern of 0 draws nothing.
TEST_F(LinesTest, DashPatternsRunFromTheFirstEnd) {
  struct Case {
    uint16_t style, pattern;
    const char* pixels;  // 20 pixels from the first end
  };
  // clang-format off
  const Case cases[] = {
      {SolidLn, 0, "####################"},
      {DottedLn, 0, "##..##..##..##..##.."},
      {CenterLn, 0, "#####...###..#######"},
      {DashedLn, 0, "#####...#####...####"},
      {UserBitLn, 0x8001, "#..............##..."},
      {UserBitLn, 0, "...................."},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    g.ClearScreen();
    g.SetLineStyle(c.style, c.pattern, NormWidth);
    g.Line(19, 5, 0, 5);  // right to left: the pattern starts at x = 19
    // Picture reads from left to right, so the row is turned round to put the line's first pixel,
    // x = 19, at the front.
    std::string row = Picture(0, 5, 19, 5)[0];
    EXPECT_EQ(std::string(row.rbegin(), row.rend()), c.pixels);
  }
}

// The three copies keep the same dash phase, so the dots stand in columns instead of being
// staggered. The picture leaves a margin of one pixel, which shows that thickness does not
// lengthen the ends.
TEST_F(LinesTest, ThickLinesAreThreeParallelLinesAcrossTheMajorAxis) {
  g.SetLineStyle(DottedLn, 0, ThickWidth);
  g.Line(10, 10, 17, 10);
  EXPECT_EQ(Picture(9, 8, 18, 12), (std::vector<std::string>{
                                       "..........",
                                       ".##..##...",
                                       ".##..##...",
                                       ".##..##...",
                                       "..........",
                                   }));
  g.ClearScreen();
  g.SetLineStyle(SolidLn, 0, ThickWidth);
  // y is the major axis here, with 7 rows of 3 pixels making the 21. The copies lie at x - 1, x
  // and x + 1, so row 10 lights 9 to 11.
  g.Line(10, 10, 12, 16);  // steep: offset in x
  EXPECT_EQ(Lit(), 21);
  EXPECT_EQ(Picture(8, 10, 14, 10)[0], ".###...");
}

TEST_F(LinesTest, ClippingKeepsThePixelsOfTheUnclippedLine) {
  // Each line drawn into a small clipped viewport shows exactly the pixels that the same
  // line drawn on the whole screen shows inside that viewport.
  std::mt19937 rng(7);
  // Values run from -span/2 to 3 * span/2 - 1: coord(700) gives -350 to 1049, so many ends lie off
  // the screen on either side.
  auto coord = [&](int span) { return static_cast<int16_t>(static_cast<int>(rng() % (2 * span)) - span / 2); };
  for (int i = 0; i < 300; ++i) {
    const int16_t x1 = coord(700), y1 = coord(500), x2 = coord(700), y2 = coord(500);
    const bool thick = i % 3 == 0;
    // Style and width alternate with periods 2 and 3, so six lines in a row meet all four pairs.
    // The dashed ones also check the phase: pixels clipped away before the viewport must still
    // advance the pattern.
    g.SetLineStyle(i % 2 ? SolidLn : CenterLn, 0, thick ? ThickWidth : NormWidth);
    g.SetViewPort(0, 0, 319, 199, true);
    g.ClearScreen();
    g.Line(x1, y1, x2, y2);
    const std::vector<uint8_t> whole = Snapshot();
    g.ClearScreen();
    g.SetViewPort(100, 50, 219, 149, true);
    // Coordinates count from the viewport's origin, so taking off (100, 50) puts the line back on
    // the same screen pixels. The lowest value, -350 - 100 = -450, still fits in 16 bits.
    g.Line(static_cast<int16_t>(x1 - 100), static_cast<int16_t>(y1 - 50), static_cast<int16_t>(x2 - 100),
           static_cast<int16_t>(y2 - 50));
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) {
        const bool inside = x >= 100 && x <= 219 && y >= 50 && y <= 149;
        ASSERT_EQ(At(x, y), inside ? whole[y * W() + x] : 0)
            << "line " << x1 << "," << y1 << " " << x2 << "," << y2 << " at " << x << "," << y;
      }
  }
}

TEST_F(LinesTest, LinesInsideTheClipAreTheStepsOfTheRule) {
  // Lines with both ends on the screen go unclipped, shallow ones (two pixels a row or more)
  // row by row: every pixel against the steps of the rule (TraceThinLine), in all directions,
  // random and of every slope near one in two, short and long.
  std::mt19937 rng(31);
  std::vector<std::array<int16_t, 4>> lines;
  // Values in braces are evaluated from left to right, so the fixed seed gives the same lines with
  // any compiler.
  for (int i = 0; i < 400; ++i)
    lines.push_back({static_cast<int16_t>(rng() % 320), static_cast<int16_t>(rng() % 200),
                     static_cast<int16_t>(rng() % 320), static_cast<int16_t>(rng() % 200)});
  // dx starts one below 2 * dy, on the steeper side of two pixels a row, and goes on to 17 or one
  // past 2 * dy, whichever is larger. For dy = 1 that is 1 to 17, for dy = 12 it is 23 to 25. With
  // both signs of x and y, each slope is drawn in four directions.
  for (int dy = 1; dy <= 12; ++dy)
    for (int dx = 2 * dy - 1; dx <= 2 * dy + 1 || dx <= 17; ++dx)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1})
          lines.push_back({160, 100, static_cast<int16_t>(160 + sx * dx), static_cast<int16_t>(100 + sy * dy)});
  g.SetColor(5);
  for (const auto& l : lines) {
    g.ClearScreen();
    g.Line(l[0], l[1], l[2], l[3]);
    std::vector<uint8_t> want(static_cast<size_t>(W() * H()), 0);
    // The expected screen is built from the callback's pixels in colour 5, which must match
    // SetColor above. Comparing whole screens catches extra pixels as well as absent ones.
    raster::TraceThinLine(l[0], l[1], l[2], l[3], 0xFFFF, raster::Rect{0, 0, W() - 1, H() - 1},
                          [&](int64_t x, int64_t y) { want[static_cast<size_t>(y * W() + x)] = 5; });
    ASSERT_EQ(Snapshot(), want) << "line " << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
  }
}

TEST_F(LinesTest, ExtremeLinesStayBounded) {
  g.SetViewPort(10, 10, 20, 20, false);  // clipping off: the screen still clips
  // The ends differ by 65535, more than 16 bits with a sign can hold. With the origin at (10, 10)
  // the three lines cross the screen in 200, 20 and 320 pixels, far below the limit of 1200, so
  // the count stays tied to the screen and not to the length.
  g.Line(-32768, -32768, 32767, 32767);
  g.Line(32767, -32768, -32768, 32767);
  g.Line(-32768, 5, 32767, 5);
  EXPECT_GT(Lit(), 0);
  EXPECT_LE(g.PixelsWritten(), 3u * 400u);
}

TEST(LineStepping, HugeInternalCoordinatesKeepTheirSlope) {
  // Lines through (0, 0) with slopes 1 and 1/3, their ends far beyond 32 bits.
  const raster::Rect clip{0, 0, 99, 99};
  const int64_t big = int64_t{1} << 40;
  std::set<std::pair<int64_t, int64_t>> diagonal, third;
  raster::TraceThinLine(-big, -big, big, big, 0xFFFF, clip, [&](int64_t x, int64_t y) { diagonal.insert({x, y}); });
  raster::TraceThinLine(-3 * big, -big, 3 * big, big, 0xFFFF, clip, [&](int64_t x, int64_t y) {
    third.insert({x, y});
  });
  std::set<std::pair<int64_t, int64_t>> want_diagonal, want_third;
  for (int64_t x = 0; x < 100; ++x) {
    want_diagonal.insert({x, x});
    // A third never falls on a tie, so the direction of rounding does not matter here: x = 1 gives
    // 0, x = 2 gives 1.
    want_third.insert({x, std::llround(x / 3.0)});
  }
  EXPECT_EQ(diagonal, want_diagonal);
  EXPECT_EQ(third, want_third);
  int beyond = 0;
  // The span is 2^63, one more than int64_t can hold. Such a line reports no pixel, even though it
  // passes through the clip.
  raster::TraceThinLine(-(int64_t{1} << 62), 0, int64_t{1} << 62, 0, 0xFFFF, clip, [&](int64_t, int64_t) { ++beyond; });
  EXPECT_EQ(beyond, 0);
}

TEST_F(LinesTest, ExclusiveOrTouchesEachPixelOfOneCallOnce) {
  struct Case {
    const char* what;
    uint16_t style, thickness;
    std::function<void(Graphics&)> draw;
  };
  // The last point repeats the first, so the joint belongs to two edges and would be flipped back
  // to 0 if both drew it.
  const PointType closed[] = {{10, 10}, {60, 15}, {30, 50}, {10, 10}};
  const Case cases[] = {
      {"rectangle", SolidLn, NormWidth, [](Graphics& g) { g.Rectangle(40, 30, 10, 10); }},
      {"thick rectangle", SolidLn, ThickWidth, [](Graphics& g) { g.Rectangle(10, 10, 40, 30); }},
      {"dashed rectangle", DashedLn, NormWidth, [](Graphics& g) { g.Rectangle(10, 10, 40, 30); }},
      {"flat rectangle", SolidLn, NormWidth, [](Graphics& g) { g.Rectangle(10, 10, 40, 10); }},
      {"upright rectangle", SolidLn, NormWidth, [](Graphics& g) { g.Rectangle(30, 5, 30, 40); }},
      {"point rectangle", SolidLn, ThickWidth, [](Graphics& g) { g.Rectangle(10, 10, 10, 10); }},
      {"thin point rectangle", SolidLn, NormWidth, [](Graphics& g) { g.Rectangle(10, 10, 10, 10); }},
      {"rectangle beyond the screen", SolidLn, NormWidth, [](Graphics& g) { g.Rectangle(-20, -5, 400, 50); }},
      {"rectangle in a viewport", SolidLn, NormWidth,
       [](Graphics& g) {
         // On the screen this rectangle runs from (15, 30) to (50, 110), so the left and bottom
         // sides are clipped away. The full viewport is put back because the later cases use
         // screen coordinates.
         g.SetViewPort(20, 20, 60, 50, true);
         g.Rectangle(-5, 10, 30, 90);
         g.SetViewPort(0, 0, 319, 199, true);
       }},
      {"thick line", SolidLn, ThickWidth, [](Graphics& g) { g.Line(5, 5, 60, 33); }},
      {"dotted line", DottedLn, NormWidth, [](Graphics& g) { g.Line(60, 5, 5, 70); }},
      {"closed polyline", SolidLn, ThickWidth, [&closed](Graphics& g) { g.DrawPoly(4, closed); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.ClearScreen();
    // The previous case left XorPut set.
    g.SetWriteMode(CopyPut);
    g.SetColor(12);
    g.SetLineStyle(c.style, 0, c.thickness);
    c.draw(g);
    const std::vector<uint8_t> copied = Snapshot();
    g.ClearScreen();
    g.SetWriteMode(XorPut);
    // Read after the clear, so the difference covers one drawing. The count also finds what the
    // picture cannot: a pixel flipped three times ends as 12 again, but is counted three times.
    const uint64_t written = g.PixelsWritten();
    c.draw(g);
    EXPECT_EQ(Snapshot(), copied);                                         // every pixel flipped once: 0 ^ 12 = 12
    EXPECT_EQ(g.PixelsWritten() - written, static_cast<uint64_t>(Lit()));  // each counted once
    c.draw(g);
    EXPECT_EQ(Count(0), W() * H());  // and flipped back
  }
}

TEST_F(LinesTest, RectangleOutlinesTheInclusiveCornersInAnyOrder) {
  g.Rectangle(6, 4, 1, 1);
  EXPECT_EQ(Picture(0, 0, 7, 5), (std::vector<std::string>{
                                     "........",
                                     ".######.",
                                     ".#....#.",
                                     ".#....#.",
                                     ".######.",
                                     "........",
                                 }));
}

TEST_F(LinesTest, LineToAndLineRelMoveThePosition) {
  g.MoveTo(5, 5);
  g.LineTo(10, 5);
  // LineTo lights 6 pixels and LineRel 5, with (10, 5) in both, which leaves the 10 counted below.
  g.LineRel(0, 4);
  EXPECT_EQ(g.GetX(), 10);
  EXPECT_EQ(g.GetY(), 9);
  EXPECT_EQ(Lit(), 10);
  EXPECT_NE(At(10, 9), 0);
}

}  // namespace
}  // namespace qdv::test
