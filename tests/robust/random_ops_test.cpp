// Many random library operations with arguments from the whole 16-bit range, every
// viewport and clip setting, every style and write mode. After each call: with clipping on,
// nothing outside the viewport changed; no call wrote more than a bounded number of pixels
// (a call that runs away would); the framebuffer's checksum at fixed points guards against
// changes nobody noticed. QDV_SOAK_CALLS sets the number of calls (make soak runs millions).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

class RandomOps {
 public:
  RandomOps(Graphics& g, Machine& m, uint32_t seed) : g_(g), m_(m), rng_(seed) {}

  // A coordinate: mostly near the screen, often anywhere in 16 bits, sometimes an extreme.
  int16_t Coord() {
    const uint32_t kind = rng_() % 10;
    if (kind < 5) return static_cast<int16_t>(static_cast<int>(rng_() % 500) - 50);
    if (kind < 8) return static_cast<int16_t>(rng_());
    static const int16_t extremes[] = {-32768, -32767, -1, 0, 1, 319, 320, 399, 400, 32766, 32767};
    return extremes[rng_() % std::size(extremes)];
  }
  uint16_t Size() {
    const uint32_t kind = rng_() % 10;
    if (kind < 6) return static_cast<uint16_t>(rng_() % 120);
    if (kind < 9) return static_cast<uint16_t>(rng_());
    static const uint16_t extremes[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF};
    return extremes[rng_() % std::size(extremes)];
  }
  uint16_t Small(uint16_t n) { return static_cast<uint16_t>(rng_() % n); }
  uint16_t Any() { return static_cast<uint16_t>(rng_()); }

  // Changes a setting or draws; returns true when it drew.
  bool Step() {
    switch (rng_() % 34) {
      case 0: {
        const int16_t x1 = static_cast<int16_t>(Small(330)), y1 = static_cast<int16_t>(Small(410));
        g_.SetViewPort(x1, y1, static_cast<int16_t>(x1 + Small(200)), static_cast<int16_t>(y1 + Small(200)),
                       Small(4) != 0);
        return false;
      }
      case 1: g_.SetColor(Any()); return false;
      case 2: g_.SetLineStyle(Small(6), Any(), Small(5)); return false;
      case 3: g_.SetFillStyle(Small(14), Any()); return false;
      case 4: {
        FillPatternType p;
        for (auto& b : p) b = static_cast<uint8_t>(rng_());
        g_.SetFillPattern(p, Any());
        return false;
      }
      case 5: g_.SetWriteMode(static_cast<int16_t>(Small(3))); return false;
      case 6: g_.SetAspectRatio(Small(3) ? static_cast<uint16_t>(1 + Small(20000)) : Any(), Small(3) ? 10000 : Any()); return false;
      case 7: g_.SetTextStyle(Small(6), Small(3), Small(12)); return false;
      case 8: g_.SetUserCharSize(Any(), Any(), Any(), Any()); return false;
      case 9: g_.SetTextJustify(Small(4), Small(4)); return false;
      case 10: g_.MoveTo(Coord(), Coord()); return false;
      case 11: g_.MoveRel(Coord(), Coord()); return false;
      case 12: g_.Line(Coord(), Coord(), Coord(), Coord()); return true;
      case 13: g_.LineTo(Coord(), Coord()); return true;
      case 14: g_.LineRel(Coord(), Coord()); return true;
      case 15: g_.Rectangle(Coord(), Coord(), Coord(), Coord()); return true;
      case 16: g_.Circle(Coord(), Coord(), Size()); return true;
      case 17: g_.Arc(Coord(), Coord(), Any(), Any(), Size()); return true;
      case 18: g_.Ellipse(Coord(), Coord(), Any(), Any(), Size(), Size()); return true;
      case 19: g_.PutPixel(Coord(), Coord(), Any()); return true;
      case 20: g_.Bar(Coord(), Coord(), Coord(), Coord()); return true;
      case 21: g_.Bar3D(Coord(), Coord(), Coord(), Coord(), Size(), Small(2)); return true;
      case 22: {
        std::vector<PointType> points(Small(9));
        for (auto& p : points) p = PointType{Coord(), Coord()};
        g_.FillPoly(static_cast<uint16_t>(points.size()), points.data());
        return true;
      }
      case 23: g_.FloodFill(Coord(), Coord(), Any()); return true;
      case 24: g_.FillEllipse(Coord(), Coord(), Size(), Size()); return true;
      case 25: g_.Sector(Coord(), Coord(), Any(), Any(), Size(), Size()); return true;
      case 26: g_.PieSlice(Coord(), Coord(), Any(), Any(), Size()); return true;
      case 27: {
        const int16_t x1 = Coord(), y1 = Coord(), x2 = Coord(), y2 = Coord();
        const uint16_t size = g_.ImageSize(x1, y1, x2, y2);
        if (size == 0) return false;
        image_.assign(size, 0);
        g_.GetImage(x1, y1, x2, y2, image_.data());
        return false;
      }
      case 28:
        if (image_.empty()) return false;
        g_.PutImage(Coord(), Coord(), image_.data(), Small(6));
        return true;
      case 29: g_.DrawTextAt(Coord(), Coord(), Text()); return true;
      case 30: g_.DrawText(Text()); return true;
      case 31: g_.TextWidth(Text()); g_.TextHeight(Text()); return false;
      case 32: g_.GetPixel(Coord(), Coord()); return false;
      default:
        if (Small(50) == 0) g_.ClearScreen();
        return false;
    }
  }

  std::string Text() {
    std::string s(Small(12), ' ');
    for (char& c : s) c = static_cast<char>(rng_());
    return s;
  }

 private:
  Graphics& g_;
  Machine& m_;
  std::mt19937 rng_;
  std::vector<uint8_t> image_;
};

uint64_t Checksum(const Video& video) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the framebuffer
  const size_t n = static_cast<size_t>(video.Width()) * video.Height();
  for (size_t i = 0; i < n; ++i) h = (h ^ video.Pixels()[i]) * 1099511628211ull;
  return h;
}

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
// change of the library that changes any drawn pixel changes them: update them only for a
// change that is meant and looked at.
struct Checkpoint {
  long calls;
  uint64_t checksum[2];
};
constexpr Checkpoint kCheckpoints[] = {
    {1000, {3608189017927386836ull, 2588886781240369912ull}},
    {10000, {15027596817357542550ull, 8782344163650894648ull}},
    {100000, {13715018574697340735ull, 9613625387328254688ull}},
};

long CallsToRun() {
  const char* soak = std::getenv("QDV_SOAK_CALLS");
  return soak ? std::atol(soak) : 100000;
}

TEST(RandomOperations, StayInsideTheViewportAndBounded) {
  for (int mode : {0, 1}) {
    Machine machine;
    Graphics g(machine);
    g.RegisterUserDriver("PLANE256", mode == 0 ? +[] { return int16_t{0}; } : +[] { return int16_t{1}; });
    int16_t driver = kDetect, m = 0;
    g.InitGraph(driver, m, test::BinDir());
    ASSERT_EQ(g.GraphResult(), grOk);
    Video& video = machine.video();
    const size_t screen = static_cast<size_t>(video.Width()) * video.Height();
    const uint64_t max_pixels_per_call = 16 * screen;
    RandomOps ops(g, machine, 20261222u + mode);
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
      for (const Checkpoint& point : kCheckpoints) {
        if (i + 1 == point.calls) {
          EXPECT_EQ(Checksum(video), point.checksum[mode]) << "mode " << mode << " after " << point.calls << " calls";
        }
      }
    }
  }
}

}  // namespace
}  // namespace qdv
