// The random animations: the draws of every pass in order and how they reach the drawing
// calls, titles and status texts, a key stopping the loop after a whole pass, and the zero
// draws (Random(0), radii of 0) passed on as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "program/demos/demos.h"
#include "screen_probe.h"

namespace qdv {
namespace {

using test::Bindings;
using test::MatchRun;
using test::TestMachine;

struct ScreenCase {
  const char* name;
  void (*screen)();
  const char* title;
  const char* status;
  std::vector<std::string> before_loop;  // calls between the status line and the first pass
  std::vector<std::string> pass;         // one pass, ending with its KeyPressed test
};

const std::vector<ScreenCase>& Screens() {
  // clang-format off
  static const std::vector<ScreenCase> cases = {
      {"FillEllipse", FillEllipseDemo, "FillEllipse demonstration", "Esc aborts or press a key",
       {"SetLineStyle(0,0,1)"},
       {"Random(TC)=c", "SetColor(c+1)", "Random(12)=p", "SetFillStyle(p,c+1)", "Random(MX)=x", "Random(MY)=y",
        "Random(R)=rx", "Random(R)=ry", "FillEllipse(x,y,rx,ry)", "KeyPressed()=k"}},
      {"Sector", SectorDemo, "Sector demonstration", "Esc aborts or press a key",
       {"SetLineStyle(0,0,1)"},
       {"Random(TC)=c", "SetColor(c+1)", "Random(12)=p", "SetFillStyle(p,c+1)", "Random(360)=e", "Random(MX)=x",
        "Random(MY)=y", "Random(e)=s", "Random(R)=rx", "Random(R)=ry", "Sector(x,y,s,e,rx,ry)", "KeyPressed()=k"}},
      {"Circle", CircleDemo, "Circle demonstration", "Esc aborts or press a key",
       {"SetLineStyle(0,0,1)"},
       {"Random(TC)=c", "SetColor(c+1)", "Random(MX)=x", "Random(MY)=y", "Random(R)=r", "Circle(x,y,r)",
        "KeyPressed()=k"}},
      {"Arc", ArcDemo, "Arc / GetArcCoords demonstration", "Esc aborts or press a key",
       {},
       {"Random(TC)=c", "SetColor(c+1)", "Random(360)=e", "SetLineStyle(0,0,1)", "Random(MX)=x", "Random(MY)=y",
        "Random(e)=s", "Random(R)=r", "Arc(x,y,s,e,r)", "GetArcCoords(x,y,sx,sy,ex,ey)", "Line(x,y,sx,sy)",
        "Line(x,y,ex,ey)", "KeyPressed()=k"}},
      {"RandomBars", RandomBarsDemo, "Random Bars", "Esc aborts or press a key",
       {"GetViewPort(1,13,318,MY-13,1)"},
       {"Random(TC)=c", "SetColor(c+1)", "Random(11)=p", "SetFillStyle(p+1,c+1)", "Random(W)=x1", "Random(H)=y1",
        "Random(W)=x2", "Random(H)=y2", "Bar3D(x1,y1,x2,y2,0,0)", "KeyPressed()=k"}},
      {"RandomSolidBars", RandomSolidBarsDemo, "Random Solid Bars", "Esc aborts or press a key",
       {"GetViewPort(1,13,318,MY-13,1)"},
       {"Random(256)=c", "SetColor(c)", "SetFillStyle(1,c)", "Random(W)=x1", "Random(H)=y1", "Random(W)=x2",
        "Random(H)=y2", "Bar3D(x1,y1,x2,y2,0,0)", "KeyPressed()=k"}},
      {"FillPoly", FillPolyDemo, "FillPoly demonstration", "Esc aborts or press a key...",
       {},
       {"Random(TC)=c", "Random(11)=p", "SetFillStyle(p+1,c+1)", "SetColor(c+1)", "Random(MX)=x1", "Random(MY)=y1",
        "Random(MX)=x2", "Random(MY)=y2", "Random(MX)=x3", "Random(MY)=y3", "Random(MX)=x4", "Random(MY)=y4",
        "Random(MX)=x5", "Random(MY)=y5", "FillPoly(5,x1,y1,x2,y2,x3,y3,x4,y4,x5,y5)", "KeyPressed()=k"}},
  };
  // clang-format on
  return cases;
}

// Index of the first call named `name` from `from` on, or calls.size().
size_t FindCall(const std::vector<CallRecorder::Stored>& calls, const std::string& name, size_t from) {
  for (size_t i = from; i < calls.size(); ++i)
    if (calls[i].name == name) return i;
  return calls.size();
}

// The draws are the generator's values from the state the screen started with, one step
// each: nothing else takes from the generator.
void ExpectOneStepPerDraw(const std::vector<CallRecorder::Stored>& calls, uint32_t seed) {
  std::vector<uint16_t> bounds;
  std::vector<int32_t> results;
  for (const auto& call : calls) {
    if (call.name != "Random") continue;
    bounds.push_back(static_cast<uint16_t>(call.args[0]));
    results.push_back(*call.result);
  }
  const std::vector<uint16_t> expected = test::Draws(seed, bounds);
  EXPECT_EQ(results, std::vector<int32_t>(expected.begin(), expected.end()));
}

// Checks the title, the status text and the calls up to the loop; `loop_start` receives
// where the first pass starts.
void CheckFrame(const ScreenCase& c, const std::vector<CallRecorder::Stored>& calls, Bindings env, size_t& loop_start) {
  const size_t title = FindCall(calls, "DrawTextAt", 0);
  const size_t status = FindCall(calls, "DrawTextAt", title + 1);
  ASSERT_LT(status, calls.size());
  EXPECT_EQ(calls[title].text, c.title);
  EXPECT_EQ(calls[status].text, c.status);
  size_t at = FindCall(calls, "SetViewPort", status + 1);
  std::vector<std::string> frame_end = {"SetViewPort(1,13,318,MY-13,1)"};
  frame_end.insert(frame_end.end(), c.before_loop.begin(), c.before_loop.end());
  ASSERT_EQ(MatchRun(calls, at, frame_end, env), "");
  loop_start = at;
}

class DrawOrder : public testing::TestWithParam<std::tuple<int, int>> {};

// With a key arriving at the 25th poll: exactly 25 passes, each with its draws in order and
// its figure made of them, then the key wait reads the key once.
TEST_P(DrawOrder, EveryPassDrawsInOrderUntilTheKey) {
  const auto [screen_index, mode] = GetParam();
  const ScreenCase& c = Screens()[screen_index];
  constexpr int kPasses = 25;
  TestMachine tm;
  tm.PressAfterPolls(kPasses);
  uint32_t started = 0;
  EXPECT_EQ(tm.RunScreen(mode,
                         [&] {
                           started = RandomSeed;
                           c.screen();
                         }),
            0);
  const std::vector<CallRecorder::Stored> calls(tm.calls.calls().begin() + tm.screen_start, tm.calls.calls().end());
  ExpectOneStepPerDraw(calls, started);

  size_t at = 0;
  CheckFrame(c, calls, test::ModeBindings(mode), at);
  if (HasFatalFailure()) return;
  for (int pass = 1; pass <= kPasses; ++pass) {
    Bindings env = test::ModeBindings(mode);
    ASSERT_EQ(MatchRun(calls, at, c.pass, env), "") << "pass " << pass;
    EXPECT_EQ(env["k"], pass == kPasses ? 1 : 0) << "pass " << pass;
  }
  // Then the key wait, which reads the waiting key: no draw and no key read before it.
  const size_t wait_text = FindCall(calls, "DrawTextAt", at);
  ASSERT_LT(wait_text, calls.size());
  EXPECT_EQ(calls[wait_text].text, "Esc aborts or press a key...");
  EXPECT_EQ(FindCall(calls, "Random", at), calls.size());
  EXPECT_EQ(tm.calls.Count("ReadKey"), 1u);
  EXPECT_GT(FindCall(calls, "ReadKey", 0), wait_text);
}

// A key already waiting when the screen starts: exactly one pass.
TEST_P(DrawOrder, AWaitingKeyLetsExactlyOnePassRun) {
  const auto [screen_index, mode] = GetParam();
  const ScreenCase& c = Screens()[screen_index];
  TestMachine tm;
  tm.Type("x");
  EXPECT_EQ(tm.RunScreen(mode, c.screen), 0);
  const std::vector<CallRecorder::Stored> calls(tm.calls.calls().begin() + tm.screen_start, tm.calls.calls().end());
  size_t at = 0;
  CheckFrame(c, calls, test::ModeBindings(mode), at);
  if (HasFatalFailure()) return;
  Bindings env = test::ModeBindings(mode);
  ASSERT_EQ(MatchRun(calls, at, c.pass, env), "");
  EXPECT_EQ(env["k"], 1);
  EXPECT_EQ(FindCall(calls, "Random", at), calls.size());
  EXPECT_EQ(tm.calls.Count("KeyPressed"), 2u);  // the pass's test and the key wait's
  EXPECT_EQ(tm.calls.Count("ReadKey"), 1u);
}

// An extended key stops two animations in a row: the first key wait reads its 0, the
// second byte stays waiting, so the next screen draws one pass and its key wait reads it.
TEST(WaitingKey, TheSecondByteOfAnExtendedKeyStopsTheNextScreen) {
  TestMachine tm;
  tm.Type(std::string("\0H", 2));  // cursor up
  EXPECT_EQ(tm.RunScreen(0,
                         [] {
                           CircleDemo();
                           ArcDemo();
                         }),
            0);
  EXPECT_EQ(tm.calls.Count("Circle"), 1u);
  EXPECT_EQ(tm.calls.Count("Arc"), 1u);
  const std::vector<CallRecorder::Stored> reads = tm.calls.Named("ReadKey");
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(*reads[0].result, 0);
  EXPECT_EQ(*reads[1].result, 0x48);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawOrder,
                         testing::Combine(testing::Range(0, static_cast<int>(Screens().size())), testing::Values(0, 1)),
                         [](const testing::TestParamInfo<DrawOrder::ParamType>& info) {
                           return std::string(Screens()[std::get<0>(info.param)].name) + "_Mode" +
                                  std::to_string(std::get<1>(info.param));
                         });

// A draw of 0 (an end angle of 0, so the start angle comes from Random(0), or a radius of
// 0) reaches the drawing call as it is, and Random(0) still takes one step: the pass keeps
// its full count of draws, each the generator's next value.
struct ZeroCase {
  const char* name;
  int screen_index;
  std::vector<uint16_t> bounds;  // the first pass's draws up to the one that must be 0
};

TEST(ZeroDraws, ArePassedOnAndStillTakeAStep) {
  const ZeroCase cases[] = {
      {"Sector end angle 0", 1, {255, 12, 360}},
      {"Arc end angle 0", 3, {255, 360}},
      {"FillEllipse x radius 0", 0, {255, 12, 319, 199, 19}},
      {"Circle radius 0", 2, {255, 319, 199, 19}},
  };
  for (const ZeroCase& z : cases) {
    SCOPED_TRACE(z.name);
    const ScreenCase& c = Screens()[z.screen_index];
    // A generator state whose draw in question is 0.
    uint32_t seed = 0;
    while (test::Draws(seed, z.bounds).back() != 0) ++seed;

    TestMachine tm;
    tm.Type("x");
    EXPECT_EQ(tm.RunScreen(0,
                           [&] {
                             RandomSeed = seed;
                             c.screen();
                           }),
              0);
    const std::vector<CallRecorder::Stored> calls(tm.calls.calls().begin() + tm.screen_start, tm.calls.calls().end());
    size_t at = 0;
    CheckFrame(c, calls, test::ModeBindings(0), at);
    if (HasFatalFailure()) return;
    Bindings env = test::ModeBindings(0);
    const size_t pass_start = at;
    ASSERT_EQ(MatchRun(calls, at, c.pass, env), "");

    ExpectOneStepPerDraw(calls, seed);
    std::vector<const CallRecorder::Stored*> draws;
    for (size_t i = pass_start; i < at; ++i)
      if (calls[i].name == "Random") draws.push_back(&calls[i]);
    EXPECT_EQ(*draws[z.bounds.size() - 1]->result, 0);
    if (z.bounds.back() == 360) {
      EXPECT_EQ(draws[z.bounds.size() + 2]->args[0], 0);  // the start angle drawn with Random(0)
      EXPECT_EQ(env["s"], 0);
    }
  }
}

}  // namespace
}  // namespace qdv
