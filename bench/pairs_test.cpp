// Every pair's reference writes the library's pixels: one unit of each from the same start,
// compared pixel by pixel, and the library wrote some.
#include "pairs.h"

#include <gtest/gtest.h>

namespace qdv::bench {
namespace {

TEST(Pairs, EveryReferenceWritesTheLibrarysPixels) {
  ASSERT_FALSE(PairList().empty());
  for (auto& [name, make] : PairList()) {
    Pair pair = make();
    uint64_t pixels = 0;
    EXPECT_EQ(pair.check(pixels), "") << name;
    EXPECT_GT(pixels, 0u) << name;
  }
}

}  // namespace
}  // namespace qdv::bench
