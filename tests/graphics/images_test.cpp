// Images: sizes, capture, the put modes, clipping and damaged headers.
#include <cstring>

#include "canvas.h"

namespace qdv::test {
namespace {

using ImagesTest = Canvas;

// The corners are inclusive and may come in either order: 79 to 121 is 43 columns and 36 to 59 is
// 24 rows, one byte per pixel after a 4-byte header. A single pixel therefore takes 5 bytes.
TEST_F(ImagesTest, SizeIsHeaderPlusPixelsUpTo65535) {
  EXPECT_EQ(g.ImageSize(79, 36, 121, 59), 4 + 43 * 24);
  EXPECT_EQ(g.ImageSize(121, 59, 79, 36), 4 + 43 * 24);
  EXPECT_EQ(g.ImageSize(5, 5, 5, 5), 5);
  EXPECT_EQ(g.GraphResult(), grOk);
  EXPECT_EQ(g.ImageSize(0, 0, 319, 199), 64004);
  EXPECT_EQ(g.GraphResult(), grOk);
  // 320 * 205 + 4 is just past what 16 bits hold, so the size is refused with 0 and grError
  // instead of being returned cut short.
  EXPECT_EQ(g.ImageSize(0, 0, 319, 204), 0);  // 65604 bytes
  EXPECT_EQ(g.GraphResult(), grError);
  // 65536 * 65536 pixels is 2^32, which wraps to 0 in 32-bit arithmetic; a size computed that way
  // would come out as a plausible 4.
  EXPECT_EQ(g.ImageSize(-32768, -32768, 32767, 32767), 0);
  EXPECT_EQ(g.GraphResult(), grError);
}

TEST_F(ImagesTest, EveryPutModeCombinesImageAndScreen) {
  // Image: a gradient; screen under it: another. Each mode gives its combination, and the
  // screen around the image stays untouched.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) g.PutPixel(x, y, static_cast<uint16_t>(x * 4 + y));
  const uint16_t size = g.ImageSize(5, 5, 20, 14);
  std::vector<uint8_t> image(size);
  // The corners are given bottom-right first; the capture must still start at (5, 5) and run row
  // by row.
  g.GetImage(20, 14, 5, 5, image.data());
  // The header holds width - 1 and height - 1 as two little-endian 16-bit words: columns 5 to 20
  // give 15, rows 5 to 14 give 9.
  EXPECT_EQ(image[0] | image[1] << 8, 15);
  EXPECT_EQ(image[2] | image[3] << 8, 9);
  struct Case {
    uint16_t mode;
    uint8_t (*op)(uint8_t screen, uint8_t img);
  };
  const Case cases[] = {
      {CopyPut, [](uint8_t, uint8_t i) { return i; }},
      {XorPut, [](uint8_t s, uint8_t i) { return uint8_t(s ^ i); }},
      {OrPut, [](uint8_t s, uint8_t i) { return uint8_t(s | i); }},
      {AndPut, [](uint8_t s, uint8_t i) { return uint8_t(s & i); }},
      {NotPut, [](uint8_t, uint8_t i) { return uint8_t(~i); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Repainted for each mode, because the previous put has changed the pixels under the image.
    for (int y = 100; y < 130; ++y)
      for (int x = 100; x < 140; ++x) g.PutPixel(x, y, static_cast<uint16_t>(x ^ (y * 3)));
    const std::vector<uint8_t> before = Snapshot();
    g.PutImage(110, 110, image.data(), c.mode);
    EXPECT_EQ(g.GraphResult(), grOk);
    for (int y = 100; y < 130; ++y)
      for (int x = 100; x < 140; ++x) {
        const bool in = x >= 110 && x < 126 && y >= 110 && y < 120;
        const uint8_t s = before[y * W() + x];
        // Image rows follow each other without padding, so the stride is the width, 16: screen
        // pixel (112, 111) reads byte 4 + 16 + 2 = 22.
        const uint8_t expect = in ? c.op(s, image[4 + (y - 110) * 16 + (x - 110)]) : s;
        ASSERT_EQ(At(x, y), expect) << x << "," << y;
      }
  }
}

// Exclusive-or combines a row in blocks of several bytes whose last one overlaps the one
// before it: every width and every start column must still flip each pixel exactly once.
TEST_F(ImagesTest, ExclusiveOrFlipsEachPixelOnceAtEveryWidth) {
  for (int i = 0; i < W() * H(); ++i) Fb()[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  // Sized for the widest case, 80 by 3. The narrower widths reuse the buffer under a rewritten
  // header, so the same bytes are then read with a stride of w.
  std::vector<uint8_t> image(g.ImageSize(0, 0, 79, 2));
  g.GetImage(0, 0, 79, 2, image.data());
  for (int w = 1; w <= 80; ++w) {
    image[0] = static_cast<uint8_t>(w - 1), image[1] = 0;  // the header: width - 1, height - 1 = 2
    image[2] = 2, image[3] = 0;
    // The last start leaves one free column at the right edge, so a block running past the row's
    // end shows up there: width 80 starts at 239 and ends at 318.
    for (int x : {0, 3, W() - 1 - w}) {
      SCOPED_TRACE(testing::Message() << "width " << w << " at " << x);
      const std::vector<uint8_t> before = Snapshot();
      g.PutImage(static_cast<int16_t>(x), 50, image.data(), XorPut);
      for (int y = 49; y <= 53; ++y)
        for (int px = 0; px < W(); ++px) {
          const bool in = y >= 50 && y < 53 && px >= x && px < x + w;
          const uint8_t s = before[y * W() + px];
          ASSERT_EQ(At(px, y), in ? uint8_t(s ^ image[4 + (y - 50) * w + (px - x)]) : s) << px << "," << y;
        }
    }
  }
}

TEST_F(ImagesTest, TwoExclusiveOrPutsRestoreTheScreenAlsoWhenClipped) {
  for (int i = 0; i < 2000; ++i) g.PutPixel(static_cast<int16_t>(i * 37 % 320), static_cast<int16_t>(i * 91 % 200), i);
  std::vector<uint8_t> image(g.ImageSize(0, 0, 42, 23));
  g.GetImage(0, 0, 42, 23, image.data());
  g.SetViewPort(10, 10, 300, 180, true);
  const std::vector<uint8_t> before = Snapshot();
  // Relative to the viewport's origin (10, 10): wholly inside, cut at the left and top, cut to 11
  // columns of a single row (290 to 300 on row 180), and wholly outside at the ends of the 16-bit
  // range.
  for (auto [x, y] : {std::pair{100, 50}, {-20, -10}, {280, 170}, {-32768, 32767}}) {
    g.PutImage(static_cast<int16_t>(x), static_cast<int16_t>(y), image.data(), XorPut);
    g.PutImage(static_cast<int16_t>(x), static_cast<int16_t>(y), image.data(), XorPut);
    EXPECT_EQ(Snapshot(), before) << x << "," << y;
  }
  // Clipped at the viewport: a put across its corner changes nothing outside.
  g.PutImage(-20, -10, image.data(), CopyPut);
  const std::vector<uint8_t> after = Snapshot();
  for (int y = 0; y < H(); ++y)
    for (int x = 0; x < W(); ++x)
      if (x < 10 || y < 10 || x > 300 || y > 180) {
        ASSERT_EQ(after[y * W() + x], before[y * W() + x]);
      }
}

TEST_F(ImagesTest, OffScreenPixelsReadAsZeroAndBadInputIsRefused) {
  g.SetFillStyle(SolidFill, 9);
  g.Bar(0, 0, 319, 199);
  std::vector<uint8_t> image(g.ImageSize(-2, -1, 1, 0));
  g.GetImage(-2, -1, 1, 0, image.data());
  // Row -1 is wholly off the screen and gives four zeros; row 0 gives zeros for columns -2 and -1,
  // then the bar's colour for 0 and 1.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 4, image.end()), std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 9, 9}));

  const std::vector<uint8_t> before = Snapshot();
  g.PutImage(0, 0, image.data(), 5);
  EXPECT_EQ(g.GraphResult(), grError);
  // PutImage is not told the buffer's length, so the header alone must get this refused before
  // pixels beyond the four present are read.
  uint8_t damaged[8] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4};  // claims 65536 x 65536
  g.PutImage(0, 0, damaged, CopyPut);
  EXPECT_EQ(g.GraphResult(), grError);
  g.PutImage(0, 0, nullptr, CopyPut);
  EXPECT_EQ(g.GraphResult(), grError);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace qdv::test
