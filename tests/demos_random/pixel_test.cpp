// The pixel screen: both halves replay the generator from 1962, the erase half clears a
// spot only where it still shows the plotted colour, a whole cycle leaves the screen as it
// was, and a key stops either half before its next pixel.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "program/demos/demos.h"
#include "screen_probe.h"

namespace qdv {
namespace {

using test::TestMachine;

constexpr int kPixels = 2000;
constexpr int kPollsPerHalf = kPixels + 1;             // before every pixel, and the last one
constexpr int kPollsPerCycle = 1 + 2 * kPollsPerHalf;  // with the outer loop's test

using Spot = std::pair<int, int>;

// One pixel of a half as the trace shows it.
struct Pixel {
  int x, y, color;       // viewport coordinates, the colour drawn (plot) or replayed (erase)
  int shown = -1;        // erase half: what GetPixel read
  bool cleared = false;  // erase half: PutPixel(x, y, 0) followed
  std::vector<uint16_t> bounds;
  std::vector<int32_t> draws;
};

// Reads the pixels of the trace in order: each starts with a Random(XR) draw.
std::vector<Pixel> ReadPixels(const std::vector<CallRecorder::Stored>& calls, int xr) {
  std::vector<Pixel> out;
  for (size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls[i];
    if (c.name == "Random" && c.args[0] == xr) out.push_back(Pixel{});
    if (out.empty()) continue;
    Pixel& p = out.back();
    if (c.name == "Random") {
      p.bounds.push_back(static_cast<uint16_t>(c.args[0]));
      p.draws.push_back(*c.result);
    } else if (c.name == "GetPixel") {
      p.shown = *c.result;
    } else if (c.name == "PutPixel") {
      if (p.shown < 0) {
        p.x = c.args[0], p.y = c.args[1], p.color = c.args[2];
      } else {
        EXPECT_EQ(c.args[2], 0);
        EXPECT_EQ((Spot{c.args[0], c.args[1]}), (Spot{p.x, p.y}));
        p.cleared = true;
      }
    }
    if (c.name == "GetPixel") p.x = c.args[0], p.y = c.args[1];
  }
  for (Pixel& p : out)
    if (p.shown >= 0 && p.draws.size() == 3) p.color = p.draws[2] + 1;
  return out;
}

// The draws of a half of n pixels from the seed 1962: x, y, colour per pixel.
void ExpectReplayOf1962(const std::vector<Pixel>& half, int xr, int yr) {
  std::vector<uint16_t> bounds;
  std::vector<int32_t> draws;
  for (const Pixel& p : half) {
    bounds.insert(bounds.end(), p.bounds.begin(), p.bounds.end());
    draws.insert(draws.end(), p.draws.begin(), p.draws.end());
  }
  std::vector<uint16_t> pattern;
  for (size_t i = 0; i < half.size(); ++i) pattern.insert(pattern.end(), {uint16_t(xr), uint16_t(yr), 255});
  ASSERT_EQ(bounds, pattern);
  const std::vector<uint16_t> expected = test::Draws(1962, bounds);
  EXPECT_EQ(draws, std::vector<int32_t>(expected.begin(), expected.end()));
}

class PixelCycle : public testing::TestWithParam<int> {};

// Two whole halves, then a key during the next plot half: the screen is checked when the
// plot half ends, when the erase half ends and at the key wait.
TEST_P(PixelCycle, AWholeCycleRestoresTheScreenAndRepeatsExactly) {
  const int mode = GetParam();
  const test::ModeGeometry m = test::GeometryOf(mode);
  const int xr = m.Width() - 1, yr = m.Height() - 1;
  constexpr int kSecondPlot = 700;  // the key arrives before this pixel of the second cycle
  TestMachine tm;
  tm.PressAfterPolls(kPollsPerCycle + 1 + kSecondPlot);

  std::vector<uint8_t> before, plotted, erased, at_key;
  int polls = 0;
  tm.before_call = [&](const TraceCall& call) {
    if (call.name == "KeyPressed") {
      ++polls;
      if (polls == 1) before = test::Snapshot(tm);
      if (polls == 1 + kPollsPerHalf) plotted = test::Snapshot(tm);
      if (polls == kPollsPerCycle + 1) erased = test::Snapshot(tm);
    }
    if (call.name == "ReadKey") at_key = test::Snapshot(tm);
  };
  EXPECT_EQ(tm.RunScreen(mode, PixelDemo), 0);
  ASSERT_FALSE(at_key.empty());

  const std::vector<CallRecorder::Stored> calls(tm.calls.calls().begin() + tm.screen_start, tm.calls.calls().end());
  const std::vector<Pixel> pixels = ReadPixels(calls, xr);
  ASSERT_EQ(pixels.size(), size_t{2 * kPixels + kSecondPlot - 1});
  const std::vector<Pixel> plot(pixels.begin(), pixels.begin() + kPixels);
  const std::vector<Pixel> erase(pixels.begin() + kPixels, pixels.begin() + 2 * kPixels);
  const std::vector<Pixel> again(pixels.begin() + 2 * kPixels, pixels.end());
  ExpectReplayOf1962(plot, xr, yr);
  ExpectReplayOf1962(erase, xr, yr);
  ExpectReplayOf1962(again, xr, yr);

  auto at = [&](const std::vector<uint8_t>& screen, int x, int y) {
    return screen[(m.y1 + y) * (m.max_x + 1) + m.x1 + x];
  };
  // Plotted: one pixel clear of the edges, colour 1 to 255; each spot shows its last colour.
  std::map<Spot, int> last;
  for (const Pixel& p : plot) {
    EXPECT_GE(p.x, 1);
    EXPECT_LE(p.x, xr);
    EXPECT_GE(p.y, 1);
    EXPECT_LE(p.y, yr);
    EXPECT_GE(p.color, 1);
    last[{p.x, p.y}] = p.color;
  }
  std::vector<uint8_t> expected = before;
  for (const auto& [spot, color] : last)
    expected[(m.y1 + spot.second) * (m.max_x + 1) + m.x1 + spot.first] = uint8_t(color);
  EXPECT_TRUE(plotted == expected) << "the plot half wrote elsewhere than its pixels";
  ASSERT_LT(last.size(), size_t{kPixels}) << "no spot was plotted twice: the cycle shows too little";

  // Erase: the same spots in the same order; a spot is cleared only where it still showed
  // the replayed colour, so each plotted spot exactly once.
  std::set<Spot> cleared;
  for (size_t i = 0; i < erase.size(); ++i) {
    EXPECT_EQ((Spot{erase[i].x, erase[i].y}), (Spot{plot[i].x, plot[i].y}));
    EXPECT_EQ(erase[i].color, plot[i].color);
    EXPECT_EQ(erase[i].cleared, erase[i].shown == erase[i].color) << "pixel " << i;
    if (erase[i].cleared) {
      EXPECT_TRUE(cleared.insert({erase[i].x, erase[i].y}).second) << "cleared twice";
    }
  }
  EXPECT_EQ(cleared.size(), last.size());
  EXPECT_TRUE(erased == before) << "the erase half left pixels behind";

  // The next cycle repeats the first, pixel for pixel, until the key stops it.
  std::map<Spot, int> shown;
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ((Spot{again[i].x, again[i].y}), (Spot{plot[i].x, plot[i].y}));
    EXPECT_EQ(again[i].color, plot[i].color);
    shown[{again[i].x, again[i].y}] = again[i].color;
  }
  for (const auto& [spot, color] : shown) EXPECT_EQ(at(at_key, spot.first, spot.second), color);
}

INSTANTIATE_TEST_SUITE_P(Modes, PixelCycle, testing::Values(0, 1));

// A key stops the loop before the next pixel; the erase half after an interrupted plot half
// reads and draws nothing. A key waiting at the start draws nothing and leaves the
// generator alone.
TEST(PixelDemoKey, StopsBeforeTheNextPixel) {
  struct Case {
    const char* name;
    int polls;  // the key arrives at this poll; 0: waiting at the start
    int puts, gets;
  } cases[] = {
      {"waiting at the start", 0, 0, 0},
      {"first poll of the plot half", 2, 0, 0},
      {"during the plot half", 1 + 500, 499, 0},
      {"last poll of the plot half", 1 + kPollsPerHalf, kPixels, 0},
      {"during the erase half", 1 + kPollsPerHalf + 301, kPixels, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine tm;
    if (c.polls == 0) tm.Type("x");
    else tm.PressAfterPolls(c.polls);
    const test::ModeGeometry m = test::GeometryOf(0);
    std::vector<uint8_t> at_key;
    tm.before_call = [&](const TraceCall& call) {
      if (call.name == "ReadKey") at_key = test::Snapshot(tm);
    };
    uint32_t started = 0;
    EXPECT_EQ(tm.RunScreen(0,
                           [&] {
                             started = RandomSeed;
                             PixelDemo();
                           }),
              0);
    const std::vector<CallRecorder::Stored> calls(tm.calls.calls().begin() + tm.screen_start, tm.calls.calls().end());
    const std::vector<Pixel> pixels = ReadPixels(calls, m.Width() - 1);
    int puts = 0, cleared = 0;
    std::set<Spot> spots, erased;
    for (const Pixel& p : pixels) {
      if (p.shown < 0) ++puts, spots.insert({p.x, p.y});
      if (p.cleared) ++cleared, erased.insert({p.x, p.y});
    }
    EXPECT_EQ(puts, c.puts);
    EXPECT_EQ(static_cast<int>(tm.calls.Count("GetPixel")), c.gets);
    EXPECT_EQ(static_cast<int>(tm.calls.Count("PutPixel")), c.puts + cleared);
    EXPECT_EQ(tm.calls.Count("ReadKey"), 1u);
    if (c.polls == 0) {
      EXPECT_EQ(tm.calls.Count("Random"), 0u);
      EXPECT_EQ(tm.machine.runtime().seed, started);
    }
    // What is left on screen: the plotted spots not cleared.
    int lit = 0;
    for (int y = m.y1; y <= m.y2; ++y)
      for (int x = m.x1 + 1; x < m.x2; ++x) lit += at_key[y * (m.max_x + 1) + x] != 0;
    EXPECT_EQ(lit, static_cast<int>(spots.size() - erased.size()));
  }
}

}  // namespace
}  // namespace qdv
