// The geometry and chart screens in both modes, with the driver's own aspect ratio and
// with chosen ones: the worked layout of each screen checked through the arguments of its
// drawing calls, and a few results checked through the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chart_screen_support.h"
#include "program/demos/demos.h"

namespace qdv {
namespace {

using test::ChartRun;
using test::RunChart;

// Spells a call the way CallRecorder::Format does, since the two are compared as strings: Circle
// with 158, 86 and 102 gives Circle(158,86,102), without any spaces.
std::string Call(const std::string& name, const std::vector<int>& args) {
  std::string s = name + "(";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + std::to_string(args[i]);
  return s + ")";
}
std::string Text(int x, int y, const std::string& text) {
  return "DrawTextAt(" + std::to_string(x) + "," + std::to_string(y) + ",\"" + text + "\")";
}

// ---- Aspect ratio circles ------------------------------------------------------------------

struct AspectCase {
  int mode;
  uint16_t preset_xasp, preset_yasp;  // 0: the driver's own
  uint16_t xasp, yasp;                // the ratio the screen finds
  // r is the radius of the opening circle, and step is what the radius loses from one circle to
  // the next within the two sets.
  int cx, cy, r, step;
  // The first set takes off 0 to 29 steps and the second 1 to 30: 102 - 29 * 3 = 15 and 102 - 30 *
  // 3 = 12, or 222 - 29 * 7 = 19 and 222 - 30 * 7 = 12.
  int last_flat, last_tall;  // the smallest radius of each set
};

TEST(AspectRatioScreen, TwoSetsOfThirtyCirclesThenTheRatioIsBack) {
  const AspectCase cases[] = {
      {0, 0, 0, 8333, 10000, 158, 86, 102, 3, 15, 12},
      {1, 0, 0, 16667, 10000, 158, 186, 222, 7, 19, 12},
      {0, 5, 6, 5, 6, 158, 86, 102, 3, 15, 12},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", ratio " + std::to_string(c.xasp) + "/" + std::to_string(c.yasp));
    const ChartRun run = RunChart(c.mode, AspectRatioDemo, c.preset_xasp, c.preset_yasp);
    ASSERT_EQ(run.exit_code, 0);
    // RunChart's own preset and read-back of the ratio fall outside the body's range, so only the
    // screen's calls are matched here.
    std::vector<std::string> expected = {Call("Circle", {c.cx, c.cy, c.r}), Call("GetAspectRatio", {c.xasp, c.yasp})};
    for (int i = 1; i <= 30; ++i) {
      expected.push_back(Call("SetAspectRatio", {c.xasp, c.yasp + 319 * i}));
      // The first circle of this set has the opening circle's radius again, now under a changed
      // ratio; the set below begins one step smaller.
      expected.push_back(Call("Circle", {c.cx, c.cy, c.r - (i - 1) * c.step}));
    }
    for (int i = 1; i <= 30; ++i) {
      expected.push_back(Call("SetAspectRatio", {c.xasp + 319 * i, c.yasp}));
      expected.push_back(Call("Circle", {c.cx, c.cy, c.r - i * c.step}));
    }
    expected.push_back(Call("SetAspectRatio", {c.xasp, c.yasp}));
    EXPECT_EQ(run.Body({"Circle", "GetAspectRatio", "SetAspectRatio"}), expected);
    // Two calls come first and each circle takes two more, so circle i of the 60 sits at index 2 *
    // i + 1. These two checks tie the loops above to the hand-worked radii of the table.
    EXPECT_EQ(expected[2 * 30 + 1], Call("Circle", {c.cx, c.cy, c.last_flat}));
    EXPECT_EQ(expected[2 * 60 + 1], Call("Circle", {c.cx, c.cy, c.last_tall}));
    EXPECT_EQ(run.xasp_after, c.xasp);
    EXPECT_EQ(run.yasp_after, c.yasp);
  }
}

// ---- Chord star ------------------------------------------------------------------------------

struct StarCase {
  int mode;
  uint16_t xasp, yasp;  // 0: the driver's own
  int cx, cy, r;
  // Each axis is rounded first, then Y is corrected with truncation. For point 1 (24 degrees, r
  // 86, ratio 8333/10000) X is 158 + 79 = 237; Y has 35 rows, corrected to 29, and 86 - 29 = 57.
  // For point 7 the 18 rows give 14.9994, cut to 14, hence 72.
  std::pair<int, int> p0, p1, p7;  // points 0, 1 and 7 (168 degrees)
};

TEST(ChordStarScreen, FifteenPointsJoinedByEveryChordFromTheLowerIndex) {
  const StarCase cases[] = {
      {0, 0, 0, 158, 86, 86, {244, 86}, {237, 57}, {74, 72}},
      {0, 1, 1, 158, 86, 86, {244, 86}, {237, 51}, {74, 68}},
      {0, 1, 2, 158, 86, 134, {292, 86}, {280, 59}, {27, 72}},
      // Taller than wide: searched from 0, so the star stays inside the work area.
      {1, 0, 0, 158, 186, 101, {259, 186}, {250, 118}, {59, 151}},
  };
  for (const StarCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", ratio " + std::to_string(c.xasp) + "/" + std::to_string(c.yasp));
    const ChartRun run = RunChart(c.mode, LineToDemo, c.xasp, c.yasp);
    ASSERT_EQ(run.exit_code, 0);
    const std::vector<CallRecorder::Stored> body = run.BodyCalls({"Circle", "MoveTo", "LineTo"});
    // One circle, then a MoveTo and a LineTo for each pair i <= j of 15 points: 15 * 16 / 2 = 120
    // pairs. The count includes the pairs i = j, where the line ends on its own start.
    ASSERT_EQ(body.size(), 1u + 2 * 120);
    EXPECT_EQ(CallRecorder::Format(body[0]), Call("Circle", {c.cx, c.cy, c.r}));

    // The first point's chords reach every point in index order.
    std::vector<std::pair<int, int>> points;
    // Index 0 is the circle and index 1 the first MoveTo, so the LineTo calls from point 0 stand
    // at 2, 4, up to 30. The points are read from the screen's own calls, and only three are
    // checked against the table; the loops below then check that the later chords reuse the same
    // coordinates.
    for (int j = 0; j < 15; ++j) points.push_back({body[2 + 2 * j].args[0], body[2 + 2 * j].args[1]});
    EXPECT_EQ(points[0], c.p0);
    EXPECT_EQ(points[1], c.p1);
    EXPECT_EQ(points[7], c.p7);

    size_t at = 1;
    for (int i = 0; i < 15; ++i) {
      // at runs on across both loops, so a missing or swapped chord shifts all comparisons after
      // it.
      for (int j = i; j < 15; ++j, at += 2) {
        EXPECT_EQ(CallRecorder::Format(body[at]), Call("MoveTo", {points[i].first, points[i].second}));
        EXPECT_EQ(CallRecorder::Format(body[at + 1]), Call("LineTo", {points[j].first, points[j].second}));
      }
    }
  }
}

// ---- Relative-move figure ------------------------------------------------------------------

struct FigureCase {
  int mode;
  // Absolute screen coordinates, while the points below are relative to this viewport's corner.
  std::vector<int> viewport;  // the widened viewport
  // The starting point and the cell size; the corners and inner edges are whole cells away from
  // it, e.g. P6 = (71 + 35, 45 - 21) = (106, 24) in the first case.
  int x0, y0, u, v;
  // P11 equals P5, so the outline is closed.
  std::vector<std::pair<int, int>> corners;      // P5 to P11
  std::vector<std::pair<int, int>> inner_edges;  // the position after each of the 14 calls
};

TEST(RelativeFigureScreen, FrameFilledAroundTheFigureThenInnerEdges) {
  const FigureCase cases[] = {
      // clang-format off
      {0, {0, 12, 319, 187}, 71, 24, 35, 21,
       {{71, 45}, {106, 24}, {246, 24}, {246, 129}, {211, 150}, {71, 150}, {71, 45}},
       {{106, 24}, {106, 129}, {176, 129}, {176, 66}, {211, 45}, {211, 150}, {211, 45}, {141, 45}, {141, 108},
        {106, 129}, {141, 108}, {176, 108}, {176, 66}, {141, 66}}},
      {1, {0, 12, 319, 387}, 71, 49, 35, 46,
       {{71, 95}, {106, 49}, {246, 49}, {246, 279}, {211, 325}, {71, 325}, {71, 95}},
       {{106, 49}, {106, 279}, {176, 279}, {176, 141}, {211, 95}, {211, 325}, {211, 95}, {141, 95}, {141, 233},
        {106, 279}, {141, 233}, {176, 233}, {176, 141}, {141, 141}}},
      // clang-format on
  };
  for (const FigureCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    const ChartRun run = RunChart(c.mode, LineRelDemo);
    ASSERT_EQ(run.exit_code, 0);
    const std::vector<CallRecorder::Stored> body =
        run.BodyCalls({"SetViewPort", "MoveTo", "MoveRel", "LineRel", "GetX", "GetY", "SetFillPattern", "FillPoly"});
    // The viewport and the start, seven corners of one relative move and two position reads each,
    // the pattern and the polygon, then the 14 inner edges. The fixed indexes below rely on this
    // layout.
    ASSERT_EQ(body.size(), 2u + 7 * 3 + 2 + 14);
    std::vector<int> vp = c.viewport;
    vp.push_back(1);
    // This viewport starts at row 12, so BodyCalls does not take it for the full-screen one that
    // ends the body.
    EXPECT_EQ(CallRecorder::Format(body[0]), Call("SetViewPort", vp));
    EXPECT_EQ(CallRecorder::Format(body[1]), Call("MoveTo", {c.x0, c.y0}));
    for (int k = 0; k < 7; ++k) {
      // Corner k uses indexes 2 + 3 * k to 4 + 3 * k: the relative move, GetX and GetY. Only the
      // positions read back are compared, so the figure is checked by where the moves lead.
      EXPECT_EQ(CallRecorder::Format(body[3 + 3 * k]), "GetX()=" + std::to_string(c.corners[k].first));
      EXPECT_EQ(CallRecorder::Format(body[4 + 3 * k]), "GetY()=" + std::to_string(c.corners[k].second));
    }
    EXPECT_EQ(CallRecorder::Format(body[23]), "SetFillPattern(0,16,40,68,40,16,0,0,15)");
    const int w = c.viewport[2] - c.viewport[0], h = c.viewport[3] - c.viewport[1];
    // 12 is the point count: five for the frame, which returns to its first corner, and seven for
    // the figure. As P11 equals P5, the closing edge back to (0,0) runs over the edge that led to
    // the figure, which leaves the figure as a hole in the filled frame.
    std::vector<int> polygon = {12, 0, 0, w, 0, w, h, 0, h, 0, 0};
    for (const auto& [x, y] : c.corners) polygon.insert(polygon.end(), {x, y});
    EXPECT_EQ(CallRecorder::Format(body[24]), Call("FillPoly", polygon));

    // Line or move by whole cells from P11; three moves, the rest lines.
    int x = c.corners.back().first, y = c.corners.back().second;
    // These steps go back along edges that are already drawn, e.g. k = 6 from (211,150) up to
    // (211,45), so nothing needs drawing.
    const std::vector<size_t> moves = {0, 6, 10, 12};
    for (size_t k = 0; k < 14; ++k) {
      const CallRecorder::Stored& call = body[25 + k];
      const bool move = std::find(moves.begin(), moves.end(), k) != moves.end();
      EXPECT_EQ(call.name, move ? "MoveRel" : "LineRel") << "inner edge " << k + 1;
      // A remainder of 0 holds for negative offsets too, so this accepts steps in both directions.
      EXPECT_EQ(call.args[0] % c.u, 0);
      EXPECT_EQ(call.args[1] % c.v, 0);
      // The position is summed from the arguments alone, starting at P11, because the screen does
      // not read it back here.
      x += call.args[0];
      y += call.args[1];
      EXPECT_EQ(std::make_pair(x, y), c.inner_edges[k]) << "inner edge " << k + 1;
    }
  }
}

TEST(RelativeFigureScreen, PatternCoversTheFrameAndTheFigureStaysClear) {
  const ChartRun run = RunChart(0, LineRelDemo);
  ASSERT_EQ(run.exit_code, 0);
  // The diamond's row 1 has its one pixel in column 3 (screen-aligned).
  EXPECT_EQ(run.Pixel(19, 33), 15);
  EXPECT_EQ(run.Pixel(20, 33), 0);
  // Shifting by whole multiples of 8 keeps the place in the 8 x 8 pattern: 299 is still column 3
  // and 161 still row 1.
  EXPECT_EQ(run.Pixel(19 + 8 * 35, 33 + 8 * 16), 15);  // right of the figure, near the bottom
  EXPECT_EQ(run.Pixel(150, 100), 0);                   // inside the figure
  // Viewport row 70 lies on the edge from (106,24) to (106,129); the 12 turns it into a screen
  // row.
  EXPECT_EQ(run.Pixel(106, 12 + 70), 15);              // the inner edge at x0 + u
  EXPECT_EQ(run.Pixel(160, 12), 15);                   // the outer ring on the border's row
}

// ---- Pie chart -------------------------------------------------------------------------------

struct PieCase {
  int mode;
  uint16_t xasp, yasp;  // 0: the driver's own
  // The lift is truncated: 10 * 8333 / 10000 gives 8, 10 * 3 / 4 gives 7.
  int cx, cy, r, lift;  // lift: the corrected 10 that slice 1 is pulled up by
  // Label references before the letter width: slices 1 and 2 add it, 3 and 4 subtract it.
  std::pair<int, int> labels[4];
};

TEST(PieChartScreen, SlicesAndLabelsFollowTheAspectRatio) {
  const PieCase cases[] = {
      {0, 0, 0, 158, 106, 58, 8, {{209, 64}, {181, 150}, {90, 106}, {136, 62}}},
      {0, 1, 1, 158, 106, 57, 10, {{208, 56}, {180, 158}, {91, 106}, {137, 53}}},
      {0, 5, 6, 158, 106, 58, 8, {{209, 64}, {181, 150}, {90, 106}, {136, 61}}},
      // The 10 is corrected together with Y (41 rows, not 33 + 7); -59 corrects to -44.
      {0, 3, 4, 158, 106, 64, 7, {{213, 65}, {183, 150}, {84, 106}, {134, 62}}},
      // Taller than wide: searched from 0, so the pie stays inside the work area.
      {1, 0, 0, 158, 206, 63, 16, {{213, 115}, {183, 302}, {85, 206}, {134, 110}}},
  };
  for (const PieCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", ratio " + std::to_string(c.xasp) + "/" + std::to_string(c.yasp));
    const ChartRun run = RunChart(c.mode, PieChartDemo, c.xasp, c.yasp);
    ASSERT_EQ(run.exit_code, 0);
    const std::vector<CallRecorder::Stored> body = run.BodyCalls(
        {"SetTextStyle", "SetTextJustify", "DrawTextAt", "SetFillStyle", "PieSlice", "TextWidth", "Random"});
    // Four heading calls, then six for each slice in a fixed order, from Random to DrawTextAt.
    ASSERT_EQ(body.size(), 4u + 4 * 6);
    std::vector<std::string> got;
    for (const auto& call : body) got.push_back(CallRecorder::Format(call));

    // clang-format off
    std::vector<std::string> expected = {"SetTextStyle(1,0,4)", "SetTextJustify(1,2)",
                                         Text(c.cx, 0, "This is a pie chart!"), "SetTextStyle(1,0,3)"};
    // clang-format on
    struct Slice {
      int pattern, x, y, start, end, horiz, vert, side;
      const char* text;
    };
    // The angles cover the circle once: 90 + 135 + 90 + 45 = 360. Slices 1 and 3 are pulled out by
    // 10, one to the right and up, the other to the left only. For the two left-hand labels horiz
    // becomes 2 and side becomes -1 together, so the text is moved away from the pie.
    const Slice slices[4] = {{1, c.cx + 10, c.cy - c.lift, 0, 90, 0, 0, 1, "25 %"},
                             {7, c.cx, c.cy, 225, 360, 0, 2, 1, "37.5 %"},
                             {9, c.cx - 10, c.cy, 135, 225, 2, 1, -1, "25 %"},
                             {10, c.cx, c.cy, 90, 135, 2, 0, -1, "12.5 %"}};
    for (int k = 0; k < 4; ++k) {
      const size_t at = 4 + 6 * k;
      ASSERT_EQ(body[at].name, "Random");
      ASSERT_EQ(body[at + 4].name, "TextWidth");
      // Colour and letter width come from the recorded results, so the test depends on neither the
      // random seed nor the font's metrics. Adding 1 turns the draw 0..254 into 1..255, so no
      // slice gets colour 0.
      const int color = *body[at].result + 1;
      const int w = *body[at + 4].result;
      EXPECT_GT(w, 0);
      const Slice& s = slices[k];
      expected.push_back("Random(255)=" + std::to_string(color - 1));
      expected.push_back(Call("SetFillStyle", {s.pattern, color}));
      expected.push_back(Call("PieSlice", {s.x, s.y, s.start, s.end, c.r}));
      expected.push_back(Call("SetTextJustify", {s.horiz, s.vert}));
      expected.push_back("TextWidth(\"H\")=" + std::to_string(w));
      expected.push_back(Text(c.labels[k].first + s.side * w, c.labels[k].second, s.text));
    }
    EXPECT_EQ(got, expected);
  }
}

// ---- Bar charts ------------------------------------------------------------------------------

struct BarCase {
  const char* name;
  void (*screen)();
  int mode;
  const char* heading;
  std::vector<int> viewport;  // the chart viewport, absolute
  // Both lists are relative to the viewport. The x list has one entry more than there are bars.
  std::vector<int> y_ticks, x_ticks;
  std::vector<std::vector<int>> bars;  // left, top, right, bottom
  std::vector<int> patterns;
  int first_label, depth;  // depth 0: 2-D bars
};

TEST(BarChartScreens, TicksBarsAndLabelsFromTheWorkAreaAndTheFontHeight) {
  // Each tick is rounded from the one before. The axis is 217 - 2 * 24 = 169 wide: five bars give
  // steps of 33.8, so 24 + 33.8 becomes 58 and the last tick 194, while seven give about 24.14,
  // which rounds to 24 every time. Both modes are equally wide and share these lists.
  const std::vector<int> x2d = {24, 58, 92, 126, 160, 194};
  const std::vector<int> x3d = {24, 48, 72, 96, 120, 144, 168, 192};
  auto bars2d = [&](std::vector<int> tops, int bottom) {
    std::vector<std::vector<int>> out;
    // A 2-D bar spans from its tick to the next, so neighbours share an edge and x2d must hold one
    // tick more than there are tops.
    for (size_t k = 0; k < tops.size(); ++k) out.push_back({x2d[k], tops[k], x2d[k + 1], bottom});
    return out;
  };
  auto bars3d = [&](std::vector<int> tops, int bottom) {
    std::vector<std::vector<int>> out;
    // A width of 18 plus the depth of 6 fills the step of 24, so the side face ends at the next
    // tick.
    for (size_t k = 0; k < tops.size(); ++k) out.push_back({x3d[k], tops[k], x3d[k] + 18, bottom});
    return out;
  };
  // clang-format off
  const BarCase cases[] = {
      {"2-D, 320 x 200", BarDemo, 0, "These are 2D bars !", {51, 43, 268, 176}, {109, 92, 75, 58, 41, 24}, x2d,
       {{24, 92, 58, 108}, {58, 58, 92, 108}, {92, 24, 126, 108}, {126, 75, 160, 108}, {160, 41, 194, 108}},
       {1, 3, 10, 5, 9}, 1, 0},
      {"3-D, 320 x 200", Bar3DDemo, 0, "These are 3D bars !", {51, 53, 268, 176}, {99, 84, 69, 54, 39, 24}, x3d,
       {{24, 84, 42, 98}, {48, 54, 66, 98}, {72, 69, 90, 98}, {96, 24, 114, 98}, {120, 39, 138, 98},
        {144, 69, 162, 98}, {168, 84, 186, 98}},
       {1, 2, 3, 4, 5, 6, 7}, 0, 6},
      {"2-D, 320 x 400", BarDemo, 1, "These are 2D bars !", {51, 43, 268, 376}, {309, 252, 195, 138, 81, 24}, x2d,
       bars2d({252, 138, 24, 195, 81}, 308), {1, 3, 10, 5, 9}, 1, 0},
      {"3-D, 320 x 400", Bar3DDemo, 1, "These are 3D bars !", {51, 53, 268, 376}, {299, 244, 189, 134, 79, 24}, x3d,
       bars3d({244, 134, 189, 24, 79, 189, 244}, 298), {1, 2, 3, 4, 5, 6, 7}, 0, 6},
  };
  // clang-format on
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartRun run = RunChart(c.mode, c.screen);
    ASSERT_EQ(run.exit_code, 0);
    const std::vector<CallRecorder::Stored> body =
        run.BodyCalls({"GetViewPort", "SetViewPort", "SetTextJustify", "SetTextStyle", "DrawTextAt", "Line", "SetColor",
                       "SetFillStyle", "Random", "Bar", "Rectangle", "Bar3D"});
    std::vector<std::string> got;
    for (const auto& call : body) got.push_back(CallRecorder::Format(call));

    const int w = c.viewport[2] - c.viewport[0], h = c.viewport[3] - c.viewport[1];
    // m is the margin around the axes, and base is the row of the x axis. In the first case h =
    // 133 and base = 109; the five y steps are then (109 - 24) / 5 = 17, and the bars end at 108,
    // one row above the axis.
    const int m = 24, base = h - m;
    std::vector<std::string> expected = {
        Call("GetViewPort", {1, 13, 318, run.height - 14, 1}),
        "SetTextJustify(1,2)",
        "SetTextStyle(1,0,4)",
        Text(159, 6, c.heading),
        "SetTextStyle(0,0,1)",
        Call("SetViewPort", {c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3], 1}),
        Call("GetViewPort", {c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3], 1}),
        Call("Line", {m, m, m, base}),
        Call("Line", {m, base, w - m, base}),
        "SetTextJustify(1,1)"};
    for (size_t i = 0; i < c.y_ticks.size(); ++i) {
      expected.push_back(Call("Line", {m / 2, c.y_ticks[i], m, c.y_ticks[i]}));
      expected.push_back(Text(0, c.y_ticks[i], std::to_string(i)));
    }
    expected.push_back("SetTextJustify(1,2)");
    std::vector<int> colors;
    for (size_t k = 0; k < c.x_ticks.size(); ++k) {
      const int x = c.x_ticks[k];
      expected.push_back("SetColor(15)");
      // The tick points downwards from the axis: with h = 133 it runs from 109 to 133 - 3 - 12 =
      // 118, and its label stands at 121.
      expected.push_back(Call("Line", {x, base, x, (h - 3) - m / 2}));
      expected.push_back(Text(x, h - m / 2, std::to_string(c.first_label + static_cast<int>(k))));
      // The last tick closes the axis and has no bar after it.
      if (k == c.bars.size()) break;
      // The size of the expected list serves as an index into the real calls, which works while
      // both lists agree one to one.
      const size_t random_at = expected.size();
      // If the calls run short or differ here, -1 stands in for the colour, so the test reports a
      // mismatch instead of reading past the end.
      const int color = random_at < body.size() && body[random_at].result ? *body[random_at].result + 1 : -1;
      colors.push_back(color);
      const std::vector<int>& b = c.bars[k];
      expected.push_back("Random(255)=" + std::to_string(color - 1));
      expected.push_back(Call("SetFillStyle", {c.patterns[k], color}));
      expected.push_back(Call("SetColor", {color}));
      if (c.depth == 0) {
        expected.push_back(Call("Bar", b));
        expected.push_back(Call("Rectangle", b));
      } else {
        expected.push_back(Call("Bar3D", {b[0], b[1], b[2], b[3], c.depth, 1}));
      }
    }
    EXPECT_EQ(got, expected);

    // Bar 1 is solid: its middle shows its colour; the y axis above it is white.
    const std::vector<int>& b = c.bars[0];
    // In the first case this is viewport point (41,100), so screen pixel (92,143).
    EXPECT_EQ(run.Pixel(c.viewport[0] + (b[0] + b[2]) / 2, c.viewport[1] + (b[1] + b[3]) / 2), colors[0]);
    EXPECT_EQ(run.Pixel(c.viewport[0] + m, c.viewport[1] + m + 2), 15);
  }
}

}  // namespace
}  // namespace qdv
