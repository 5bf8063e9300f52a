// Viewport, styles, write mode, aspect ratio and palette state; drawing without graphics.
#include <functional>

#include "canvas.h"

namespace qdv::test {
namespace {

using StateTest = Canvas;

// Sets the library's state through g and reads it back through its getters, the screen and the
// video's colour table. GraphResult tells whether a call was accepted; a refused one must leave
// the earlier state as it was. The viewport has the widest effect, since it moves the origin for
// drawing and reading and resets the current position. The last test builds a Graphics without
// starting graphics and expects calls to report that and draw nothing.
TEST_F(StateTest, BadArgumentsSetErrorAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(Graphics&)> call;
  };
  // The viewport rows break one rule each, and 320 and 200 are the first values beyond a 320 x 200
  // screen. Thickness 2 lies between the two accepted widths, 1 and 3.
  const Case cases[] = {
      {"viewport x1 < 0", [](Graphics& g) { g.SetViewPort(-1, 0, 10, 10, true); }},
      {"viewport y1 < 0", [](Graphics& g) { g.SetViewPort(0, -1, 10, 10, true); }},
      {"viewport x2 > max", [](Graphics& g) { g.SetViewPort(0, 0, 320, 10, true); }},
      {"viewport y2 > max", [](Graphics& g) { g.SetViewPort(0, 0, 10, 200, true); }},
      {"viewport x1 > x2", [](Graphics& g) { g.SetViewPort(11, 0, 10, 10, true); }},
      {"viewport y1 > y2", [](Graphics& g) { g.SetViewPort(0, 11, 10, 10, true); }},
      {"line style 5", [](Graphics& g) { g.SetLineStyle(5, 0, 1); }},
      {"thickness 2", [](Graphics& g) { g.SetLineStyle(0, 0, 2); }},
      {"fill pattern 13", [](Graphics& g) { g.SetFillStyle(13, 4); }},
      {"write mode 2", [](Graphics& g) { g.SetWriteMode(2); }},
      {"write mode -1", [](Graphics& g) { g.SetWriteMode(-1); }},
      {"aspect x 0", [](Graphics& g) { g.SetAspectRatio(0, 5); }},
      {"aspect y 0", [](Graphics& g) { g.SetAspectRatio(5, 0); }},
      {"palette index 256", [](Graphics& g) { g.SetRGBPalette(256, 1, 2, 3); }},
      {"palette index -1", [](Graphics& g) { g.SetRGBPalette(-1, 1, 2, 3); }},
  };
  // These values are unlike one another, so a reset or a mix-up shows. MoveTo comes after
  // SetViewPort, which would put the position back to (0, 0).
  g.SetViewPort(5, 6, 100, 90, false);
  g.SetLineStyle(DashedLn, 0, ThickWidth);
  g.SetFillStyle(HatchFill, 7);
  g.SetAspectRatio(3, 4);
  g.MoveTo(9, 8);
  // A copy, not a reference, so it keeps the colours from before the calls.
  const DacTable dac = machine.video().Dac();
  // Nothing is set again between cases, so state damaged by one call fails the later cases too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call(g);
    EXPECT_EQ(g.GraphResult(), grError);
    ViewPortInfo v;
    g.GetViewPort(v);
    EXPECT_EQ(std::vector<int>({v.x1, v.y1, v.x2, v.y2, v.clip}), std::vector<int>({5, 6, 100, 90, 0}));
    LineStyleInfo l;
    g.GetLineStyle(l);
    EXPECT_EQ(l.style, DashedLn);
    EXPECT_EQ(l.thickness, ThickWidth);
    FillStyleInfo f;
    g.GetFillStyle(f);
    EXPECT_EQ(f.pattern, HatchFill);
    uint16_t xa = 0, ya = 0;
    g.GetAspectRatio(xa, ya);
    EXPECT_EQ(xa, 3);
    EXPECT_EQ(ya, 4);
    EXPECT_EQ(g.GetX(), 9);
    EXPECT_EQ(g.GetY(), 8);
    EXPECT_TRUE(machine.video().Dac() == dac);
  }
}

TEST_F(StateTest, ViewportMovesOriginAndResetsPosition) {
  g.MoveTo(30, 40);
  // Local (0, 0) is now screen (10, 20), which is why the pixel below is found there.
  g.SetViewPort(10, 20, 319, 199, true);
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  g.PutPixel(0, 0, 9);
  EXPECT_EQ(At(10, 20), 9);
  EXPECT_EQ(g.GetPixel(0, 0), 9);
  // Reading is not limited to the viewport, even with clipping on: (-10, -20) reaches the screen's
  // corner. One column further left is off the screen and reads as 0.
  EXPECT_EQ(g.GetPixel(-10, -20), At(0, 0));
  EXPECT_EQ(g.GetPixel(-11, 0), 0);  // outside the screen
  EXPECT_EQ(g.GetPixel(400, 0), 0);
  g.MoveRel(32767, 1);
  g.MoveRel(1, 0);  // wraps like a 16-bit coordinate
  EXPECT_EQ(g.GetX(), -32768);
}

TEST_F(StateTest, ClearViewPortAndClearScreen) {
  // Filling with 5 first makes 0 the mark of a cleared pixel.
  g.SetFillStyle(SolidFill, 5);
  g.Bar(0, 0, 319, 199);
  g.SetViewPort(10, 10, 19, 19, true);
  g.MoveTo(3, 3);
  g.ClearViewPort();
  // The viewport is 10 x 10. The first count shows that 100 pixels were cleared on the whole
  // screen, the second that they all lie inside it.
  EXPECT_EQ(Count(0), 100);
  EXPECT_EQ(Count(0, 10, 10, 19, 19), 100);
  EXPECT_EQ(g.GetX(), 0);
  g.MoveTo(3, 3);
  // Clears beyond the viewport and resets the position, but keeps the viewport itself, as x1
  // shows.
  g.ClearScreen();
  EXPECT_EQ(Count(0), W() * H());
  EXPECT_EQ(g.GetY(), 0);
  ViewPortInfo v;
  g.GetViewPort(v);
  EXPECT_EQ(v.x1, 10);
}

// The whole viewport is cleared whether drawing is clipped to it or not, and the pacer is
// charged its bytes only (no drawing's set-up).
TEST_F(StateTest, ClearViewPortClearsTheViewportClippedOrNotAndIsChargedItsBytes) {
  for (const bool clip : {true, false}) {
    SCOPED_TRACE(clip);
    // The small viewport of the first round is still set in the second, and would keep the bar
    // from filling the screen.
    g.SetViewPort(0, 0, 319, 199, true);
    g.SetFillStyle(SolidFill, 5);
    g.Bar(0, 0, 319, 199);
    g.SetViewPort(300, 190, 319, 199, clip);
    // The counters run on, so they are read after the bar to leave its work out. The viewport's 20
    // x 10 pixels at one byte each make the 200 bytes.
    const CallWork before = g.Work();
    g.ClearViewPort();
    const CallWork work = g.Work() - before;
    EXPECT_EQ(Count(0), 200);
    EXPECT_EQ(Count(0, 300, 190, 319, 199), 200);
    EXPECT_EQ(work.drawings, 0u);
    EXPECT_EQ(work.block_bytes, 200u);
    EXPECT_EQ(work.figure_pixels + work.curve_pixels + work.fill_rows, 0u);
  }
}

TEST_F(StateTest, ColoursKeepTheLowByteAndPaletteIsMasked) {
  g.SetColor(0x1234);
  EXPECT_EQ(g.GetColor(), 0x34);
  g.SetFillStyle(SolidFill, 0x1FF);
  FillStyleInfo f;
  g.GetFillStyle(f);
  EXPECT_EQ(f.color, 0xFF);
  FillPatternType p{1, 2, 3, 4, 5, 6, 7, 8};
  // Setting a pattern also selects it: the style becomes UserFill without a call to SetFillStyle.
  g.SetFillPattern(p, 3);
  g.GetFillStyle(f);
  EXPECT_EQ(f.pattern, UserFill);
  FillPatternType back{};
  g.GetFillPattern(back);
  EXPECT_EQ(back, p);

  // Each part keeps its low six bits: 74 becomes 10, -1 becomes 63, and 63 stays. An index has
  // three entries in the table, so 200 starts at 600.
  g.SetRGBPalette(200, 64 + 10, -1, 63);
  EXPECT_EQ(g.GraphResult(), grOk);
  const DacTable& dac = machine.video().Dac();
  EXPECT_EQ(dac[600], 10);
  EXPECT_EQ(dac[601], 63);
  EXPECT_EQ(dac[602], 63);

  PaletteInfo pal;
  g.GetPalette(pal);
  EXPECT_EQ(pal.size, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pal.colors[i], i);
}

// The machine exists but no graphics mode was started, so each call must stop before it touches
// the screen. GetPixel has no pixel to read and gives 0.
TEST(StateWithoutGraphics, DrawingDoesNothingAndReportsNoInit) {
  Machine machine;
  Graphics g(machine);
  // clang-format off
  const std::function<void(Graphics&)> calls[] = {
      [](Graphics& g) { g.Line(0, 0, 10, 10); },
      [](Graphics& g) { g.Bar(0, 0, 10, 10); },
      [](Graphics& g) { g.Circle(5, 5, 5); },
      [](Graphics& g) { g.PutPixel(1, 1, 1); },
      [](Graphics& g) { g.FloodFill(1, 1, 1); },
      [](Graphics& g) { g.ClearScreen(); },
      [](Graphics& g) { PointType p[3] = {{0, 0}, {5, 0}, {0, 5}}; g.FillPoly(3, p); },
  };
  // clang-format on
  for (const auto& call : calls) {
    call(g);
    EXPECT_EQ(g.GraphResult(), grNoInitGraph);
  }
  EXPECT_EQ(g.GetPixel(1, 1), 0);
  EXPECT_EQ(g.PixelsWritten(), 0u);
}

}  // namespace
}  // namespace qdv::test
