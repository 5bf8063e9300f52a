// Thousands of random drawing calls with extreme arguments from a fixed seed: nothing may
// land outside the clipped viewport, and the resulting screen must not change unnoticed.
#include <random>

#include "canvas.h"

namespace qdv::test {
namespace {

class RandomOps {
 public:
  explicit RandomOps(uint32_t seed) : rng_(seed) {}

  uint32_t Below(uint32_t n) { return rng_() % n; }
  // A coordinate: often extreme, often near the screen.
  int16_t Coord() {
    switch (Below(6)) {
      case 0: return -32768;
      case 1: return 32767;
      case 2: return static_cast<int16_t>(rng_());
      default: return static_cast<int16_t>(static_cast<int>(Below(500)) - 90);
    }
  }
  uint16_t Size() {
    switch (Below(5)) {
      case 0: return 0;
      case 1: return 65535;
      case 2: return static_cast<uint16_t>(rng_());
      default: return static_cast<uint16_t>(Below(120));
    }
  }
  uint16_t Angle() { return Below(4) == 0 ? static_cast<uint16_t>(rng_()) : static_cast<uint16_t>(Below(361)); }

  // One random call, settings included.
  void Step(Graphics& g, std::vector<uint8_t>& image) {
    switch (Below(22)) {
      case 0: g.SetColor(static_cast<uint16_t>(rng_())); break;
      case 1: g.SetLineStyle(static_cast<uint16_t>(Below(6)), static_cast<uint16_t>(rng_()), Below(2) ? 1 : 3); break;
      case 2: g.SetFillStyle(static_cast<uint16_t>(Below(14)), static_cast<uint16_t>(rng_())); break;
      case 3: g.SetWriteMode(static_cast<int16_t>(Below(3))); break;
      case 4: g.SetAspectRatio(Size(), Size()); break;
      case 5: g.Line(Coord(), Coord(), Coord(), Coord()); break;
      case 6: g.Rectangle(Coord(), Coord(), Coord(), Coord()); break;
      case 7: g.LineRel(Coord(), Coord()); break;
      case 8: g.Circle(Coord(), Coord(), Size()); break;
      case 9: g.Arc(Coord(), Coord(), Angle(), Angle(), Size()); break;
      case 10: g.Ellipse(Coord(), Coord(), Angle(), Angle(), Size(), Size()); break;
      case 11: g.PutPixel(Coord(), Coord(), static_cast<uint16_t>(rng_())); break;
      case 12: g.Bar(Coord(), Coord(), Coord(), Coord()); break;
      case 13: g.Bar3D(Coord(), Coord(), Coord(), Coord(), Size(), Below(2)); break;
      case 14: g.FillEllipse(Coord(), Coord(), Size(), Size()); break;
      case 15: g.Sector(Coord(), Coord(), Angle(), Angle(), Size(), Size()); break;
      case 16: g.PieSlice(Coord(), Coord(), Angle(), Angle(), Size()); break;
      case 17: g.FloodFill(Coord(), Coord(), static_cast<uint16_t>(Below(256))); break;
      case 18: {  // at most 60 x 60, to fit the buffer
        const int16_t x = Coord(), y = Coord();
        const int dx = static_cast<int>(Below(60)), dy = static_cast<int>(Below(60));
        g.GetImage(x, y, static_cast<int16_t>(x > 0 ? x - dx : x + dx), static_cast<int16_t>(y > 0 ? y - dy : y + dy),
                   image.data());
        break;
      }
      case 19: g.PutImage(Coord(), Coord(), image.data(), static_cast<uint16_t>(Below(6))); break;
      default: {
        std::vector<PointType> points(Below(9));
        for (PointType& p : points) p = {Coord(), Coord()};
        if (Below(2)) g.FillPoly(static_cast<uint16_t>(points.size()), points.data());
        else g.DrawPoly(static_cast<uint16_t>(points.size()), points.data());
        break;
      }
    }
    g.GraphResult();
  }

 private:
  std::mt19937 rng_;
};

using RandomOpsTest = Canvas;

TEST_F(RandomOpsTest, NothingLandsOutsideTheViewportAndTheResultIsStable) {
  for (int i = 0; i < W() * H(); ++i) Fb()[i] = static_cast<uint8_t>(i * 7 + i / 320);
  const std::vector<uint8_t> before = Snapshot();
  std::vector<uint8_t> image(4 + 60 * 60, 0);
  image[0] = 9;
  image[2] = 9;
  g.SetViewPort(37, 21, 250, 170, true);
  RandomOps ops(20261222);
  for (int i = 0; i < 4000; ++i) {
    ops.Step(g, image);
    if (i % 500 == 0 || i == 3999) {
      for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
          if (x < 37 || x > 250 || y < 21 || y > 170) {
            ASSERT_EQ(Fb()[y * W() + x], before[y * W() + x]) << "after call " << i << " at " << x << "," << y;
          }
    }
  }
  EXPECT_GT(Count(0, 37, 21, 250, 170), 0);
  EXPECT_EQ(Checksum(), 0xd6348384c14e9638ull) << std::hex << Checksum();
}

TEST_F(RandomOpsTest, WithoutClippingTheScreenStillBoundsEverything) {
  // Runs under the sanitizers catch any write beyond the framebuffer.
  std::vector<uint8_t> image(4 + 60 * 60, 0);
  image[0] = 59;
  image[2] = 59;
  g.SetViewPort(300, 190, 319, 199, false);
  RandomOps ops(7);
  for (int i = 0; i < 2000; ++i) ops.Step(g, image);
  Start(1);
  g.SetViewPort(0, 0, 5, 5, false);
  for (int i = 0; i < 2000; ++i) ops.Step(g, image);
  EXPECT_GT(Lit(), 0);
}

}  // namespace
}  // namespace qdv::test
