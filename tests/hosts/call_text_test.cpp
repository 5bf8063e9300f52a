// The study panel's lines: calls as the program writes them, and the library's state.
#include "runner/call_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "platform/operations.h"

namespace qdv {
namespace {

// Checks how recorded calls and library state become lines of text. The helper builds a record by
// hand: the numbers going in, followed by those that came out, then a text and a result if there
// is one. CallText writes a finished call, PendingCallText one that has not run yet, and CallLines
// joins equal neighbours into one line with a count. The names and the split between input and
// output depend on the operation, so the kOperations table is checked here as well.
CallRecorder::Stored Call(std::string name, std::vector<int32_t> args, std::string text = {},
                          std::optional<int32_t> result = std::nullopt) {
  return CallRecorder::Stored{std::move(name), std::move(args), std::move(text), result};
}

TEST(CallText, ReadsLikeTheProgram) {
  struct Case {
    CallRecorder::Stored call;
    uint32_t repeats;
    const char* line;
  };
  // A number is shown by its place in the call: in SetTextStyle the first 1 is TriplexFont and the
  // second VertDir. Numbers that came out follow an arrow, so InitGraph's four split into 0, 0 and
  // 11, 0. A text can be an argument, as in DrawText, or the result, as in GetModeName. Quotes and
  // backslashes in it are escaped, and the bytes 0xE0 and 0x01 are written in hex. FillPoly's
  // count is followed by its points in pairs.
  const Case cases[] = {
      {Call("Circle", {160, 100, 30}), 1, "Circle(160, 100, 30)"},
      {Call("SetFillStyle", {1, 4}), 1, "SetFillStyle(SolidFill, 4)"},
      {Call("SetFillStyle", {12, 4}), 1, "SetFillStyle(UserFill, 4)"},
      {Call("SetLineStyle", {4, 0x1F1F, 3}), 1, "SetLineStyle(UserBitLn, 0x1F1F, ThickWidth)"},
      {Call("SetTextStyle", {1, 1, 4}), 1, "SetTextStyle(TriplexFont, VertDir, 4)"},
      {Call("SetTextJustify", {1, 2}), 1, "SetTextJustify(CenterText, TopText)"},
      {Call("SetViewPort", {1, 13, 318, 186, 1}), 1, "SetViewPort(1, 13, 318, 186, true)"},
      {Call("PutImage", {20, 30, 1}), 1, "PutImage(20, 30, XorPut)"},
      {Call("SetWriteMode", {0}), 1, "SetWriteMode(CopyPut)"},
      {Call("DrawTextAt", {10, 4}, "Graphics device    : PLANE256"), 1,
       "DrawTextAt(10, 4, \"Graphics device    : PLANE256\")"},
      {Call("DrawText", {}, "\"a\\\xE0\x01"), 1, R"(DrawText("\"a\\\xE0\x01"))"},
      {Call("TextHeight", {}, "M", 8), 1, "TextHeight(\"M\") = 8"},
      {Call("GetAspectRatio", {10000, 8333}), 1, "GetAspectRatio() -> 10000, 8333"},
      {Call("GetLineStyle", {0, 0, 1}), 1, "GetLineStyle() -> SolidLn, 0x0000, NormWidth"},
      {Call("InitGraph", {0, 0, 11, 0}, ""), 1, "InitGraph(0, 0, \"\") -> 11, 0"},
      {Call("GetModeName", {0}, "320 x 200 x 256"), 1, "GetModeName(0) = \"320 x 200 x 256\""},
      {Call("FillPoly", {3, 1, 2, 3, 4, 5, 6}), 1, "FillPoly(3, (1, 2), (3, 4), (5, 6))"},
      {Call("KeyPressed", {}, {}, 0), 600, "KeyPressed() = false  x 600"},
      {Call("ReadKey", {}, {}, 27), 1, "ReadKey() = 27 (Esc)"},
      {Call("ReadKey", {}, {}, 'a'), 1, "ReadKey() = 97 'a'"},
      {Call("CallInterrupt", {0x10, 0x1017, 0, 256, 0, 0x9000}), 1,
       "CallInterrupt(0x10, AX=0x1017, BX=0x0000, CX=0x0100, DX=0x0000, ES=0x9000)"},
      {Call("Random", {16}, {}, 3), 1, "Random(16) = 3"},
  };
  // A count of 1 adds nothing to the line; 600 adds "x 600" at its end.
  for (const Case& c : cases) EXPECT_EQ(CallText(c.call, c.repeats), c.line);
  // About to run, a call shows only what it was given.
  EXPECT_EQ(PendingCallText(Call("FillPoly", {5})), "FillPoly(5, ...)");
  // Bar has all its values before it runs, so its line is complete. FillPoly above was given the
  // count alone, and dots stand for its points.
  EXPECT_EQ(PendingCallText(Call("Bar", {1, 2, 3, 4})), "Bar(1, 2, 3, 4)");
}

// The operations table that the trace, the panel and the trace files share: one row per
// name, each value of a kind the text knows how to show.
TEST(Operations, OneRowPerNameAndEveryValueOfAKnownKind) {
  std::set<std::string_view> names;
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(std::string(op.name));
    // insert reports false for a name already in the set, so a repeated row fails here.
    EXPECT_TRUE(names.insert(op.name).second) << "a second row";
    for (std::string_view kinds : {op.in, op.out}) {
      // A letter outside this list would be a kind the text cannot show.
      EXPECT_EQ(kinds.find_first_not_of("nbhxLWFfdHVPp"), std::string_view::npos) << kinds;
      // find gives the first 'p', and that one must be the last letter, so a row can hold no
      // second 'p' and nothing after the points.
      const size_t points = kinds.find('p');
      EXPECT_TRUE(points == std::string_view::npos || points + 1 == kinds.size()) << "points come last";
    }
    EXPECT_TRUE(op.text == 0 || op.text == 'i' || op.text == 'o');
    EXPECT_TRUE(op.result == 'n' || op.result == 'b' || op.result == 'k');
    // Comparing addresses proves that the lookup returns this very row, not another with the same
    // name.
    EXPECT_EQ(FindOperation(op.name), &op);
  }
  EXPECT_EQ(FindOperation("NoSuchCall"), nullptr);
}

TEST(CallText, IdenticalCallsInARowAreOneLine) {
  CallLines lines;
  // Add returns true when the call joined the line before it and false when it began a new one.
  // The result counts in the comparison: the third KeyPressed has the same name and arguments but
  // gives 1, so it starts a line of its own.
  EXPECT_FALSE(lines.Add(Call("KeyPressed", {}, {}, 0)));
  EXPECT_TRUE(lines.Add(Call("KeyPressed", {}, {}, 0)));
  EXPECT_FALSE(lines.Add(Call("KeyPressed", {}, {}, 1)));  // another result
  EXPECT_FALSE(lines.Add(Call("ReadKey", {}, {}, 32)));
  EXPECT_EQ(lines.Text(), "KeyPressed() = false  x 2\nKeyPressed() = true\nReadKey() = 32 (Space)\n");
}

TEST(CallText, StateLinesNameEveryPart) {
  LibraryState st;
  st.graphics = true;
  st.color = 4;
  st.fill_pattern = 7;
  st.fill_color = 2;
  st.line_style = 4;
  st.line_pattern = 0xF0F0;
  st.line_thickness = 3;
  st.write_mode = 1;
  // The four edges differ, so a swapped pair would show in the viewport line.
  st.view_x1 = 1, st.view_y1 = 13, st.view_x2 = 318, st.view_y2 = 186, st.clip = true;
  st.x = 5, st.y = -2;
  // The same number gives different names by field: 0 is HorizDir for the direction and BottomText
  // for vert, while 1 is CenterText for horiz.
  st.font = 3, st.direction = 0, st.char_size = 2, st.horiz = 1, st.vert = 0;
  st.xasp = 8333, st.yasp = 10000;
  EXPECT_EQ(StateLines(st), (std::vector<std::string>{
                                "Colour        4   background 0",
                                "Fill          HatchFill, colour 2",
                                "Line          UserBitLn 0xF0F0, ThickWidth",
                                "Write mode    XorPut",
                                "Viewport      (1, 13)-(318, 186) clip on",
                                "Position      (5, -2)",
                                "Text          SansSerifFont, HorizDir, size 2",
                                "Justify       CenterText, BottomText",
                                "Aspect ratio  8333 : 10000",
                            }));
}

}  // namespace
}  // namespace qdv
