// Random library operations with arguments from the whole 16-bit range, every viewport and
// clip setting, every style and write mode: one step at a time from a seeded generator, so
// that the same seed gives the same calls. The random-operation suite (tests/robust) checks
// the library's invariants after each step; the graphics tests (tests/graphics) run them in
// a viewport of their own and look outside it; bench/random_ops_bench.cpp times each one.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "machine/machine.h"

namespace qdv::test {

class RandomOps {
 public:
  // What the steps may change: everything, or all but the viewport (no SetViewPort, and no
  // ClearScreen, which clears outside it), so that all drawing keeps to the viewport set.
  enum class Scope { Everything, KeepTheViewport };

  RandomOps(Graphics& g, uint32_t seed, Scope scope = Scope::Everything) : g_(g), rng_(seed), scope_(scope) {}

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
    last_kind_ = static_cast<int>(rng_() % 34);
    // clang-format off
    switch (last_kind_) {
      case 0: {
        if (scope_ == Scope::KeepTheViewport) return false;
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
        if (Small(50) == 0 && scope_ == Scope::Everything) g_.ClearScreen();
        return false;
    }
    // clang-format on
  }

  // Which of the 34 kinds of step the last one was (0: a viewport ... 33: ClearScreen).
  int LastKind() const { return last_kind_; }

  std::string Text() {
    std::string s(Small(12), ' ');
    for (char& c : s) c = static_cast<char>(rng_());
    return s;
  }

 private:
  Graphics& g_;
  std::mt19937 rng_;
  Scope scope_;
  std::vector<uint8_t> image_;
  int last_kind_ = -1;
};

// The suite's seed for `mode`.
inline uint32_t RandomOpsSeed(int mode) { return 20261222u + static_cast<uint32_t>(mode); }

// A library running from the build's driver file in `mode` (0: 320 x 200, 1: 320 x 400),
// with the driver registered as the program registers it; false when it did not start.
inline bool StartRandomOpsScreen(Graphics& g, int mode, const std::string& bin_dir) {
  g.RegisterUserDriver(
      "PLANE256", mode == 0 ? +[] { return int16_t{0}; } : +[] { return int16_t{1}; });
  int16_t driver = kDetect, m = 0;
  g.InitGraph(driver, m, bin_dir);
  return g.GraphResult() == grOk;
}

}  // namespace qdv::test
