// The fill style screens: the twelve samples of each grid at the worked positions with
// their styles or patterns, the numbers centred under the predefined samples and none on
// the user screen; through the calls, and through the pixels of each sample's fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "program/demos/demos.h"
#include "styles_watch.h"

namespace qdv {
namespace {

using test::TestMachine;

struct GridCase {
  int mode;
  int h;               // cell height (the width is 48 in both modes)
  int rows[3];         // top of each row of samples
  int number_rows[3];  // top of the numbers under each row
  int last_bottom;     // bottom row of the last sample (its right column is 288)
};

const GridCase kGridCases[] = {
    {0, 34, {17, 68, 119}, {55, 106, 157}, 153},
    {1, 74, {37, 148, 259}, {115, 226, 337}, 333},
};

constexpr int kW = 48;
constexpr int kColumns[4] = {24, 96, 168, 240};
constexpr int kNumberColumns[4] = {48, 120, 192, 264};

const uint8_t kUserPatterns[12][8] = {
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC},
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}, {0x00, 0x10, 0x28, 0x44, 0x28, 0x10, 0x00, 0x00},
    {0x00, 0x6C, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00}, {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x3C, 0x3C, 0x3C, 0x00, 0x00}, {0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00},
    {0x00, 0x00, 0x22, 0x08, 0x00, 0x22, 0x1C, 0x00}, {0xFF, 0x7E, 0x3C, 0x18, 0x18, 0x3C, 0x7E, 0xFF},
    {0x00, 0x10, 0x10, 0x7C, 0x10, 0x10, 0x00, 0x00}, {0x00, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x00},
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << "mode " << c.mode; }

std::string Box(const char* name, int x, int y, int h) {
  return std::string(name) + "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + kW) + "," +
         std::to_string(y + h) + ")";
}

// The calls from the first one equal to `first` on, as many as `expected` holds.
std::vector<std::string> SliceFrom(const std::vector<std::string>& calls, const std::string& first, size_t count) {
  const auto at = std::find(calls.begin(), calls.end(), first);
  return {at, at + static_cast<long>(std::min(count, static_cast<size_t>(calls.end() - at)))};
}

// Lit pixels (colour 15) of each sample in an 8 x 8 window inside its outline: with the
// patterns tiled over the screen, any such window holds every pixel of the tile once.
std::vector<int> SampleFillCounts(const TestMachine& tm, const GridCase& c) {
  std::vector<int> counts;
  for (int n = 0; n < 12; ++n) {
    const int x0 = kColumns[n % 4] + 5, y0 = c.rows[n / 4] + 3;
    int lit = 0;
    for (int y = y0; y < y0 + 8; ++y)
      for (int x = x0; x < x0 + 8; ++x) lit += test::WorkPixel(tm, c.mode, x, y) == 15;
    counts.push_back(lit);
  }
  return counts;
}

// Each sample's outline corners are lit and the pixels just outside them are not.
void ExpectOutlines(const TestMachine& tm, const GridCase& c) {
  for (int n = 0; n < 12; ++n) {
    const int x = kColumns[n % 4], y = c.rows[n / 4];
    EXPECT_EQ(test::WorkPixel(tm, c.mode, x, y), 15) << "sample " << n;
    EXPECT_EQ(test::WorkPixel(tm, c.mode, x + kW, y + c.h), 15) << "sample " << n;
    EXPECT_EQ(test::WorkPixel(tm, c.mode, x - 1, y - 1), 0) << "sample " << n;
    EXPECT_EQ(test::WorkPixel(tm, c.mode, x + kW + 1, y + c.h + 1), 0) << "sample " << n;
  }
}

class FillGrids : public testing::TestWithParam<GridCase> {};

TEST_P(FillGrids, PredefinedStylesWithTheirNumbersCentredBelow) {
  const GridCase& c = GetParam();
  TestMachine tm;
  tm.Type(" ");
  std::vector<int> counts;
  auto hook = [&](const TraceCall& call) {
    if (call.name != "KeyPressed" || !counts.empty()) return;
    counts = SampleFillCounts(tm, c);
    ExpectOutlines(tm, c);
  };
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(c.mode, PredefinedFillDemo), 0);

  std::vector<std::string> expected;
  for (int n = 0; n < 12; ++n) {
    const int x = kColumns[n % 4], y = c.rows[n / 4];
    expected.push_back("SetFillStyle(" + std::to_string(n) + ",15)");
    expected.push_back(Box("Bar", x, y, c.h));
    expected.push_back(Box("Rectangle", x, y, c.h));
    expected.push_back("DrawTextAt(" + std::to_string(kNumberColumns[n % 4]) + "," +
                       std::to_string(c.number_rows[n / 4]) + ",\"" + std::to_string(n) + "\")");
  }
  EXPECT_EQ(expected[46], "Rectangle(240," + std::to_string(c.rows[2]) + ",288," + std::to_string(c.last_bottom) + ")");
  const auto calls = test::CallsNamed(tm, {"SetFillStyle", "Bar", "Rectangle", "DrawTextAt"});
  EXPECT_EQ(SliceFrom(calls, expected.front(), expected.size()), expected);

  // Empty leaves the sample clear, solid fills it, every other style is a pattern.
  ASSERT_EQ(counts.size(), 12u);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 64);
  for (int n = 2; n < 12; ++n) {
    EXPECT_GT(counts[n], 0) << "style " << n;
    EXPECT_LT(counts[n], 64) << "style " << n;
  }
}

TEST_P(FillGrids, UserPatternsWithoutNumbers) {
  const GridCase& c = GetParam();
  TestMachine tm;
  tm.Type(" ");
  std::vector<int> counts;
  auto hook = [&](const TraceCall& call) {
    if (call.name != "KeyPressed" || !counts.empty()) return;
    counts = SampleFillCounts(tm, c);
    ExpectOutlines(tm, c);
  };
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(c.mode, UserFillDemo), 0);

  std::vector<std::string> expected;
  for (int n = 0; n < 12; ++n) {
    const int x = kColumns[n % 4], y = c.rows[n / 4];
    std::string set = "SetFillPattern(";
    for (uint8_t b : kUserPatterns[n]) set += std::to_string(b) + ",";
    expected.push_back(set + "15)");
    expected.push_back(Box("Bar", x, y, c.h));
    expected.push_back(Box("Rectangle", x, y, c.h));
  }
  const auto calls = test::CallsNamed(tm, {"SetFillPattern", "Bar", "Rectangle", "DrawTextAt"});
  EXPECT_EQ(SliceFrom(calls, expected.front(), expected.size()), expected);
  // The only texts are the title and the key wait's status line.
  const auto texts = test::CallsNamed(tm, {"DrawTextAt"});
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "DrawTextAt(159,2,\"User defined fill styles\")");
  EXPECT_NE(texts[1].find("Esc aborts or press a key..."), std::string::npos);

  // Each sample shows its pattern's set bits, whatever the tile's alignment.
  ASSERT_EQ(counts.size(), 12u);
  for (int n = 0; n < 12; ++n) {
    int bits = 0;
    for (uint8_t b : kUserPatterns[n]) bits += std::popcount(b);
    EXPECT_EQ(counts[n], bits) << "pattern " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FillGrids, testing::ValuesIn(kGridCases),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

}  // namespace
}  // namespace qdv
