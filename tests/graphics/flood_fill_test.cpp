// Flood fill: regions, borders, clipping, patterns, and the image screen's figure.
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "canvas.h"
#include "graphics/raster.h"

namespace qdv::test {
namespace {

using FloodFillTest = Canvas;

TEST_F(FloodFillTest, FillsTheInsideOfARingOnly) {
  g.SetColor(15);
  g.Circle(100, 100, 30);
  g.Circle(100, 100, 10);
  g.SetFillStyle(SolidFill, 4);
  g.FloodFill(100, 80, 15);  // between the circles
  EXPECT_EQ(At(100, 80), 4);
  EXPECT_EQ(At(75, 100), 4);
  EXPECT_EQ(At(100, 100), 0);  // the inner disc
  EXPECT_EQ(At(100, 60), 0);   // outside the ring
  EXPECT_EQ(Count(4, 0, 0, 319, 69), 0);
  const int ring = Count(4);
  EXPECT_NEAR(ring, M_PI * (29 * 29 * 0.8333 - 11 * 11 * 0.8333), 250);
}

TEST_F(FloodFillTest, SeedOnBorderOrOutsideDrawsNothing) {
  g.SetColor(15);
  g.Rectangle(10, 10, 50, 50);
  g.SetViewPort(0, 0, 100, 100, true);
  g.SetFillStyle(SolidFill, 4);
  g.FloodFill(10, 30, 15);   // on the border
  g.FloodFill(200, 30, 15);  // outside the viewport
  g.FloodFill(-1, 30, 15);
  EXPECT_EQ(Count(4), 0);
  EXPECT_EQ(g.GraphResult(), grOk);
}

TEST_F(FloodFillTest, ClippingBoundsTheRegionAndAnyPatternTerminates) {
  // The pattern paints the border colour and a third colour: the region is what it was
  // before the fill, and the fill ends.
  const FillPatternType checker{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  g.SetColor(15);
  g.SetViewPort(20, 20, 119, 79, true);
  g.SetFillPattern(checker, 15);
  g.FloodFill(50, 30, 15);
  EXPECT_EQ(Count(15), 100 * 60 / 2);
  EXPECT_EQ(Count(15, 20, 20, 119, 79), 100 * 60 / 2);
  for (int y = 20; y <= 79; ++y)
    for (int x = 20; x <= 119; ++x) ASSERT_EQ(At(x, y), ((x + y) & 1) ? 0 : 15) << x << "," << y;
}

TEST_F(FloodFillTest, FillsTheImageScreensFigureWithoutLeaking) {
  // The figure of the image screen: an ellipse, the lower arc of a flatter one, two
  // antennae; the fill between the two curves must stay inside the outer ellipse.
  g.SetColor(15);
  g.Ellipse(100, 50, 0, 360, 20, 8);
  g.Ellipse(100, 46, 190, 357, 20, 6);
  g.Line(107, 44, 110, 38);
  g.Circle(110, 38, 2);
  g.Line(93, 44, 90, 38);
  g.Circle(90, 38, 2);
  const std::vector<uint8_t> outline = Snapshot();
  g.SetFillStyle(SolidFill, 15);
  g.FloodFill(101, 54, 15);
  EXPECT_EQ(At(101, 54), 15);
  EXPECT_EQ(At(100, 45), 0);  // above the inner arc stays empty
  int filled = 0;
  for (int y = 0; y < H(); ++y)
    for (int x = 0; x < W(); ++x)
      if (At(x, y) != outline[y * W() + x]) {
        ++filled;
        ASSERT_TRUE(x > 80 && x < 120 && y > 42 && y < 58) << x << "," << y;
      }
  EXPECT_GT(filled, 100);
}

// The region by a plain breadth-first search over pixels, for comparison.
std::vector<uint8_t> RegionOf(const std::vector<uint8_t>& screen, int w, int x1, int y1, int x2, int y2, int sx, int sy,
                              uint8_t border) {
  std::vector<uint8_t> in(screen.size(), 0);
  if (screen[sy * w + sx] == border) return in;
  std::vector<std::pair<int, int>> queue{{sx, sy}};
  in[sy * w + sx] = 1;
  for (size_t i = 0; i < queue.size(); ++i) {
    const auto [x, y] = queue[i];
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < x1 || n[0] > x2 || n[1] < y1 || n[1] > y2) continue;
      const int p = n[1] * w + n[0];
      if (in[p] || screen[p] == border) continue;
      in[p] = 1;
      queue.push_back({n[0], n[1]});
    }
  }
  return in;
}

TEST_F(FloodFillTest, FillsExactlyTheRegionOfRandomWallsInAnyClipRectangle) {
  // Clip widths around the map's 64-pixel words, both modes (the larger one paints its runs
  // after the search), solid and patterned fills, one of which paints the border colour.
  struct Case {
    int16_t mode, x1, y1, x2, y2;
    int walls_percent;
    uint16_t pattern;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 0, 319, 199, 30, SolidFill}, {0, 5, 3, 67, 90, 25, HatchFill}, {0, 100, 50, 163, 120, 35, SolidFill},
      {0, 0, 0, 64, 199, 20, CloseDotFill}, {0, 7, 7, 7, 150, 10, SolidFill}, {1, 0, 0, 319, 399, 30, SolidFill},
      {1, 1, 13, 318, 386, 40, LtSlashFill}, {1, 200, 0, 319, 399, 15, EmptyFill},
  };
  // clang-format on
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " clip " << c.x1 << "," << c.y1 << " " << c.x2 << ","
                                      << c.y2 << " pattern " << c.pattern);
    Start(c.mode);
    for (int i = 0; i < W() * H(); ++i) Fb()[i] = (static_cast<int>(rng() % 100) < c.walls_percent) ? 15 : rng() % 4;
    const int sx = (c.x1 + c.x2) / 2, sy = (c.y1 + c.y2) / 2;
    Fb()[sy * W() + sx] = 2;
    const std::vector<uint8_t> before = Snapshot();
    const std::vector<uint8_t> region = RegionOf(before, W(), c.x1, c.y1, c.x2, c.y2, sx, sy, 15);
    g.SetViewPort(c.x1, c.y1, c.x2, c.y2, true);
    g.SetFillStyle(c.pattern, 15);
    const uint64_t written = g.PixelsWritten();
    g.FloodFill(static_cast<int16_t>(sx - c.x1), static_cast<int16_t>(sy - c.y1), 15);
    EXPECT_EQ(g.GraphResult(), grOk);
    const FillPatternType& rows = raster::PredefinedFillPattern(c.pattern);
    int64_t count = 0;
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) {
        const int p = y * W() + x;
        count += region[p];
        const bool set = (rows[y & 7] >> (7 - (x & 7))) & 1;
        const uint8_t want = region[p] ? (set ? 15 : 0) : before[p];
        ASSERT_EQ(At(x, y), want) << x << "," << y;
      }
    EXPECT_EQ(g.PixelsWritten() - written, static_cast<uint64_t>(count));
  }
}

}  // namespace
}  // namespace qdv::test
