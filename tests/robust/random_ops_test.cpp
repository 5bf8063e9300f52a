// Many random library operations with arguments from the whole 16-bit range, every
// viewport and clip setting, every style and write mode. After each call: with clipping on,
// nothing outside the viewport changed; no call wrote more than a bounded number of pixels
// (a call that runs away would); the framebuffer's checksum at fixed points guards against
// changes nobody noticed. QDV_SOAK_CALLS sets the number of calls (make soak runs millions).
// The time of each call is measured, not asserted here: bench/random_ops_bench.cpp times
// the same calls in a Release build and reports the slowest (make bench).
#include "support/random_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "support/golden.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

// Every pixel outside the viewport is as it was.
bool OutsideUnchanged(const Video& video, const std::vector<uint8_t>& before, const ViewPortInfo& v) {
  const int w = video.Width(), h = video.Height();
  const uint8_t* now = video.Pixels();
  for (int y = 0; y < h; ++y) {
    const size_t row = static_cast<size_t>(y) * w;
    if (y < v.y1 || y > v.y2) {
      if (std::memcmp(now + row, before.data() + row, w) != 0) return false;
      continue;
    }
    if (v.x1 > 0 && std::memcmp(now + row, before.data() + row, v.x1) != 0) return false;
    if (v.x2 + 1 < w && std::memcmp(now + row + v.x2 + 1, before.data() + row + v.x2 + 1, w - v.x2 - 1) != 0)
      return false;
  }
  return true;
}

// The framebuffer's checksum after the first 1,000, 10,000 and 100,000 calls, per mode. A
// change of the library that changes any drawn pixel changes them: a checksum that stops
// matching writes its picture (build/golden/random-ops-mode<M>-after-<N>-ACTUAL.png) and
// the test prints this table with the new values; take them only for a change that is
// meant and looked at (make accept-golden).
struct Checkpoint {
  long calls;
  uint64_t checksum[2];
};
constexpr Checkpoint kCheckpoints[] = {
    {1000, {3608189017927386836ull, 10451805158714584219ull}},
    {10000, {8767128118294111551ull, 18387342606106565786ull}},
    {100000, {13715018574697340735ull, 9613625387328254688ull}},
};

long CallsToRun() {
  const char* soak = std::getenv("QDV_SOAK_CALLS");
  return soak ? std::atol(soak) : 100000;
}

TEST(RandomOperations, StayInsideTheViewportAndBounded) {
  uint64_t now[std::size(kCheckpoints)][2] = {};
  bool all_match = true;
  for (int mode : {0, 1}) {
    Machine machine;
    Graphics g(machine);
    ASSERT_TRUE(test::StartRandomOpsScreen(g, mode, test::BinDir()));
    Video& video = machine.video();
    const size_t screen = static_cast<size_t>(video.Width()) * video.Height();
    const uint64_t max_pixels_per_call = 16 * screen;
    test::RandomOps ops(g, test::RandomOpsSeed(mode));
    std::vector<uint8_t> before(screen);
    const long calls = CallsToRun();
    for (long i = 0; i < calls; ++i) {
      ViewPortInfo view;
      g.GetViewPort(view);
      std::memcpy(before.data(), video.Pixels(), screen);
      const uint64_t pixels = g.PixelsWritten();
      const bool drew = ops.Step();
      g.GraphResult();
      ASSERT_LE(g.PixelsWritten() - pixels, max_pixels_per_call) << "call " << i;
      if (drew && view.clip) {
        ASSERT_TRUE(OutsideUnchanged(video, before, view)) << "call " << i;
      }
      for (size_t k = 0; k < std::size(kCheckpoints); ++k) {
        const Checkpoint& point = kCheckpoints[k];
        if (i + 1 != point.calls) continue;
        const std::string name = "random-ops-mode" + std::to_string(mode) + "-after-" + std::to_string(point.calls);
        now[k][mode] = test::FramebufferChecksum(video);
        const bool match = test::MatchesGoldenChecksum(name, video, point.checksum[mode]);
        EXPECT_TRUE(match) << "mode " << mode << " after " << point.calls << " calls";
        all_match = all_match && match;
      }
    }
  }
  if (!all_match && CallsToRun() >= kCheckpoints[std::size(kCheckpoints) - 1].calls) {
    std::printf("The checkpoints with the values of this run, ready to paste:\n");
    for (size_t k = 0; k < std::size(kCheckpoints); ++k)
      std::printf("    {%ld, {%lluull, %lluull}},\n", kCheckpoints[k].calls, static_cast<unsigned long long>(now[k][0]),
                  static_cast<unsigned long long>(now[k][1]));
  }
}

}  // namespace
}  // namespace qdv
