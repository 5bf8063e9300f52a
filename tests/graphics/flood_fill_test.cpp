// Flood fill: regions, borders, clipping, patterns, and the image screen's figure.
#include <cmath>

#include "canvas.h"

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

}  // namespace
}  // namespace qdv::test
