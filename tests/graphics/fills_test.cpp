// Bars, fill patterns, 3-D bars, polygons, filled ellipses, sectors and pie slices.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "canvas.h"
#include "graphics/conic.h"
#include "graphics/raster.h"

namespace qdv::test {
namespace {

using FillsTest = Canvas;

TEST_F(FillsTest, BarFillsInclusiveCornersInAnyOrderWithoutOutline) {
  g.SetColor(3);
  g.SetFillStyle(SolidFill, 9);
  g.Bar(14, 12, 10, 10);
  EXPECT_EQ(Count(9), 5 * 3);
  EXPECT_EQ(Count(9, 10, 10, 14, 12), 5 * 3);
  EXPECT_EQ(Count(3), 0);
  EXPECT_EQ(g.PixelsWritten(), 15u);
}

TEST_F(FillsTest, PatternsAreAlignedToAbsolutePixels) {
  // Every pattern, in a viewport whose origin is not a multiple of 8: pixel (x, y) of the
  // screen shows bit 7 - (x & 7) of row y & 7, set bits in the fill colour, clear bits 0.
  const FillPatternType user{0x81, 0x42, 0x24, 0x18, 0x00, 0xFF, 0x0F, 0xF0};
  g.SetViewPort(13, 21, 300, 190, true);
  for (uint16_t pattern = EmptyFill; pattern <= UserFill; ++pattern) {
    SCOPED_TRACE(pattern);
    g.SetFillStyle(SolidFill, 77);
    g.Bar(0, 0, 40, 40);  // a background the pattern must cover entirely
    if (pattern == UserFill) g.SetFillPattern(user, 6);
    else g.SetFillStyle(pattern, 6);
    g.Bar(3, 5, 30, 29);
    const FillPatternType& rows = pattern == UserFill ? user : raster::PredefinedFillPattern(pattern);
    for (int y = 21 + 5; y <= 21 + 29; ++y)
      for (int x = 13 + 3; x <= 13 + 30; ++x) {
        const bool set = (rows[y & 7] >> (7 - (x & 7))) & 1;
        ASSERT_EQ(At(x, y), set ? 6 : 0) << x << "," << y;
      }
  }
  EXPECT_EQ(raster::PredefinedFillPattern(EmptyFill), FillPatternType{});
  EXPECT_EQ(raster::PredefinedFillPattern(SolidFill), FillPatternType({255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST_F(FillsTest, Bar3DOrdersCornersAndDrawsDepthAndTop) {
  g.SetColor(15);
  g.SetFillStyle(SolidFill, 4);
  g.Bar3D(40, 60, 20, 30, 8, true);  // corners given bottom-right first
  // Face: filled inside, outlined at the inclusive corners.
  EXPECT_EQ(At(30, 45), 4);
  for (auto [x, y] : {std::pair{20, 30}, {40, 30}, {20, 60}, {40, 60}, {30, 30}, {20, 45}}) EXPECT_EQ(At(x, y), 15);
  // Depth (8, -6): the back edge and the receding edges.
  for (auto [x, y] : {std::pair{48, 54}, {48, 24}, {48, 40}, {44, 57}, {28, 24}, {36, 24}, {24, 27}, {44, 27}})
    EXPECT_EQ(At(x, y), 15) << x << "," << y;
  EXPECT_EQ(At(49, 24), 0);
  EXPECT_EQ(At(48, 55), 0);
  EXPECT_EQ(At(30, 23), 0);

  g.ClearScreen();
  g.Bar3D(20, 30, 40, 60, 8, false);  // no top: nothing above the face, the side open
  EXPECT_EQ(Count(15, 20, 20, 47, 29), 0);
  EXPECT_EQ(At(48, 40), 15);
  EXPECT_EQ(At(44, 57), 15);

  g.ClearScreen();
  g.Bar3D(20, 30, 40, 60, 0, false);  // a flat, outlined bar
  EXPECT_EQ(Count(15), 2 * 21 + 2 * 29);
  EXPECT_EQ(Count(4), 19 * 29);
}

TEST_F(FillsTest, FillPolyIsEvenOddClosedAndOutlined) {
  // A frame: the outer square and the inner square joined by a doubled edge, as one
  // polygon; both rings run the same way, so only even-odd leaves the hole empty.
  // clang-format off
  const PointType frame[] = {{0, 0},   {60, 0},  {60, 60}, {0, 60},  {0, 0}, {20, 20},
                             {40, 20}, {40, 40}, {20, 40}, {20, 20}};
  // clang-format on
  g.SetColor(15);
  g.SetFillStyle(SolidFill, 2);
  g.FillPoly(10, frame);
  EXPECT_EQ(Count(0, 21, 21, 39, 39), 19 * 19);     // the hole
  EXPECT_EQ(Count(2, 1, 1, 59, 19), 59 * 19 - 19);  // the frame's top part, less the doubled edge
  EXPECT_EQ(Count(15, 0, 0, 60, 0), 61);            // outlines
  EXPECT_EQ(Count(15, 20, 20, 40, 20), 21);
  EXPECT_EQ(At(10, 10), 15);                        // the doubled edge is drawn
  EXPECT_EQ(Count(0, 0, 61, 319, 199), 320 * 139);  // nothing below

  // A pentagram: its centre crosses two edges on each side and stays empty.
  g.ClearScreen();
  PointType star[5];
  for (int i = 0; i < 5; ++i) {
    const double a = (90 + 144 * i) * M_PI / 180;
    star[i] = {static_cast<int16_t>(std::lround(200 + 50 * std::cos(a))),
               static_cast<int16_t>(std::lround(100 - 50 * std::sin(a)))};
  }
  g.FillPoly(5, star);
  EXPECT_EQ(At(200, 100), 0);
  EXPECT_EQ(At(200, 60), 2);  // inside the top point
}

// Whether pixel (x, y) is filled, straight from the rule: the crossings of row y (edges
// from y0 up to y1, y0 <= y < y1) sorted, and x at or between the two of a pair.
bool FilledByTheRule(const std::vector<PointType>& p, int x, int y) {
  std::vector<std::pair<int64_t, int64_t>> cross;  // x = num / den, den > 0
  for (size_t i = 0; i < p.size(); ++i) {
    PointType a = p[i], b = p[(i + 1) % p.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    if (y < a.y || y >= b.y) continue;
    cross.push_back({int64_t{a.x} * (b.y - a.y) + int64_t{y - a.y} * (b.x - a.x), b.y - a.y});
  }
  auto less = [](const auto& u, const auto& v) { return u.first * v.second < v.first * u.second; };
  std::sort(cross.begin(), cross.end(), less);
  for (size_t k = 0; k + 1 < cross.size(); k += 2)
    if (cross[k].first <= int64_t{x} * cross[k].second && int64_t{x} * cross[k + 1].second <= cross[k + 1].first)
      return true;
  return false;
}

TEST_F(FillsTest, FillPolyFillsThePixelsTheRuleGives) {
  // Random polygons of 3 to 7 corners (one in ten of 17 to 24, more than a call keeps on
  // the stack), many thin and self-crossing, without their outline (a line pattern of no
  // pixels): every pixel against the rule, on the whole screen and in small viewports that
  // cut them on each side (the first rows and the columns clipped).
  struct View {
    int16_t x1, y1, x2, y2;
  };
  const View views[] = {{0, 0, 319, 199}, {110, 60, 150, 100}, {95, 45, 120, 70}, {140, 90, 170, 120}};
  std::mt19937 rng(19);
  g.SetLineStyle(UserBitLn, 0, NormWidth);
  g.SetFillStyle(SolidFill, 2);
  for (const View& v : views) {
    g.SetViewPort(v.x1, v.y1, v.x2, v.y2, true);
    for (int n = 0; n < 300; ++n) {
      std::vector<PointType> p(n % 10 == 8 ? 17 + rng() % 8 : 3 + rng() % 5);
      const int spread = n % 2 ? 8 : 60;  // small ones put several crossings in one pixel
      for (PointType& q : p)
        q = {static_cast<int16_t>(100 + rng() % spread), static_cast<int16_t>(50 + rng() % spread)};
      std::vector<PointType> relative = p;
      for (PointType& q : relative) q = {static_cast<int16_t>(q.x - v.x1), static_cast<int16_t>(q.y - v.y1)};
      std::fill(Fb(), Fb() + W() * H(), uint8_t{0});
      g.FillPoly(static_cast<uint16_t>(p.size()), relative.data());
      for (int y = 45; y < 115; ++y)
        for (int x = 95; x < 165; ++x) {
          const bool inside = x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2;
          ASSERT_EQ(At(x, y) == 2, inside && FilledByTheRule(p, x, y))
              << "view " << v.x1 << "," << v.y1 << " polygon " << n << " pixel " << x << "," << y;
        }
    }
  }
}

TEST_F(FillsTest, FillPolyIsExactForEdgesAcrossTheWholeCoordinateRange) {
  // Edges up to 65535 rows tall, entering the screen far from their ends: every pixel of
  // the screen against the rule.
  std::mt19937 rng(29);
  g.SetLineStyle(UserBitLn, 0, NormWidth);
  g.SetFillStyle(SolidFill, 2);
  auto coordinate = [&] { return static_cast<int16_t>(static_cast<int>(rng() % 65536) - 32768); };
  for (int n = 0; n < 60; ++n) {
    std::vector<PointType> p(3 + rng() % 4);
    for (PointType& q : p) q = {coordinate(), coordinate()};
    p[0] = {static_cast<int16_t>(rng() % 320), static_cast<int16_t>(rng() % 200)};  // a corner on the screen
    std::fill(Fb(), Fb() + W() * H(), uint8_t{0});
    g.FillPoly(static_cast<uint16_t>(p.size()), p.data());
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x)
        ASSERT_EQ(At(x, y) == 2, FilledByTheRule(p, x, y)) << "polygon " << n << " pixel " << x << "," << y;
  }
}

TEST_F(FillsTest, FillPolyIsItsFillWithTheClosedOutlineDrawnOver) {
  // The outline of a solid fill in its own colour is partly written with the rows: every
  // picture against the fill alone (a line pattern of no pixels) with DrawPoly's closed
  // outline over it. Random polygons (convex ones among them, thin, self-crossing, with
  // level sides and corners on one row; one in ten of 17 to 30 corners) in the outline's
  // colour or another, thin or thick, whole or cut by the viewport.
  std::mt19937 rng(23);
  for (int n = 0; n < 3000; ++n) {
    std::vector<PointType> p(n % 10 == 8 ? 17 + rng() % 14 : 2 + rng() % 7);
    const int spread = n % 3 == 0 ? 6 : n % 3 == 1 ? 24 : 70;
    if (n % 4 == 0) {  // convex: corners in order round a centre
      const double phase = rng() % 360, step = 360.0 / static_cast<double>(p.size());
      for (size_t k = 0; k < p.size(); ++k) {
        const double a = (phase + step * static_cast<double>(k) + rng() % 20) * M_PI / 180;
        p[k] = {static_cast<int16_t>(std::lround(130 + spread / 2.0 * std::cos(a))),
                static_cast<int16_t>(std::lround(80 + spread / 2.0 * std::sin(a)))};
      }
    } else {
      for (PointType& q : p)
        q = {static_cast<int16_t>(100 + rng() % spread), static_cast<int16_t>(50 + rng() % spread)};
    }
    const bool other_colour = n % 7 == 3, thick = n % 11 == 5, cut = n % 5 == 2;
    SCOPED_TRACE(::testing::Message() << "polygon " << n);
    auto draw = [&](bool expected) {
      std::fill(Fb(), Fb() + W() * H(), uint8_t{0});
      g.SetViewPort(cut ? 110 : 0, cut ? 60 : 0, cut ? 150 : 319, cut ? 100 : 199, true);
      std::vector<PointType> q = p;
      for (PointType& c : q)
        c = {static_cast<int16_t>(c.x - (cut ? 110 : 0)), static_cast<int16_t>(c.y - (cut ? 60 : 0))};
      g.SetColor(4);
      g.SetFillStyle(SolidFill, other_colour ? 2 : 4);
      g.SetLineStyle(expected ? UserBitLn : SolidLn, 0, thick ? ThickWidth : NormWidth);
      const uint64_t before = g.PixelsWritten();
      g.FillPoly(static_cast<uint16_t>(q.size()), q.data());
      if (expected) {
        g.SetLineStyle(SolidLn, 0, thick ? ThickWidth : NormWidth);
        q.push_back(q.front());
        g.DrawPoly(static_cast<uint16_t>(q.size()), q.data());
      }
      return std::pair{Snapshot(), g.PixelsWritten() - before};
    };
    const auto want = draw(true), got = draw(false);
    ASSERT_EQ(got.first, want.first);
    ASSERT_EQ(got.second, want.second);  // the pixels charged are the same too
  }
}

TEST_F(FillsTest, FillPolyRejectsBadCountsAndBoundsExtremePoints) {
  const PointType p[] = {{5, 5}, {50, 5}, {5, 50}};
  g.FillPoly(1, p);
  EXPECT_EQ(g.GraphResult(), grError);
  std::vector<PointType> many(9000, PointType{5, 5});
  g.FillPoly(static_cast<uint16_t>(many.size()), many.data());
  EXPECT_EQ(g.GraphResult(), grNoScanMem);
  EXPECT_EQ(Lit(), 0);

  g.FillPoly(2, p);  // two points: a line there and back
  EXPECT_EQ(g.GraphResult(), grOk);
  EXPECT_EQ(Lit(), 46);

  g.ClearScreen();
  g.SetViewPort(100, 50, 199, 149, true);
  const PointType huge[] = {{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32700}, {50, 50}};
  g.FillPoly(5, huge);
  EXPECT_EQ(Lit(), 100 * 100 - Count(0, 100, 50, 199, 149));
  EXPECT_GT(Lit(), 5000);
}

TEST_F(FillsTest, FillPolyOfNoRowsIsItsOutlineOnAThreadsFirstCall) {
  // A thread's first polygon has no scratch memory yet; one whose sides all lie on one row,
  // or whose slanted sides all lie outside the viewport, leaves it empty: only the outline.
  const struct {
    int16_t x1, y1, x2, y2;
    std::vector<PointType> p;
    int lit;
  } cases[] = {
      {0, 0, 319, 199, {{10, 20}, {60, 20}, {30, 20}}, 51},
      {0, 100, 319, 199, {{10, -20}, {60, 0}, {10, 0}}, 51},  // cut at its last row
  };
  for (const auto& c : cases) {
    g.ClearScreen();
    g.SetViewPort(c.x1, c.y1, c.x2, c.y2, true);
    std::thread([&] { g.FillPoly(static_cast<uint16_t>(c.p.size()), c.p.data()); }).join();
    EXPECT_EQ(g.GraphResult(), grOk);
    EXPECT_EQ(Lit(), c.lit);
  }
}

TEST_F(FillsTest, FillEllipseStaysInsideItsOutline) {
  g.SetColor(15);
  g.SetFillStyle(SolidFill, 3);
  g.FillEllipse(100, 100, 30, 12);
  EXPECT_EQ(At(100, 100), 3);
  EXPECT_EQ(At(130, 100), 15);
  EXPECT_EQ(At(100, 88), 15);
  EXPECT_EQ(At(131, 100), 0);
  // Every row: fill strictly between two outline pixels.
  for (int y = 89; y <= 111; ++y) {
    int first = -1, last = -1;
    for (int x = 60; x <= 140; ++x)
      if (At(x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_EQ(At(first, y), 15);
    EXPECT_EQ(At(last, y), 15);
    EXPECT_EQ(Count(0, first, y, last, y), 0);
    EXPECT_EQ(first + last, 200);
  }
}

TEST_F(FillsTest, SectorAndPieSliceFillTheWedgeAndOutlineIt) {
  g.SetColor(15);
  g.SetFillStyle(SolidFill, 5);
  g.Sector(100, 100, 0, 90, 40, 20);  // the upper right quarter
  EXPECT_EQ(At(110, 95), 5);
  EXPECT_EQ(At(90, 95), 0);
  EXPECT_EQ(At(110, 105), 0);
  EXPECT_EQ(Count(15, 100, 80, 100, 100), 21);   // the radius to 90 degrees
  EXPECT_EQ(Count(15, 100, 100, 140, 100), 41);  // and to 0 degrees
  ArcCoordsInfo a;
  g.GetArcCoords(a);
  EXPECT_EQ(std::vector<int>({a.x, a.y, a.xstart, a.ystart, a.xend, a.yend}),
            std::vector<int>({100, 100, 140, 100, 100, 80}));

  g.ClearScreen();
  g.SetAspectRatio(1, 2);
  g.PieSlice(100, 100, 270, 90, 40);  // the right half, through 0 degrees
  EXPECT_EQ(At(120, 90), 5);
  EXPECT_EQ(At(120, 110), 5);
  EXPECT_EQ(At(80, 100), 0);
  EXPECT_EQ(Count(15, 100, 80, 100, 120), 41);  // both radii, vertical radius 40 / 2
  EXPECT_EQ(At(100, 79), 0);
}

// A wedge whose box lies inside the clip rectangle is written by its own sweep of the rows;
// clipped to the pixels it draws (a clip rectangle inside the box: the general rows), it
// must write the same pixels and count the same work. Rays on row crossings, on the axes,
// through 0 degrees, tiny radii, pie slices under the aspect ratio; each in a fill that
// covers its outline, one that does not, and patterns with and without whole rows.
TEST_F(FillsTest, WedgesInsideTheClipAreTheWedgesTheClippedRowsDraw) {
  struct Wedge {
    uint16_t start, end, rx, ry;
    bool pie;
  };
  // clang-format off
  const Wedge wedges[] = {
      {0, 45, 20, 20, false},  {45, 90, 20, 20, false},   {0, 90, 17, 9, false},     {90, 180, 9, 17, false},
      {180, 270, 20, 20, false}, {270, 360, 13, 13, false}, {30, 300, 20, 20, false},  {300, 30, 20, 40, false},
      {135, 315, 30, 30, false}, {315, 45, 25, 12, false},  {200, 340, 40, 40, false}, {10, 11, 40, 12, false},
      {350, 10, 33, 21, false},  {100, 80, 19, 23, false},  {225, 135, 28, 28, false}, {0, 270, 1, 1, false},
      {90, 0, 2, 2, false},      {45, 225, 3, 3, false},    {0, 180, 0, 5, false},     {180, 360, 5, 0, false},
      {30, 300, 20, 0, true},    {60, 120, 35, 0, true},    {250, 20, 27, 0, true},    {0, 90, 2, 0, true},
  };
  // clang-format on
  struct Style {
    uint16_t pattern, fill_color, color;
  };
  const Style styles[] = {{SolidFill, 9, 9}, {SolidFill, 3, 15}, {HatchFill, 5, 14}, {UserFill, 6, 6}};
  const FillPatternType half_rows{0xFF, 0x00, 0xFF, 0x81, 0xFF, 0xFF, 0x18, 0x00};
  auto draw = [&](const Wedge& w, const Style& st, int16_t x, int16_t y) {
    g.SetColor(st.color);
    if (st.pattern == UserFill) g.SetFillPattern(half_rows, st.fill_color);
    else g.SetFillStyle(st.pattern, st.fill_color);
    const uint64_t before = g.PixelsWritten();
    if (w.pie) g.PieSlice(x, y, w.start, w.end, w.rx);
    else g.Sector(x, y, w.start, w.end, w.rx, w.ry);
    return g.PixelsWritten() - before;
  };
  auto background = [&] {
    g.SetViewPort(0, 0, static_cast<int16_t>(W() - 1), static_cast<int16_t>(H() - 1), true);
    g.SetFillStyle(SolidFill, 77);
    g.Bar(0, 0, static_cast<int16_t>(W() - 1), static_cast<int16_t>(H() - 1));
  };
  int compared = 0;
  for (const Wedge& w : wedges)
    for (const Style& st : styles) {
      SCOPED_TRACE(testing::Message() << (w.pie ? "pie " : "sector ") << w.start << "-" << w.end << " radii " << w.rx
                                      << "," << w.ry << ", pattern " << st.pattern);
      background();
      const uint64_t whole_work = draw(w, st, 160, 100);
      const std::vector<uint8_t> whole = Snapshot();
      int x1 = W(), y1 = H(), x2 = -1, y2 = -1;  // the pixels drawn
      for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
          if (whole[y * W() + x] != 77)
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
      uint16_t xasp = 0, yasp = 0;
      g.GetAspectRatio(xasp, yasp);
      const int ry = w.pie ? static_cast<int>(raster::AspectRadius(w.rx, xasp, yasp)) : w.ry;
      if (x1 == 160 - w.rx && x2 == 160 + w.rx && y1 == 100 - ry && y2 == 100 + ry)
        continue;  // no clip inside the box shows it all
      background();
      g.SetViewPort(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                    static_cast<int16_t>(y2), true);
      const uint64_t clipped_work = draw(w, st, static_cast<int16_t>(160 - x1), static_cast<int16_t>(100 - y1));
      EXPECT_EQ(Snapshot(), whole);
      EXPECT_EQ(clipped_work, whole_work);
      ++compared;
    }
  EXPECT_GE(compared, 80);
}

// A filled figure whose box lies inside the clip rectangle is written without clipping;
// cut by an edge, it must show exactly the visible part of the same figure drawn whole.
// The shifts are multiples of 8, so that the fill pattern stays aligned.
TEST_F(FillsTest, FiguresCutByTheScreensEdgesAreTheVisiblePartOfTheWholeOnes) {
  struct Figure {
    const char* name;
    std::function<void(Graphics&, int16_t, int16_t)> draw;
  };
  // clang-format off
  const Figure figures[] = {
      {"sector 30-300",  [](Graphics& g, int16_t x, int16_t y) { g.Sector(x, y, 30, 300, 40, 25); }},
      {"sector 300-30",  [](Graphics& g, int16_t x, int16_t y) { g.Sector(x, y, 300, 30, 20, 40); }},
      {"sector 45-135",  [](Graphics& g, int16_t x, int16_t y) { g.Sector(x, y, 45, 135, 33, 33); }},
      {"sector 90-270",  [](Graphics& g, int16_t x, int16_t y) { g.Sector(x, y, 90, 270, 37, 29); }},
      {"sector 200-340", [](Graphics& g, int16_t x, int16_t y) { g.Sector(x, y, 200, 340, 40, 40); }},
      {"sector 10-11",   [](Graphics& g, int16_t x, int16_t y) { g.Sector(x, y, 10, 11, 40, 12); }},
      {"pie 0-90",       [](Graphics& g, int16_t x, int16_t y) { g.PieSlice(x, y, 0, 90, 35); }},
      {"ellipse",        [](Graphics& g, int16_t x, int16_t y) { g.FillEllipse(x, y, 39, 21); }},
  };
  struct Style {
    uint16_t pattern, fill_color, color;
  };
  const Style styles[] = {{SolidFill, 9, 9}, {SolidFill, 3, 15}, {HatchFill, 5, 14}};
  const int shifts[][2] = {{-152, 0}, {152, 0}, {0, -96}, {0, 96}, {-152, -96}, {152, 96}};
  // clang-format on
  for (const Figure& f : figures)
    for (const Style& st : styles) {
      g.SetColor(st.color);
      g.SetFillStyle(st.pattern, st.fill_color);
      g.ClearScreen();
      f.draw(g, 160, 100);
      const std::vector<uint8_t> whole = Snapshot();
      for (const auto& shift : shifts) {
        SCOPED_TRACE(testing::Message() << f.name << ", pattern " << st.pattern << ", shift " << shift[0] << ","
                                        << shift[1]);
        g.ClearScreen();
        f.draw(g, static_cast<int16_t>(160 + shift[0]), static_cast<int16_t>(100 + shift[1]));
        int differ = 0;
        for (int y = 0; y < H(); ++y)
          for (int x = 0; x < W(); ++x) {
            const int sx = x - shift[0], sy = y - shift[1];
            const uint8_t expected = sx >= 0 && sy >= 0 && sx < W() && sy < H() ? whole[sy * W() + sx] : 0;
            differ += At(x, y) != expected;
          }
        EXPECT_EQ(differ, 0);
      }
    }
}

}  // namespace
}  // namespace qdv::test
