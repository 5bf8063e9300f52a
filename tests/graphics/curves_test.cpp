// Circles, arcs, ellipses and GetArcCoords.
#include <cmath>
#include <set>
#include <utility>

#include "canvas.h"
#include "conic_reference.h"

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

// A round circle is drawn by one octant and its mirror images: it must light exactly the
// rows of the ellipse outline (the floating-point rows), inside the viewport and clipped
// by it or by the screen, and count each pixel it writes once.
TEST_F(CurvesTest, RoundCirclesAreTheOutlineRowsWholeOrClipped) {
  struct Case {
    int16_t x, y;  // the centre, absolute
    ViewPortInfo view;
  };
  const ViewPortInfo screen{0, 0, 319, 199, true};
  // clang-format off
  const Case cases[] = {
      {160, 100, screen},                   // inside up to radius 99
      {3, 100, screen}, {316, 196, screen}, // cut by the screen's edges
      {160, 100, {150, 90, 175, 130, true}},  // cut by the viewport
      {160, 100, {150, 90, 175, 130, false}}, // the same viewport, clipping off
  };
  // clang-format on
  for (const Case& c : cases) {
    for (uint16_t r = 0; r <= 120; ++r) {
      SCOPED_TRACE(testing::Message() << "centre " << c.x << "," << c.y << " view " << c.view.x1 << "," << c.view.y1
                                      << " clip " << c.view.clip << " radius " << r);
      g.SetViewPort(0, 0, 319, 199, true);
      g.ClearScreen();
      g.SetViewPort(c.view.x1, c.view.y1, c.view.x2, c.view.y2, c.view.clip);
      g.SetAspectRatio(1, 1);
      const uint64_t before = g.PixelsWritten();
      g.Circle(static_cast<int16_t>(c.x - c.view.x1), static_cast<int16_t>(c.y - c.view.y1), r);
      const uint64_t written = g.PixelsWritten() - before;
      const int x1 = c.view.clip ? c.view.x1 : 0, y1 = c.view.clip ? c.view.y1 : 0;
      const int x2 = c.view.clip ? c.view.x2 : 319, y2 = c.view.clip ? c.view.y2 : 199;
      std::set<std::pair<int, int>> expected;
      RefOutlineRows rows(r, r);
      for (int a = 0; a <= r; ++a) {
        int64_t inner = 0, outer = 0;
        rows.At(a, inner, outer);
        for (int y : {c.y + a, c.y - a})
          for (int64_t dx = inner; dx <= outer; ++dx)
            for (int64_t x : {c.x + dx, c.x - dx})
              if (x >= x1 && x <= x2 && y >= y1 && y <= y2) expected.insert({static_cast<int>(x), y});
      }
      std::set<std::pair<int, int>> lit;
      for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
          if (At(x, y)) lit.insert({x, y});
      ASSERT_EQ(lit, expected);
      EXPECT_EQ(written, expected.size());
    }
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
  // clang-format off
  const Case cases[] = {
      {0, 90, 0, 90}, {30, 200, 30, 200}, {300, 60, 300, 420}, {400, 450, 40, 90}, {45, 45, 45, 45},
      {0, 0, 0, 0},   {0, 360, 0, 360},
  };
  // clang-format on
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

// An end 360 degrees or more past the start draws the whole figure, as 0 to 360 does: the
// whole outline for Arc and Ellipse, the whole filled ellipse with its two radii to the
// reduced end angles for Sector and PieSlice. Short of a full turn, or with the end before
// the start, the angles are reduced modulo 360 and the figure is partial.
TEST_F(CurvesTest, AFullTurnOrMoreDrawsTheWholeFigure) {
  enum Call { kArc, kEllipse, kSector, kPieSlice };
  const auto draw = [&](Call call, uint16_t start, uint16_t end) {
    g.ClearScreen();
    switch (call) {
      case kArc: g.Arc(100, 100, start, end, 30); break;
      case kEllipse: g.Ellipse(100, 100, start, end, 40, 25); break;
      case kSector: g.Sector(100, 100, start, end, 40, 25); break;
      case kPieSlice: g.PieSlice(100, 100, start, end, 30); break;
    }
    return Snapshot();
  };
  // The whole figure: the outline of 0 to 360, or the filled ellipse and both radii to the
  // recorded ends.
  const auto whole = [&](Call call, uint16_t start, uint16_t end) {
    if (call == kArc || call == kEllipse) return draw(call, 0, 360);
    draw(call, start, end);
    ArcCoordsInfo a;
    g.GetArcCoords(a);
    g.ClearScreen();
    g.FillEllipse(100, 100, call == kSector ? 40 : 30, call == kSector ? 25 : 30);
    g.Line(100, 100, a.xstart, a.ystart);
    g.Line(100, 100, a.xend, a.yend);
    return Snapshot();
  };
  struct Case {
    uint16_t start, end;
    bool full;
    int recorded_start, recorded_end;  // degrees GetArcCoords reports
  };
  // clang-format off
  const Case cases[] = {
      {0, 360, true, 0, 0},      {0, 720, true, 0, 0},       {90, 450, true, 90, 90},
      {10, 400, true, 10, 40},   {360, 720, true, 0, 0},     {1000, 65535, true, 280, 15},
      {0, 300, false, 0, 300},   {350, 649, false, 350, 289}, {720, 0, false, 0, 0},
      {65446, 270, false, 286, 270},  // -90 as the unsigned argument it is: reduced modulo 360
  };
  // clang-format on
  for (const Call call : {kArc, kEllipse, kSector, kPieSlice}) {
    g.SetAspectRatio(1, 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "call " << call << ", " << c.start << " to " << c.end);
      const std::vector<uint8_t> drawn = draw(call, c.start, c.end);
      ArcCoordsInfo a;
      g.GetArcCoords(a);
      const int ry = call == kEllipse || call == kSector ? 25 : 30, rx = call == kArc || call == kPieSlice ? 30 : 40;
      const double s = c.recorded_start * M_PI / 180, e = c.recorded_end * M_PI / 180;
      EXPECT_EQ(a.xstart, std::lround(100 + rx * std::cos(s)));
      EXPECT_EQ(a.ystart, std::lround(100 - ry * std::sin(s)));
      EXPECT_EQ(a.xend, std::lround(100 + rx * std::cos(e)));
      EXPECT_EQ(a.yend, std::lround(100 - ry * std::sin(e)));
      const std::vector<uint8_t> expected = whole(call, c.start, c.end);
      int differ = 0;
      for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != expected[i];
      if (c.full) {
        EXPECT_EQ(differ, 0);
      } else {
        EXPECT_GT(differ, 0);
      }
    }
  }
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
