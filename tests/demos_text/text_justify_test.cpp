// The text justification screen: every anchor in both modes, from the work area's size and
// the metrics the library reported while the screen ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/demos/demos.h"
#include "program/frame/frame.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

using Call = CallRecorder::Stored;

TEST(TextJustify, Anchors) {
  struct Case {
    int mode;
    int height;  // y2 - y1 of the work area
  } cases[] = {{0, 173}, {1, 373}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    test::TestMachine tm;
    tm.Type(" ");
    ASSERT_EQ(tm.RunScreen(c.mode, TextJustifyDemo), 0);
    // The screen's own calls: from the window's work area to the closing status line.
    const std::vector<Call>& calls = tm.calls.calls();
    size_t from = tm.screen_start;
    while (from < calls.size() && !(calls[from].name == "SetViewPort" && calls[from].args[0] == 1)) ++from;
    ASSERT_LT(from, calls.size());
    std::vector<std::string> got;
    std::vector<int32_t> metric;  // results of TextWidth and TextHeight, in order
    for (size_t i = from + 1; i < calls.size(); ++i) {
      if (calls[i].name == "SetViewPort") break;
      got.push_back(CallRecorder::Format(calls[i]));
      if (calls[i].name == "TextWidth" || calls[i].name == "TextHeight") metric.push_back(calls[i].result.value_or(0));
    }
    ASSERT_EQ(metric.size(), 7u);
    for (int32_t m : metric) EXPECT_GT(m, 0);
    const auto M = [](const char* op, int32_t v) { return std::string(op) + "=" + std::to_string(v); };
    const std::string y2 = std::to_string(13 + c.height);
    // clang-format off
    std::vector<std::string> expected = {
        "GetViewPort(1,13,318," + y2 + ",1)",
        "SetTextStyle(1,1,4)", "SetTextJustify(1,0)", M("TextWidth(\"M\")", metric[0]),
        "DrawTextAt(" + std::to_string(2 * metric[0]) + "," + std::to_string(c.height - 2) + ",\"Vertical\")",
        "SetTextStyle(1,0,4)", "SetTextJustify(0,2)", M("TextWidth(\"M\")", metric[1]),
        "DrawTextAt(" + std::to_string(2 * metric[1]) + ",2,\"Horizontal\")",
        "SetTextJustify(1,1)", M("TextHeight(\"H\")", metric[2])};
    // clang-format on
    int32_t y = metric[2];
    for (int s = 1; s <= 4; ++s) {
      const int32_t h = metric[2 + s];
      y += h;
      expected.push_back("SetTextStyle(1,0," + std::to_string(s) + ")");
      expected.push_back(M("TextHeight(\"M\")", h));
      expected.push_back("DrawTextAt(158," + std::to_string(y) + ",\"Size " + std::to_string(s) + "\")");
    }
    y += metric[6] / 2;
    for (const std::string& line :
         {std::string("SetTextJustify(1,2)"), std::string("SetUserCharSize(5,6,3,2)"),
          std::string("SetTextStyle(1,0,0)"), "DrawTextAt(158," + std::to_string(y) + ",\"User defined size!\")"})
      expected.push_back(line);
    EXPECT_EQ(got, expected);
  }
}

// On screen, in the 320 x 200 mode: the texts are drawn, none passes the work area's
// bottom, and the size lines stack down the middle.
TEST(TextJustify, DrawnPage) {
  test::TestMachine tm;
  tm.capture_pages = true;
  tm.PressAfterPolls(1);
  ASSERT_EQ(tm.RunScreen(0, TextJustifyDemo), 0);
  ASSERT_EQ(tm.pages.size(), 1u);
  const test::Picture& p = tm.pages[0];
  EXPECT_TRUE(p.AnyLit(1, 13, 60, 186));          // the vertical text near the left edge
  EXPECT_TRUE(p.AnyLit(61, 14, 318, 40));         // "Horizontal" along the top
  EXPECT_TRUE(p.AnyLit(140, 60, 178, 150));       // the size lines around the centre
  EXPECT_FALSE(p.AnyLit(1, 13 + 172, 318, 186));  // bottom 2 rows stay clear
}

}  // namespace
}  // namespace qdv
