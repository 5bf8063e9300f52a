// Thousands of the random-operation suite's calls (support/random_ops.h) in a viewport
// that they keep: with clipping on nothing may land outside it, and with clipping off the
// screen still bounds every call (the sanitizer builds catch any write beyond it). The
// screen those calls draw is guarded by the suite's golden checksums (tests/robust).
#include "support/random_ops.h"

#include "canvas.h"

namespace qdv::test {
namespace {

using RandomOpsTest = Canvas;

TEST_F(RandomOpsTest, NothingLandsOutsideTheClippedViewport) {
  for (int i = 0; i < W() * H(); ++i) Fb()[i] = static_cast<uint8_t>(i * 7 + i / 320);
  const std::vector<uint8_t> before = Snapshot();
  g.SetViewPort(37, 21, 250, 170, true);
  RandomOps ops(g, 20261222, RandomOps::Scope::KeepTheViewport);
  for (int i = 0; i < 4000; ++i) {
    ops.Step();
    g.GraphResult();
    if (i % 500 == 0 || i == 3999) {
      for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
          if (x < 37 || x > 250 || y < 21 || y > 170) {
            ASSERT_EQ(Fb()[y * W() + x], before[y * W() + x]) << "after call " << i << " at " << x << "," << y;
          }
    }
  }
  EXPECT_NE(Snapshot(), before);  // the calls drew
}

TEST_F(RandomOpsTest, WithoutClippingTheScreenStillBoundsEverything) {
  g.SetViewPort(300, 190, 319, 199, false);
  RandomOps ops(g, 7, RandomOps::Scope::KeepTheViewport);
  for (int i = 0; i < 2000; ++i) {
    ops.Step();
    g.GraphResult();
  }
  Start(1);
  g.SetViewPort(0, 0, 5, 5, false);
  for (int i = 0; i < 2000; ++i) {
    ops.Step();
    g.GraphResult();
  }
  EXPECT_GT(Lit(), 0);
}

}  // namespace
}  // namespace qdv::test
