// The image screen: the figure, its capture and exclusive-or erase, the 1000 pixels, the
// walk that restores the background after every step, the clamping of each step, the
// buffer given back before the key wait, and a full heap ending in runtime error 203.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "program/demos/demos.h"
#include "program/demos/random/move_image.h"
#include "screen_probe.h"

namespace qdv {
namespace {

using test::Bindings;
using test::MatchRun;
using test::TestMachine;

constexpr int kWidth = 43, kLeft = 79;
// The capture's top: row 36, or row 35 in the 320 x 400 mode, where the small circles'
// vertical radius is 3 under the aspect ratio; it ends on row 59 in both.
int Top(int mode) { return mode == 0 ? 36 : 35; }
int Height(int mode) { return 59 - Top(mode) + 1; }

// clang-format off
const std::vector<std::string> kFigureAndCapture = {
    "GetViewPort(1,13,318,MY-13,1)", "Ellipse(100,50,0,360,20,8)",   "Ellipse(100,46,190,357,20,6)",
    "Line(107,44,110,38)",           "Circle(110,38,2)",             "Line(93,44,90,38)",
    "Circle(90,38,2)",               "SetFillStyle(1,15)",           "GetColor()=15",
    "FloodFill(101,54,15)",          "GetAspectRatio(xa,ya)",        "ImageSize(79,T,121,59)=size",
    "AllocateBlock(size)",           "GetImage(79,T,121,59)",        "PutImage(79,T,1)"};
// clang-format on
const std::vector<std::string> kRandomPixel = {"Random(MX)=x", "Random(MY)=y", "Random(TC)=c", "PutPixel(x,y,c+1)"};
const std::vector<std::string> kStep = {"PutImage(X,Y,1)", "Delay(70)",     "PutImage(X,Y,1)",
                                        "Random(40)=dx",   "Random(20)=dy", "KeyPressed()=k"};

// Where one step of the walk lands: even draws right or down, odd ones left or up, then
// kept between 0 and the last place where the image still fits.
int StepTo(int at, int draw, int last) { return std::clamp(at + (draw % 2 ? -draw : draw), 0, last); }

std::vector<CallRecorder::Stored> ScreenTrace(const TestMachine& tm) {
  return {tm.calls.calls().begin() + tm.screen_start, tm.calls.calls().end()};
}

// Matches the window, the figure, the capture and the 1000 pixels; leaves `at` at the walk.
void MatchUpToWalk(const std::vector<CallRecorder::Stored>& calls, int mode, size_t& at, Bindings& env) {
  at = 0;
  std::vector<std::string> texts;
  for (; at < calls.size() && texts.size() < 2; ++at)
    if (calls[at].name == "DrawTextAt") texts.push_back(calls[at].text);
  ASSERT_EQ(texts, (std::vector<std::string>{"GetImage / PutImage Demonstration", "Esc aborts or press a key..."}));
  while (at < calls.size() && calls[at].name != "SetViewPort") ++at;
  ++at;  // the work area becomes the viewport again
  env = test::ModeBindings(mode);
  env["T"] = Top(mode);
  ASSERT_EQ(MatchRun(calls, at, kFigureAndCapture, env), "");
  for (int i = 0; i < 1000; ++i) {
    Bindings pixel = env;
    ASSERT_EQ(MatchRun(calls, at, kRandomPixel, pixel), "") << "pixel " << i;
  }
}

class ImageWalk : public testing::TestWithParam<int> {};

// The draws and calls in order, the walk from the screen's centre with every step inside
// the work area, and the buffer given back before the key is read.
TEST_P(ImageWalk, DrawsTheFigureThenWalksFromTheCentre) {
  const int mode = GetParam();
  const test::ModeGeometry m = test::GeometryOf(mode);
  const int last_x = m.Width() - kWidth + 1, last_y = m.Height() - Height(mode) + 1;
  constexpr int kSteps = 60;
  TestMachine tm;
  tm.PressAfterPolls(kSteps);
  EXPECT_EQ(tm.RunScreen(mode, ImageDemo), 0);
  const std::vector<CallRecorder::Stored> calls = ScreenTrace(tm);
  size_t at = 0;
  Bindings env;
  MatchUpToWalk(calls, mode, at, env);
  if (HasFatalFailure()) return;

  int x = m.max_x / 2, y = m.max_y / 2;
  for (int step = 1; step <= kSteps; ++step) {
    Bindings walk = env;
    walk["X"] = x;
    walk["Y"] = y;
    ASSERT_EQ(MatchRun(calls, at, kStep, walk), "") << "step " << step;
    EXPECT_EQ(walk["k"], step == kSteps ? 1 : 0);
    x = StepTo(x, walk["dx"], last_x);
    y = StepTo(y, walk["dy"], last_y);
  }
  ASSERT_EQ(MatchRun(calls, at, {"FreeBlock(size)"}, env), "");
  size_t read = at;
  while (read < calls.size() && calls[read].name != "ReadKey") ++read;
  EXPECT_LT(read, calls.size());
  EXPECT_EQ(tm.calls.Count("ReadKey"), 1u);
  EXPECT_EQ(tm.calls.Count("AllocateBlock"), 1u);
  EXPECT_EQ(tm.calls.Count("FreeBlock"), 1u);
}

// The figure is captured whole and erased in both modes; every step shows the image
// exclusive-or'd over the background for the pause and leaves the background exactly as it was.
TEST_P(ImageWalk, EveryStepRestoresTheBackground) {
  const int mode = GetParam();
  const test::ModeGeometry m = test::GeometryOf(mode);
  const int kTop = Top(mode), kHeight = Height(mode);
  const int stride = m.max_x + 1;
  constexpr int kSteps = 40;
  TestMachine tm;
  tm.PressAfterPolls(kSteps);

  std::vector<uint8_t> empty, figure, background;
  int puts = 0, shown_ok = 0, restored_ok = 0;
  int16_t x = 0, y = 0;
  tm.before_call = [&](const TraceCall& call) {
    if (call.name == "Ellipse" && empty.empty()) empty = test::Snapshot(tm);
    if (call.name == "PutImage" && puts == 1) background = test::Snapshot(tm);
    if (call.name == "PutImage") x = static_cast<int16_t>(call.args[0]), y = static_cast<int16_t>(call.args[1]);
  };
  tm.after_call = [&](const TraceCall& call) {
    if (call.name == "GetImage") {
      const std::vector<uint8_t> screen = test::Snapshot(tm);
      for (int row = 0; row < kHeight; ++row)
        for (int col = 0; col < kWidth; ++col)
          figure.push_back(screen[(m.y1 + kTop + row) * stride + m.x1 + kLeft + col]);
    }
    if (call.name != "PutImage") return;
    ++puts;
    const std::vector<uint8_t> screen = test::Snapshot(tm);
    if (puts == 1) {
      // The exclusive-or put erases the whole figure: the screen is as before it was drawn.
      int left_over = 0;
      for (size_t i = 0; i < screen.size(); ++i) left_over += screen[i] != empty[i];
      EXPECT_EQ(left_over, 0);
      // The small circles' tops (row 37, or 35 in the 320 x 400 mode) are the figure's first
      // lit row in the capture.
      const int first_lit =
          static_cast<int>(std::find_if(figure.begin(), figure.end(), [](uint8_t p) { return p; }) - figure.begin()) /
          kWidth;
      EXPECT_EQ(kTop + first_lit, mode == 0 ? 37 : 35);
    } else if (puts % 2 == 0) {
      std::vector<uint8_t> expected = background;
      for (int row = 0; row < kHeight; ++row)
        for (int col = 0; col < kWidth; ++col)
          expected[(m.y1 + y + row) * stride + m.x1 + x + col] ^= figure[row * kWidth + col];
      shown_ok += screen == expected;
    } else {
      restored_ok += screen == background;
    }
  };
  EXPECT_EQ(tm.RunScreen(mode, ImageDemo), 0);
  ASSERT_EQ(figure.size(), static_cast<size_t>(kWidth * kHeight));
  // The captured rectangle holds the outline and the filled band between the two ellipses.
  EXPECT_EQ(figure[(54 - kTop) * kWidth + 101 - kLeft], 15);
  EXPECT_EQ(figure[(50 - kTop) * kWidth + 80 - kLeft], 15);  // the outer ellipse's left end
  EXPECT_EQ(figure[(50 - kTop) * kWidth + 100 - kLeft], 0);  // inside, above the inner arc
  EXPECT_EQ(puts, 1 + 2 * kSteps);
  EXPECT_EQ(shown_ok, kSteps);
  EXPECT_EQ(restored_ok, kSteps);
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageWalk, testing::Values(0, 1));

// A key waiting from the start shortens nothing before the walk and lets one step run.
TEST(ImageDemoKey, AWaitingKeyLetsOneStepRun) {
  TestMachine tm;
  tm.Type("x");
  EXPECT_EQ(tm.RunScreen(0, ImageDemo), 0);
  const std::vector<CallRecorder::Stored> calls = ScreenTrace(tm);
  size_t at = 0;
  Bindings env;
  MatchUpToWalk(calls, 0, at, env);
  if (HasFatalFailure()) return;
  env["X"] = 159;
  env["Y"] = 99;
  ASSERT_EQ(MatchRun(calls, at, kStep, env), "");
  EXPECT_EQ(env["k"], 1);
  ASSERT_EQ(MatchRun(calls, at, {"FreeBlock(size)"}, env), "");
  EXPECT_EQ(tm.calls.Count("PutImage"), 3u);
  EXPECT_EQ(tm.calls.Count("ReadKey"), 1u);
}

// One step of the walk from a chosen position with chosen draws, in the 320 x 200 work
// area and in a small one away from the origin: flush with the right and bottom edges when
// pushed past them, 0 when pushed past the left or top.
TEST(MoveImagePosition, StepsAndClamps) {
  const ViewPortInfo work{1, 13, 318, 186, true};   // room for x 0..275, y 0..150
  const ViewPortInfo small{10, 20, 109, 69, true};  // room for x 0..57, y 0..26
  struct Case {
    const char* name;
    ViewPortInfo view;
    int16_t x, y;
    uint16_t dx, dy;  // the two draws
    int16_t to_x, to_y;
  } cases[] = {
      {"even draws go right and down", work, 100, 50, 10, 4, 110, 54},
      {"odd draws go left and up", work, 100, 50, 11, 5, 89, 45},
      {"zero draws stay", work, 100, 50, 0, 0, 100, 50},
      {"largest steps", work, 100, 50, 39, 19, 61, 31},
      {"flush at the right edge stays", work, 275, 50, 0, 0, 275, 50},
      {"one past the right edge", work, 275, 50, 2, 0, 275, 50},
      {"far past the right edge", work, 270, 50, 38, 0, 275, 50},
      {"left edge reached exactly", work, 1, 50, 1, 0, 0, 50},
      {"past the left edge", work, 5, 50, 7, 0, 0, 50},
      {"past the bottom edge", work, 100, 140, 0, 18, 100, 150},
      {"bottom edge reached exactly", work, 100, 148, 0, 2, 100, 150},
      {"past the top edge", work, 100, 3, 0, 5, 100, 0},
      {"past both far edges", work, 270, 148, 38, 18, 275, 150},
      {"past both near edges", work, 0, 0, 39, 19, 0, 0},
      {"far outside to the right and top", work, 32000, -30000, 38, 19, 275, 0},
      {"small view, past its far corner", small, 57, 26, 2, 2, 57, 26},
      {"small view, inside", small, 50, 20, 3, 4, 47, 24},
      {"small view, past its right edge", small, 40, 0, 20, 0, 57, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t x = c.x, y = c.y;
    TestMachine tm;
    const uint32_t seed = test::SeedFor({40, 20}, {c.dx, c.dy});
    EXPECT_EQ(tm.RunScreen(0,
                           [&] {
                             RandomSeed = seed;
                             MoveImagePosition(x, y, kWidth, 24, c.view);
                           }),
              0);
    EXPECT_EQ(x, c.to_x);
    EXPECT_EQ(y, c.to_y);
    EXPECT_EQ(tm.calls.Lines(tm.screen_start, 2),
              (std::vector<std::string>{"Random(40)=" + std::to_string(c.dx), "Random(20)=" + std::to_string(c.dy)}));
  }
}

// No room for the image buffer: runtime error 203, and the display is back in text mode.
TEST(ImageDemoHeap, FullHeapEndsWithRuntimeError203InTextMode) {
  MachineConfig config;
  config.heap_bytes = 256;
  TestMachine tm(config);
  tm.Type("x");
  EXPECT_EQ(tm.RunScreen(0, ImageDemo), 203);
  EXPECT_FALSE(tm.machine.video().IsGraphics());
  EXPECT_NE(tm.console.find("Runtime error 203 at "), std::string::npos) << tm.console;
  EXPECT_EQ(tm.calls.Count("GetImage"), 0u);
  EXPECT_EQ(tm.calls.Count("CloseGraph"), 1u);
}

}  // namespace
}  // namespace qdv
