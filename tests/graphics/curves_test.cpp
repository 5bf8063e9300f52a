// Circles, arcs, ellipses and GetArcCoords.
#include <cmath>
#include <set>
#include <utility>

#include "canvas.h"

namespace qdv::test {
namespace {

using CurvesTest = Canvas;

TEST_F(CurvesTest, CircleIsSymmetricWithTheAspectRadius) {
  struct Case {
    uint16_t r, xasp, yasp;
    int ry;
  };
  const Case cases[] = {{10, 1, 1, 10}, {37, 8333, 10000, 30}, {20, 16667, 10000, 33}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    g.ClearScreen();
    g.SetAspectRatio(c.xasp, c.yasp);
    g.Circle(150, 100, c.r);
    const auto px = LitOffsets(150, 100, 60);
    int max_x = 0, max_y = 0;
    for (auto [dx, dy] : px) {
      EXPECT_TRUE(px.count({-dx, dy}) && px.count({dx, -dy})) << dx << "," << dy;
      max_x = std::max(max_x, dx);
      max_y = std::max(max_y, dy);
    }
    EXPECT_EQ(max_x, c.r);
    EXPECT_EQ(max_y, c.ry);
    EXPECT_TRUE(px.count({c.r, 0}) && px.count({0, c.ry}));
    // Every column and row between the extremes is crossed: the outline has no gaps.
    for (int dx = -c.r; dx <= c.r; ++dx) {
      bool hit = false;
      for (int dy = -c.ry; dy <= c.ry; ++dy) hit |= px.count({dx, dy}) > 0;
      EXPECT_TRUE(hit) << dx;
    }
    ArcCoordsInfo a;
    g.GetArcCoords(a);
    EXPECT_EQ(std::vector<int>({a.x, a.y, a.xstart, a.ystart, a.xend, a.yend}),
              std::vector<int>({150, 100, 150 + c.r, 100, 150 + c.r, 100}));
  }
}

TEST_F(CurvesTest, RadiusZeroIsOnePixel) {
  g.Circle(5, 5, 0);
  g.Ellipse(20, 5, 0, 360, 0, 0);
  EXPECT_EQ(Lit(), 2);
  EXPECT_NE(At(5, 5), 0);
  EXPECT_NE(At(20, 5), 0);
}

TEST_F(CurvesTest, ArcEndsAreTheRecordedPointsAndLieInTheRange) {
  struct Case {
    uint16_t start, end;
    double from, to;  // the expected angular range, degrees (to may exceed 360)
  };
  const Case cases[] = {
      {0, 90, 0, 90}, {30, 200, 30, 200}, {300, 60, 300, 420}, {400, 450, 40, 90}, {45, 45, 45, 45},
      {0, 0, 0, 0},   {0, 360, 0, 360},
  };
  const int cx = 160, cy = 100, rx = 40, ry = 25;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << ".." << c.end);
    g.ClearScreen();
    g.Ellipse(cx, cy, c.start, c.end, rx, ry);
    ArcCoordsInfo a;
    g.GetArcCoords(a);
    const double s = c.from * M_PI / 180, e = std::fmod(c.to, 360.0) * M_PI / 180;
    EXPECT_EQ(a.x, cx);
    EXPECT_EQ(a.y, cy);
    EXPECT_EQ(a.xstart, std::lround(cx + rx * std::cos(s)));
    EXPECT_EQ(a.ystart, std::lround(cy - ry * std::sin(s)));
    EXPECT_EQ(a.xend, std::lround(cx + rx * std::cos(e)));
    EXPECT_EQ(a.yend, std::lround(cy - ry * std::sin(e)));
    EXPECT_NE(At(a.xstart, a.ystart), 0);
    EXPECT_NE(At(a.xend, a.yend), 0);
    if (c.from == c.to) {
      EXPECT_EQ(Lit(), 1);
      continue;
    }
    for (auto [dx, dy] : LitOffsets(cx, cy, 45)) {
      double deg = std::atan2(-dy * double(rx), dx * double(ry)) * 180 / M_PI;
      if (deg < c.from - 3) deg += 360;
      EXPECT_GE(deg, c.from - 3) << dx << "," << dy;
      EXPECT_LE(deg, c.to + 3) << dx << "," << dy;
    }
  }
}

TEST_F(CurvesTest, ArcUsesTheAspectRadiusAndThicknessButNotThePattern) {
  g.SetAspectRatio(1, 2);
  g.SetLineStyle(DottedLn, 0, NormWidth);
  g.Arc(100, 100, 0, 360, 40);
  ArcCoordsInfo a;
  g.GetArcCoords(a);
  EXPECT_EQ(a.ystart, 100);
  const int thin = Lit();
  EXPECT_NE(At(100, 80), 0);  // top at r * 1 / 2
  EXPECT_EQ(At(100, 79), 0);
  // The pattern leaves no gaps: every column of the upper half is crossed.
  for (int x = 60; x <= 140; ++x) EXPECT_LT(Count(0, x, 80, x, 100), 21) << x;
  g.ClearScreen();
  g.SetLineStyle(SolidLn, 0, ThickWidth);
  g.Arc(100, 100, 0, 360, 40);
  EXPECT_GT(Lit(), 2 * thin);
  EXPECT_NE(At(100, 79), 0);
  EXPECT_NE(At(100, 81), 0);
}

TEST_F(CurvesTest, HugeCirclesAreClippedWithBoundedWork) {
  g.SetViewPort(50, 50, 149, 149, true);
  g.Circle(50, 50, 65535);
  g.Ellipse(-32718, 50, 0, 360, 32768, 30000);  // its right end crosses the viewport
  g.SetAspectRatio(65535, 1);
  g.Arc(32767, -32768, 10, 350, 65535);
  EXPECT_GT(Lit(), 0);
  EXPECT_EQ(Lit(), 100 * 100 - Count(0, 50, 50, 149, 149));  // nothing outside the viewport
  EXPECT_LT(g.PixelsWritten(), 3u * 100u * 100u);
}

}  // namespace
}  // namespace qdv::test
