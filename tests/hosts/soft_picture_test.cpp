// The window's picture without a GPU: whole-multiple enlargement, a linear step only where
// the area is no whole multiple, black around the picture, and only changed rows written.
#include "hosts/window/soft_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hosts/common/sharp_scaling.h"

namespace qdv {
namespace {

struct Framebuffer {
  Framebuffer(int w, int h) : w(w), h(h), pixels(static_cast<size_t>(w) * h, 0xABCDEF) {}
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  int w, h;
  std::vector<uint32_t> pixels;
};

TEST(SoftPicture, AWholeMultipleIsBlocksOfSourcePixelsInBlack) {
  // 4 x 3 in a 10 x 6 window: the 4:3 area is 8 x 6 at x = 1, twice each source pixel.
  const std::vector<uint32_t> src = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004,  //
                                     0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008,  //
                                     0xFF000009, 0xFF00000A, 0xFF00000B, 0xFF00000C};
  Framebuffer out(10, 6);
  const SharpScale plan = PlanSharpScale(4, 3, out.w, out.h);
  ASSERT_TRUE(plan.exact);
  SoftPicture picture;
  int y1 = 0, y2 = 0;
  picture.Draw(src.data(), 4, 3, plan, out.Bytes(), out.w, out.h, out.w * 4, y1, y2);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(y2, 6);
  for (int y = 0; y < 6; ++y) {
    EXPECT_EQ(out.At(0, y), 0u);
    EXPECT_EQ(out.At(9, y), 0u);
    for (int x = 1; x < 9; ++x) EXPECT_EQ(out.At(x, y), src[(y / 2) * 4 + (x - 1) / 2] & 0xFFFFFF) << x << "," << y;
  }
  // One changed pixel: only the two rows it covers are written again.
  std::vector<uint32_t> next = src;
  next[1 * 4 + 2] = 0xFFFFFFFF;
  picture.Draw(next.data(), 4, 3, plan, out.Bytes(), out.w, out.h, out.w * 4, y1, y2);
  EXPECT_EQ(y1, 2);
  EXPECT_EQ(y2, 4);
  EXPECT_EQ(out.At(5, 2), 0xFFFFFFu);
  // Nothing changed: nothing written.
  picture.Draw(next.data(), 4, 3, plan, out.Bytes(), out.w, out.h, out.w * 4, y1, y2);
  EXPECT_EQ(y1, y2);
}

TEST(SoftPicture, BeyondTheWholeMultipleOnlyTheEdgesBetweenPixelsAreMixed) {
  // 4 pixels across, enlarged 3 times (12), sampled into 14: every output pixel is one
  // source pixel's colour but for at most two mixed pixels at each edge between two.
  const std::vector<SoftPicture::Tap> taps = SoftPicture::Taps(4, 12, 14);
  ASSERT_EQ(taps.size(), 14u);
  int mixed = 0;
  for (size_t i = 0; i < taps.size(); ++i) {
    EXPECT_LE(taps[i].s1, taps[i].s0 + 1);
    if (taps[i].w1 != 0) ++mixed;
    if (i > 0) {
      EXPECT_GE(taps[i].s0, taps[i - 1].s0) << "in order";
    }
  }
  EXPECT_EQ(taps.front().s0, 0);
  EXPECT_EQ(taps.back().s0, 3);
  EXPECT_LE(mixed, 2 * 3);
  EXPECT_GT(mixed, 0);
  // A whole multiple has no mixed pixel at all.
  for (const SoftPicture::Tap& tap : SoftPicture::Taps(320, 960, 960)) EXPECT_EQ(tap.w1, 0u);
}

}  // namespace
}  // namespace qdv
