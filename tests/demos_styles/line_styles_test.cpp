// The line style screens: the predefined styles' lines, labels and numbers at the worked
// positions in both widths, and the user patterns growing one bit per line across the work
// area; checked through the calls and, for the solid and full-pattern lines, the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/demos/demos.h"
#include "styles_watch.h"

namespace qdv {
namespace {

using test::TestMachine;

struct LineCase {
  int mode;
  int line_end;    // last row of the lines, y2 - 40 (work area)
  int number_top;  // top of the style numbers, y2 - 30
};

const LineCase kLineCases[] = {{0, 146, 156}, {1, 346, 356}};

void PrintTo(const LineCase& c, std::ostream* os) { *os << "mode " << c.mode; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

class PredefinedLines : public testing::TestWithParam<LineCase> {};

TEST_P(PredefinedLines, BothGroupsStandAtTheWorkedPositions) {
  const LineCase& c = GetParam();
  TestMachine tm;
  tm.Type(" ");
  ASSERT_EQ(tm.RunScreen(c.mode, PredefinedLineDemo), 0);

  const int xs[] = {35, 63, 91, 119, 203, 231, 259, 287};
  std::vector<std::string> expected;
  for (int k = 0; k < 8; ++k) {
    const int style = k % 4, thickness = k < 4 ? 1 : 3;
    const std::string x = std::to_string(xs[k]);
    if (style == 0) {
      expected.push_back("SetTextJustify(0,2)");
      expected.push_back("DrawTextAt(" + x + ",10," + Quoted(k < 4 ? "NormWidth" : "ThickWidth") + ")");
      expected.push_back("SetTextJustify(1,2)");
    }
    expected.push_back("SetLineStyle(" + std::to_string(style) + ",0," + std::to_string(thickness) + ")");
    expected.push_back("Line(" + x + ",30," + x + "," + std::to_string(c.line_end) + ")");
    expected.push_back("DrawTextAt(" + x + "," + std::to_string(c.number_top) + "," + Quoted(std::to_string(style)) +
                       ")");
  }
  std::vector<std::string> calls = test::CallsNamed(tm, {"SetTextJustify", "DrawTextAt", "SetLineStyle", "Line"});
  // The window's title comes first; the key wait's status line follows the drawing.
  ASSERT_GE(calls.size(), expected.size() + 1);
  const auto view = std::find(calls.begin(), calls.end(), expected.front());
  ASSERT_NE(view, calls.end());
  EXPECT_EQ(
      std::vector<std::string>(view, view + static_cast<long>(std::min(expected.size(), size_t(calls.end() - view)))),
      expected);
}

// Pixels of the solid lines just before the key wait: normal width covers one column, thick
// width three, both from row 30 to the last row exactly.
TEST_P(PredefinedLines, SolidLinesCoverTheirColumnsFromRow30ToTheEnd) {
  const LineCase& c = GetParam();
  TestMachine tm;
  tm.Type(" ");
  struct Column {
    int x;
    bool lit_at_30, lit_at_end, lit_above, lit_below, lit_mid;
  };
  std::vector<Column> columns;
  bool done = false;
  auto hook = [&](const TraceCall& call) {
    if (call.name != "KeyPressed" || done) return;
    done = true;
    for (int x : {34, 35, 36, 201, 202, 203, 204, 205}) {
      auto lit = [&](int y) { return test::WorkPixel(tm, c.mode, x, y) == 15; };
      columns.push_back({x, lit(30), lit(c.line_end), lit(29), lit(c.line_end + 1), lit((30 + c.line_end) / 2)});
    }
  };
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(c.mode, PredefinedLineDemo), 0);
  for (const Column& col : columns) {
    const bool on_line = col.x == 35 || (col.x >= 202 && col.x <= 204);
    EXPECT_EQ(col.lit_mid, on_line) << "x " << col.x;
    EXPECT_EQ(col.lit_at_30, on_line) << "x " << col.x;
    EXPECT_EQ(col.lit_at_end, on_line) << "x " << col.x;
    EXPECT_FALSE(col.lit_above) << "x " << col.x;
    EXPECT_FALSE(col.lit_below) << "x " << col.x;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PredefinedLines, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

class UserLines : public testing::TestWithParam<int> {};

// 62 lines at x = 4, 9, ... 309, patterns 0x0001, 0x0003, ... 0xFFFF and again, the last
// 0x3FFF, each from row 10 to 10 rows above the work area's bottom.
TEST_P(UserLines, SixtyTwoLinesWithPatternsGrowingOneBitEach) {
  const int mode = GetParam();
  const int bottom = test::GeometryOf(mode).Height() - 10;
  TestMachine tm;
  std::vector<uint8_t> full_column, first_column;  // x = 79 (pattern 0xFFFF) and x = 4 (0x0001)
  auto hook = [&](const TraceCall& call) {
    if (call.name != "KeyPressed" || !full_column.empty()) return;
    for (int y = 9; y <= bottom + 1; ++y) {
      full_column.push_back(test::WorkPixel(tm, mode, 79, y));
      first_column.push_back(test::WorkPixel(tm, mode, 4, y));
    }
  };
  tm.Type(" ");
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(mode, UserLineDemo), 0);

  std::vector<std::string> calls = test::CallsNamed(tm, {"SetLineStyle", "Line"});
  // The window's border sets the solid style first; the key wait's status line after.
  ASSERT_EQ(calls.front(), "SetLineStyle(0,0,1)");
  std::vector<std::string> expected;
  for (int k = 0; k < 62; ++k) {
    const int pattern = (1 << (k % 16 + 1)) - 1;
    const std::string x = std::to_string(4 + 5 * k);
    expected.push_back("SetLineStyle(4," + std::to_string(pattern) + ",1)");
    expected.push_back("Line(" + x + ",10," + x + "," + std::to_string(bottom) + ")");
  }
  EXPECT_EQ(expected[122], "SetLineStyle(4,16383,1)");  // 0x3FFF
  EXPECT_EQ(expected[123], "Line(309,10,309," + std::to_string(bottom) + ")");
  calls.erase(calls.begin());
  calls.resize(std::min(calls.size(), expected.size() + 1));
  expected.push_back("SetLineStyle(0,0,1)");  // the status line of the key wait
  EXPECT_EQ(calls, expected);

  // The full pattern is a solid line from row 10 to the end; the single bit lights about
  // one pixel in 16.
  ASSERT_EQ(full_column.size(), static_cast<size_t>(bottom - 7));
  EXPECT_EQ(full_column.front(), 0);
  EXPECT_EQ(full_column.back(), 0);
  for (size_t i = 1; i + 1 < full_column.size(); ++i) ASSERT_EQ(full_column[i], 15) << "row " << i + 9;
  const long lit = std::count(first_column.begin(), first_column.end(), 15);
  const long length = bottom - 10 + 1;
  EXPECT_GE(lit, length / 16);
  EXPECT_LE(lit, length / 16 + 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, UserLines, testing::Values(0, 1),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
}  // namespace qdv
