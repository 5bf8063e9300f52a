// The status report: its eighteen lines right after start-up in both modes, the snapshot
// taken before the window opens, names of codes outside their tables, and what shows.
#include <gtest/gtest.h>
#include <qdv/names.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "program/demos/demos.h"
#include "program/frame/frame.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

// The report's lines as drawn: every DrawTextAt but the title and the status line.
std::vector<std::string> ReportLines(const test::TestMachine& tm) {
  std::vector<std::string> lines;
  for (const std::string& call : tm.ScreenCalls())
    if (call.rfind("DrawTextAt(10,", 0) == 0) lines.push_back(call);
  return lines;
}

std::vector<std::string> Expected(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (size_t k = 0; k < texts.size(); ++k)
    out.push_back("DrawTextAt(10," + std::to_string(4 + 10 * k) + ",\"" + texts[k] + "\")");
  return out;
}

uint8_t PaletteSize(test::TestMachine& tm) {
  PaletteInfo palette;
  tm.graphics.GetPalette(palette);
  return palette.size;
}

TEST(StatusReport, AfterStartUp) {
  struct Case {
    int mode;
    const char* mode_name;
    const char* max_y;
  } cases[] = {{0, "320 x 200 x 256", "199"}, {1, "320 x 400 x 256", "399"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    test::TestMachine tm;
    tm.Type(" ");
    ASSERT_EQ(tm.RunScreen(c.mode, ShowStatusReport), 0);
    const std::string screen = std::string("(0, 0, 319, ") + c.max_y + ")";
    EXPECT_EQ(ReportLines(tm),
              // clang-format off
              Expected({"Graphics device    : PLANE256",
                        std::string("Graphics mode      : ") + c.mode_name,
                        "Screen resolution  : " + screen,
                        "Current view port  : " + screen,
                        "Clipping           : ON",
                        "Current position   : (0, 0)",
                        "Palette entries    : " + std::to_string(PaletteSize(tm)),
                        "GetMaxColor        : 255",
                        "Current color      : 15",
                        "Line style         : SolidLn",
                        "Line thickness     : 1",
                        "Current fill style : SolidFill",
                        "Current fill color : 255",
                        "Current font       : DefaultFont",
                        "Text direction     : HorizDir",
                        "Character size     : 1",
                        "Horizontal justify : LeftText",
                        "Vertical justify   : TopText"}));
    // clang-format on
    // The names and the snapshot come before the window opens (its first call sets colour 15).
    std::vector<std::string> first;
    for (size_t i = tm.screen_start; i < tm.screen_start + 9 && i < tm.calls.calls().size(); ++i)
      first.push_back(tm.calls.calls()[i].name);
    // clang-format off
    EXPECT_EQ(first, (std::vector<std::string>{"GetDriverName", "GetGraphMode", "GetModeName", "GetViewPort",
                                               "GetLineStyle", "GetFillStyle", "GetTextStyle", "GetPalette",
                                               "SetColor"}));
    // clang-format on
    const std::vector<std::string> calls = tm.ScreenCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DrawTextAt(159,2,\"Status report after InitGraph\")"),
              calls.end());
  }
}

// The state start-up would not leave: what the report shows comes from before the window,
// except position and colour, which it reads after; a fill pattern of its own (12) has no
// name and shows its number.
TEST(StatusReport, ShowsTheStateFoundBeforeTheWindow) {
  test::TestMachine tm;
  tm.Type(" ");
  ASSERT_EQ(tm.RunScreen(1,
                         [] {
                           SetViewPort(20, 30, 200, 150, false);
                           MoveTo(5, 6);
                           SetColor(3);
                           SetLineStyle(DashedLn, 0, ThickWidth);
                           const FillPatternType pattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
                           SetFillPattern(pattern, 9);
                           SetTextStyle(SansSerifFont, VertDir, 3);
                           SetTextJustify(RightText, BottomText);
                           ShowStatusReport();
                         }),
            0);
  // clang-format off
  EXPECT_EQ(ReportLines(tm), Expected({
      "Graphics device    : PLANE256", "Graphics mode      : 320 x 400 x 256",
      "Screen resolution  : (0, 0, 319, 399)", "Current view port  : (20, 30, 200, 150)",
      "Clipping           : ON", "Current position   : (0, 0)",
      "Palette entries    : " + std::to_string(PaletteSize(tm)), "GetMaxColor        : 255",
      "Current color      : 15", "Line style         : DashedLn", "Line thickness     : 3",
      "Current fill style : 12", "Current fill color : 9", "Current font       : SansSerifFont",
      "Text direction     : VertDir", "Character size     : 3", "Horizontal justify : RightText",
      "Vertical justify   : BottomText"}));
  // clang-format on
}

TEST(StatusReport, CodesOutsideTheirTablesShowTheirNumber) {
  struct Case {
    std::span<const std::string_view> table;
    uint16_t code;
    const char* text;
    // clang-format off
  } cases[] = {
      {FontNames, 0, "DefaultFont"},         {FontNames, 4, "GothicFont"},
      {FontNames, 5, "5"},                   {LineStyleNames, 4, "UserBitLn"},
      {LineStyleNames, 65535, "65535"},      {FillStyleNames, 11, "CloseDotFill"},
      {FillStyleNames, 12, "12"},            {TextDirectionNames, 1, "VertDir"},
      {TextDirectionNames, 2, "2"},          {HorizJustifyNames, 2, "RightText"},
      {HorizJustifyNames, 3, "3"},           {VertJustifyNames, 1, "CenterText"},
      {VertJustifyNames, 3, "3"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(NameOfCode(c.table.data(), c.table.size(), c.code), c.text) << c.code;
}

// What the user sees: the lines in colour 15 down the work area; in the 320 x 200 mode the
// last line lies below the work area (clipped), in the 320 x 400 mode all eighteen show.
TEST(StatusReport, LinesOnScreen) {
  struct Case {
    int mode;
    int visible_lines;
  } cases[] = {{0, 17}, {1, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    test::TestMachine tm;
    tm.capture_pages = true;
    tm.PressAfterPolls(1);
    ASSERT_EQ(tm.RunScreen(c.mode, ShowStatusReport), 0);
    ASSERT_EQ(tm.pages.size(), 1u);
    const test::Picture& p = tm.pages[0];
    for (int k = 0; k < c.visible_lines; ++k) {
      const int top = 13 + 4 + 10 * k;  // absolute: the work area starts at row 13
      EXPECT_TRUE(p.AnyLit(11, top, 100, top + 7)) << "line " << k + 1;
      for (int y = top; y < top + 8; ++y)
        for (int x = 1; x < 319; ++x) ASSERT_TRUE(p.At(x, y) == 0 || p.At(x, y) == 15) << x << "," << y;
    }
    EXPECT_FALSE(p.AnyLit(1, 13, 10, 13 + 173)) << "left margin";
  }
}

}  // namespace
}  // namespace qdv
