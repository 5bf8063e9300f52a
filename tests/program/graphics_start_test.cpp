// The library's start group: detection, registration, error texts, closing, mode switching.
#include <gtest/gtest.h>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

// A detection routine answers with the mode to start in, so InitGraph called with kDetect ends up
// in mode 1.
int16_t AcceptMode1() { return 1; }
// A negative answer means that this driver does not want the hardware, and detection goes on
// without it.
int16_t Decline() { return grError; }

// A started library in the 320 x 200 mode, from the build's driver file.
struct Started {
  // The machine is built first because the graphics library is constructed on it. The detection
  // routine returns 0, which selects the 320 x 200 mode. The result of InitGraph is not checked
  // here; it stays for the test to read.
  explicit Started(Adapter adapter = Adapter::Vga) : machine(Config(adapter)), graphics(machine) {
    graphics.RegisterUserDriver("PLANE256", [] { return int16_t{0}; });
    int16_t driver = kDetect, mode = 0;
    graphics.InitGraph(driver, mode, test::BinDir());
  }
  // Static because the constructor calls it before any member exists.
  static MachineConfig Config(Adapter adapter) {
    MachineConfig c;
    c.adapter = adapter;
    return c;
  }
  // Must stay declared before the library: members are built in this order and destroyed in
  // reverse, so the machine outlives its user.
  Machine machine;
  Graphics graphics;
};

TEST(GraphicsStart, ErrorTexts) {
  // The started library has already looked for PLANE256.QDV, which is why the driver texts below
  // carry that name, while the font texts have empty brackets.
  Started s;
  struct Case {
    int16_t code;
    const char* text;
  } cases[] = {
      {0, "No error"},
      {-1, "(QDV) graphics not installed"},
      {-2, "Graphics hardware not detected"},
      {-3, "Device driver file not found (PLANE256.QDV)"},
      {-4, "Invalid device driver file (PLANE256.QDV)"},
      {-5, "Not enough memory to load driver"},
      {-6, "Out of memory in scan fill"},
      {-7, "Out of memory in flood fill"},
      {-8, "Font file not found ()"},
      {-9, "Not enough memory to load font"},
      {-10, "Invalid graphics mode for selected driver"},
      {-11, "Graphics error"},
      {-12, "Graphics I/O error"},
      {-13, "Invalid font file ()"},
      {-14, "Invalid font number"},
      {-18, "Invalid version"},
      {-15, "Graphics error (-15)"},
      {7, "Graphics error (7)"},
      {-32768, "Graphics error (-32768)"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.graphics.GraphErrorText(c.code), c.text) << c.code;
  // Before any driver file was looked for, the name is empty.
  Machine m;
  Graphics fresh(m);
  EXPECT_EQ(fresh.GraphErrorText(-3), "Device driver file not found ()");
}

TEST(GraphicsStart, RegisteringAgainKeepsOneEntryWithTheNewRoutine) {
  Machine m;
  Graphics g(m);
  const int16_t first = g.RegisterUserDriver("PLANE256", Decline);
  // Names match without regard to case, so this replaces the routine and returns the old number.
  // If Decline were still in place, detection could not end in mode 1 below.
  EXPECT_EQ(g.RegisterUserDriver("plane256", AcceptMode1), first);
  EXPECT_EQ(g.RegisterUserDriver("OTHER", Decline), first + 1);
  EXPECT_EQ(g.state().user_drivers.size(), 2u);
  int16_t driver = kDetect, mode = 0;
  g.InitGraph(driver, mode, test::BinDir());
  EXPECT_EQ(g.GraphResult(), grOk);
  EXPECT_EQ(g.GraphResult(), grOk);  // read once, then 0
  // kDetect went in and the number of the accepting driver came out; the mode likewise went in as
  // 0 and came out as 1.
  EXPECT_EQ(driver, first);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(g.GetDriverName(), "PLANE256");
  EXPECT_EQ(g.GetModeName(g.GetGraphMode()), "320 x 400 x 256");
}

TEST(GraphicsStart, DetectionDeclinedFallsBackToTheLibrarysOwnDrivers) {
  Machine m;
  Graphics g(m);
  g.RegisterUserDriver("PLANE256", Decline);
  int16_t driver = kDetect, mode = 0;
  g.InitGraph(driver, mode, test::BinDir());
  EXPECT_EQ(g.GraphResult(), grFileNotFound);  // the VGA's own driver file is not shipped
  EXPECT_EQ(g.GraphErrorText(grFileNotFound), "Device driver file not found (EGAVGA.QDV)");
  // A failed start leaves the machine in text mode.
  EXPECT_FALSE(m.video().IsGraphics());
}

TEST(GraphicsStart, ModesTheDriverDoesNotHave) {
  Machine m;
  Graphics g(m);
  // The driver file has modes 0 and 1, so the answer 2 is one past the last. The error comes back
  // through GraphResult and also in the driver variable.
  g.RegisterUserDriver("PLANE256", [] { return int16_t{2}; });
  int16_t driver = kDetect, mode = 0;
  g.InitGraph(driver, mode, test::BinDir());
  EXPECT_EQ(g.GraphResult(), grInvalidMode);
  EXPECT_EQ(driver, grInvalidMode);
}

TEST(GraphicsStart, DefaultsAfterInitGraph) {
  Started s;
  Graphics& g = s.graphics;
  ViewPortInfo v;
  g.GetViewPort(v);
  EXPECT_EQ((std::vector<int>{v.x1, v.y1, v.x2, v.y2, v.clip}), (std::vector<int>{0, 0, 319, 199, 1}));
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  EXPECT_EQ(g.GetColor(), 255);
  FillStyleInfo fill;
  g.GetFillStyle(fill);
  EXPECT_EQ(fill.pattern, SolidFill);
  EXPECT_EQ(fill.color, 255);
  LineStyleInfo line;
  g.GetLineStyle(line);
  EXPECT_EQ((std::vector<int>{line.style, line.pattern, line.thickness}), (std::vector<int>{0, 0, 1}));
  TextStyleInfo text;
  g.GetTextStyle(text);
  EXPECT_EQ((std::vector<int>{text.font, text.direction, text.charsize, text.horiz, text.vert}),
            (std::vector<int>{0, 0, 1, 0, 2}));
  uint16_t xasp = 0, yasp = 0;
  g.GetAspectRatio(xasp, yasp);
  // The ratio makes circles round on a 4:3 display: 4/3 * 200/320 = 0.8333, held as 8333 to 10000.
  EXPECT_EQ(xasp, 8333);
  EXPECT_EQ(yasp, 10000);
}

TEST(GraphicsStart, TextModeRoundTripRestoresDefaultsAndClears) {
  Started s;
  Graphics& g = s.graphics;
  g.SetColor(3);
  g.SetViewPort(10, 10, 50, 50, false);
  // Set directly in the framebuffer, so that its return to 0 below proves that SetGraphMode
  // cleared the screen. The colour and viewport above are likewise chosen to differ from the
  // defaults.
  s.machine.video().Pixels()[5] = 7;
  g.RestoreCrtMode();
  EXPECT_FALSE(s.machine.video().IsGraphics());
  EXPECT_EQ(g.GetGraphMode(), 0);  // the library keeps its mode meanwhile
  g.PutPixel(1, 1, 4);             // drawing in text mode does nothing
  EXPECT_EQ(g.GraphResult(), grNoInitGraph);
  g.SetGraphMode(g.GetGraphMode());
  EXPECT_TRUE(s.machine.video().IsGraphics());
  EXPECT_EQ(s.machine.video().Pixels()[5], 0);
  EXPECT_EQ(g.GetColor(), 255);
  ViewPortInfo v;
  g.GetViewPort(v);
  EXPECT_EQ(v.x2, 319);
  EXPECT_TRUE(v.clip);
}

TEST(GraphicsStart, CloseGraphTwiceIsHarmless) {
  Started s;
  s.graphics.CloseGraph();
  EXPECT_FALSE(s.machine.video().IsGraphics());
  s.graphics.CloseGraph();
  EXPECT_FALSE(s.machine.video().IsGraphics());
  // Closing also forgets the driver, so its name is empty again.
  EXPECT_EQ(s.graphics.GetDriverName(), "");
}

}  // namespace
}  // namespace qdv
