// The write mode animation: the figures of each cycle down to the last one, the colour of
// each cycle, the exclusive-or drawing shown over the background and over the fixed
// diagonals, and the fixed diagonals intact after every erase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/demos/demos.h"
#include "styles_watch.h"

namespace qdv {
namespace {

using test::TestMachine;

struct Figure {
  int left, top, right, bottom;
};

struct WriteModeCase {
  int mode;
  int step;
  int figures;  // figures in one cycle
  Figure last;  // the last figure of a cycle
};

const WriteModeCase kCases[] = {
    {0, 3, 30, {87, 87, 230, 86}},
    {1, 7, 24, {161, 161, 156, 212}},
};

std::string Corners(const char* name, int a, int b, int c, int d) {
  return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
         std::to_string(d) + ")";
}

void PrintTo(const WriteModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class WriteMode : public testing::TestWithParam<WriteModeCase> {};

// One cycle and five figures of the next: every pass draws, waits 50 ms and erases the same
// figure; the cycle ends at the worked last figure and the next starts at full size in the
// colour RandomColor gives. The fixed diagonals are drawn first in copy mode.
TEST_P(WriteMode, CyclesShrinkToTheLastFigureThenRestartInANewColour) {
  const WriteModeCase& c = GetParam();
  const test::ModeGeometry area = test::GeometryOf(c.mode);
  const int passes = c.figures + 5;
  TestMachine tm;
  tm.PressAfterPolls(passes);
  ASSERT_EQ(tm.RunScreen(c.mode, WriteModeDemo), 0);

  std::vector<std::string> calls =
      test::CallsNamed(tm, {"Line", "Rectangle", "Delay", "SetColor", "Random", "KeyPressed", "SetWriteMode"});
  const auto xor_on = std::find(calls.begin(), calls.end(), "SetWriteMode(1)");
  ASSERT_NE(xor_on, calls.end());
  const int w = area.Width(), h = area.Height();
  const std::vector<std::string> fixed = {"SetColor(15)", Corners("Line", 0, 0, w, h), Corners("Line", 0, h, w, 0)};
  EXPECT_EQ(std::vector<std::string>(xor_on - 3, xor_on), fixed);

  // The one cycle end of this run draws the next colour: Random(255) plus 1.
  const auto randoms = tm.calls.Named("Random");
  ASSERT_EQ(randoms.size(), 1u);
  const int random = *randoms[0].result;
  std::vector<std::string> expected;
  for (int pass = 0; pass < passes; ++pass) {
    const int j = pass % c.figures;
    const Figure f = {j * c.step, j * c.step, w - j * c.step, h - j * c.step};
    for (int twice = 0; twice < 2; ++twice) {
      expected.push_back(Corners("Line", f.left, f.top, f.right, f.bottom));
      expected.push_back(Corners("Line", f.left, f.bottom, f.right, f.top));
      expected.push_back(Corners("Rectangle", f.left, f.top, f.right, f.bottom));
      if (twice == 0) expected.push_back("Delay(50)");
    }
    if (j == c.figures - 1) {
      EXPECT_EQ(Corners("", f.left, f.top, f.right, f.bottom),
                Corners("", c.last.left, c.last.top, c.last.right, c.last.bottom));
      expected.push_back("Random(255)=" + std::to_string(random));
      expected.push_back("SetColor(" + std::to_string(random + 1) + ")");
    }
    expected.push_back(std::string("KeyPressed()=") + (pass == passes - 1 ? "1" : "0"));
  }
  expected.push_back("SetWriteMode(0)");
  const long shown = std::min<long>(calls.end() - (xor_on + 1), static_cast<long>(expected.size()));
  EXPECT_EQ(std::vector<std::string>(xor_on + 1, xor_on + 1 + shown), expected);
}

// Pixels: while a figure shows, each pixel is the drawing colour XOR what lies below (15 in
// the first cycle, the random colour in the next, XOR 15 over the fixed diagonals); after
// every erase the work area is exactly what it was before the animation began.
TEST_P(WriteMode, FiguresShowInExclusiveOrAndEveryEraseRestoresTheDiagonals) {
  const WriteModeCase& c = GetParam();
  const test::ModeGeometry area = test::GeometryOf(c.mode);
  const int passes = c.figures + 2;
  TestMachine tm;
  tm.PressAfterPolls(passes);

  std::vector<uint8_t> base;
  int diag_x = area.Width() / 4, diag_y = -1;  // a pixel of the first fixed diagonal only
  bool animating = false;
  int polls = 0, changed_polls = 0, delays = 0;
  std::vector<int> edge_pixel, diag_pixel;  // at each Delay: figure's top edge middle, diag_x/diag_y
  auto work_area = [&] {
    std::vector<uint8_t> out;
    for (int y = 0; y <= area.Height(); ++y)
      for (int x = 0; x <= area.Width(); ++x) out.push_back(test::WorkPixel(tm, c.mode, x, y));
    return out;
  };
  auto hook = [&](const TraceCall& call) {
    if (call.name == "SetWriteMode" && call.args == std::vector<int32_t>{1}) {
      animating = true;
      base = work_area();
      for (int y = 0; y < area.Height() / 2 && diag_y < 0; ++y)
        if (test::WorkPixel(tm, c.mode, diag_x, y) == 15) diag_y = y;
    } else if (call.name == "SetWriteMode") {
      animating = false;
    } else if (call.name == "KeyPressed" && animating) {
      ++polls;
      if (work_area() != base) ++changed_polls;
    } else if (call.name == "Delay") {
      const int j = delays++ % c.figures;
      edge_pixel.push_back(test::WorkPixel(tm, c.mode, area.Width() / 2, j * c.step));
      diag_pixel.push_back(test::WorkPixel(tm, c.mode, diag_x, diag_y));
    }
  };
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(c.mode, WriteModeDemo), 0);

  ASSERT_GE(diag_y, 0);
  EXPECT_EQ(polls, passes);
  EXPECT_EQ(changed_polls, 0);
  const auto randoms = tm.calls.Named("Random");
  ASSERT_EQ(randoms.size(), 1u);
  const int color = *randoms[0].result + 1;
  ASSERT_EQ(static_cast<int>(edge_pixel.size()), passes);
  // First cycle in 15: over the background 15, over the fixed diagonal 15 XOR 15.
  EXPECT_EQ(edge_pixel[0], 15);
  EXPECT_EQ(edge_pixel[1], 15);
  EXPECT_EQ(diag_pixel[0], 0);
  // The next cycle in the random colour.
  EXPECT_EQ(edge_pixel[c.figures], color);
  EXPECT_EQ(edge_pixel[c.figures + 1], color);
  EXPECT_EQ(diag_pixel[c.figures], color ^ 15);
}

INSTANTIATE_TEST_SUITE_P(Modes, WriteMode, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WriteModeCase>& info) {
                           return "Mode" + std::to_string(info.param.mode);
                         });

}  // namespace
}  // namespace qdv
