// The charts' arithmetic on its own, fed the aspect ratios of the worked examples directly:
// aspect correction (32-bit product, truncation toward zero, low 16 bits), polar offsets,
// rounding halves away from zero, and the radius searches with their fit fallback.
#include "program/demos/charts/chart_math.h"

#include <gtest/gtest.h>

namespace qdv::charts {
namespace {

TEST(ChartMath, AdjustForAspectTruncatesTowardZeroAndKeepsLow16Bits) {
  struct Case {
    int16_t value;
    uint16_t xasp, yasp;
    int16_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {57, 1, 1, 57},         {-57, 1, 1, -57},  {3, 1, 2, 1},          {-3, 1, 2, -1},
      {57, 5, 6, 47},         {58, 5, 6, 48},    {-52, 5, 6, -43},      {86, 8333, 10000, 71},
      {10, 16667, 10000, 16}, {-10, 16667, 10000, -16},
      // The product needs 32 bits; the quotient's low 16 bits are returned.
      {32767, 65535, 65535, 32767}, {-32768, 65535, 65535, -32768}, {1000, 100, 1, -31072},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(AdjustForAspect(c.value, c.xasp, c.yasp), c.expected) << c.value << " x " << c.xasp << " / " << c.yasp;
}

TEST(ChartMath, RoundToPixelGoesHalvesAwayFromZero) {
  const struct {
    double value;
    int16_t expected;
  } cases[] = {{87.5, 88}, {-87.5, -88}, {0.5, 1}, {-0.5, -1}, {0.49999, 0}, {57.8, 58}, {-52.4, -52}};
  for (const auto& c : cases) EXPECT_EQ(RoundToPixel(c.value), c.expected) << c.value;
}

TEST(ChartMath, PolarToXYRoundsEachAxis) {
  const struct {
    uint16_t angle, radius;
    int16_t x, y;
  } cases[] = {{45, 57, 40, 40}, {293, 57, 22, -52}, {180, 57, -57, 0},   {112, 57, -21, 53},
               {0, 57, 57, 0},   {90, 57, 0, 57},    {270, 100, 0, -100}, {45, 0, 0, 0}};
  for (const auto& c : cases) {
    int16_t x = 99, y = 99;
    PolarToXY(c.angle, c.radius, x, y);
    EXPECT_EQ(x, c.x) << c.angle << " deg, r " << c.radius;
    EXPECT_EQ(y, c.y) << c.angle << " deg, r " << c.radius;
  }
}

// The work areas of the two modes: 317 x 173 and 317 x 373.
struct RadiusCase {
  int16_t width, height;
  uint16_t xasp, yasp;
  int16_t star, pie;
};

TEST(ChartMath, RadiusSearchesGrowToTheirBound) {
  const RadiusCase cases[] = {
      {317, 173, 1, 1, 86, 57},           // both already reach the bound
      {317, 173, 1, 2, 134, 96},          // flattened: both grow
      {317, 173, 5, 6, 86, 58},           // 47 < 48 grows the pie by one
      {317, 173, 8333, 10000, 86, 58},    // the 320 x 200 mode's own ratio
      {317, 373, 1, 1, 167, 124},         // the star does not fit, searched from 0
      {317, 373, 16667, 10000, 101, 63},  // the 320 x 400 mode's own ratio: both from 0
  };
  for (const RadiusCase& c : cases) {
    EXPECT_EQ(ChordStarRadius(c.width, c.height, c.xasp, c.yasp), c.star) << c.xasp << "/" << c.yasp;
    EXPECT_EQ(PieRadius(c.width, c.height, c.xasp, c.yasp), c.pie) << c.xasp << "/" << c.yasp;
  }
}

TEST(ChartMath, RadiusSearchesEndWhenTheBoundCannotBeReached) {
  // Factors this small never lift the corrected radius to the bound: the searches stop
  // at the largest 16-bit radius instead of wrapping round for ever.
  EXPECT_EQ(ChordStarRadius(317, 173, 1, 65535), 32767);
  EXPECT_EQ(PieRadius(317, 173, 1, 65535), 32767);
}

TEST(ChartMath, TicksAreRoundedFromThePreviousTick) {
  // x step 33.8 of the 2-D chart: from the origin 24 the sixth tick is 194, not 193.
  int16_t x = 24;
  const int16_t expected[] = {58, 92, 126, 160, 194};
  for (int16_t tick : expected) {
    x = NextTick(x, 33.8);
    EXPECT_EQ(x, tick);
  }
  EXPECT_EQ(NextTick(10, -0.5), 10);  // 9.5 rounds away from zero
  EXPECT_EQ(NextTick(-10, 0.5), -10);
}

}  // namespace
}  // namespace qdv::charts
