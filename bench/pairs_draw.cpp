// Pairs of bars, the clear, lines, circles and flood fills (see pairs.h).
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "figures.h"
#include "graphics/raster.h"
#include "pairs.h"

namespace qdv::bench {
namespace {

using ref::Bitmap;

std::shared_ptr<Bitmap> ScreenBitmap() { return std::make_shared<Bitmap>(kWidth, kHeight); }

// ---- Bars and the clear ---------------------------------------------------------------

const RegisterPair kBarFullScreen("BarFullScreen", [] {
  auto s = std::make_shared<Screen>();
  auto b = ScreenBitmap();
  s->g.SetFillStyle(SolidFill, 7);
  return ScreenPair(
      s, b, [s] { s->g.Bar(0, 0, kWidth - 1, kHeight - 1); }, [b] { std::memset(b->px.data(), 7, b->px.size()); }, 1);
});

const RegisterPair kClearScreen("ClearScreen", [] {
  auto s = std::make_shared<Screen>();
  auto b = ScreenBitmap();
  return ScreenPair(
      s, b, [s] { s->g.ClearScreen(); }, [b] { std::memset(b->px.data(), 0, b->px.size()); }, 1,
      std::vector<uint8_t>(kScreenBytes, 3));
});

const RegisterPair kPatternBar("PatternBarFullScreen", [] {
  auto s = std::make_shared<Screen>();
  auto b = ScreenBitmap();
  s->g.SetFillStyle(HatchFill, 7);
  const FillPatternType& hatch = raster::PredefinedFillPattern(HatchFill);
  const std::vector<uint8_t> rows(hatch.begin(), hatch.end());
  return ScreenPair(
      s, b, [s] { s->g.Bar(0, 0, kWidth - 1, kHeight - 1); }, [b, rows] { ref::PatternFill(*b, rows.data(), 7); }, 1);
});

// The box of a circle of radius 20.
const RegisterPair kBar41("Bar41x41", [] {
  auto s = std::make_shared<Screen>();
  auto b = ScreenBitmap();
  s->g.SetFillStyle(SolidFill, 9);
  return ScreenPair(
      s, b, [s] { s->g.Bar(140, 80, 180, 120); }, [b] { ref::RowMemsets(*b, 140, 80, 180, 120, 9); }, 1);
});

// ---- Lines ----------------------------------------------------------------------------

const RegisterPair kLines("Lines1000", [] {
  auto s = std::make_shared<Screen>();
  auto b = ScreenBitmap();
  const std::vector<Segment> lines = RandomSegments();
  const auto color = static_cast<uint8_t>(s->g.GetColor());
  return ScreenPair(
      s, b,
      [s, lines] {
        for (const Segment& l : lines) s->g.Line(l.x1, l.y1, l.x2, l.y2);
      },
      [b, lines, color] {
        for (const Segment& l : lines) ref::Bresenham(*b, l.x1, l.y1, l.x2, l.y2, color);
      },
      1000);
});

// The write-mode screen's figure at full size: both diagonals and the rectangle of the work
// area (1, 13) - (318, 186), in exclusive-or; each side of the rectangle once, corners once.
const RegisterPair kXorFigure("XorFigureWorkArea", [] {
  auto s = std::make_shared<Screen>();
  auto b = ScreenBitmap();
  s->g.SetViewPort(1, 13, 318, 186, true);
  s->g.SetColor(15);
  s->g.SetWriteMode(XorPut);
  return ScreenPair(
      s, b,
      [s] {
        s->g.Line(0, 0, 317, 173);
        s->g.Line(0, 173, 317, 0);
        s->g.Rectangle(0, 0, 317, 173);
      },
      [b] {
        Bitmap& m = *b;
        ref::Bresenham<true>(m, 1, 13, 318, 186, 15);
        ref::Bresenham<true>(m, 1, 186, 318, 13, 15);
        ref::Bresenham<true>(m, 1, 13, 318, 13, 15);
        ref::Bresenham<true>(m, 1, 186, 318, 186, 15);
        ref::Bresenham<true>(m, 1, 14, 1, 185, 15);
        ref::Bresenham<true>(m, 318, 14, 318, 185, 15);
      },
      3);
});

// ---- Circles --------------------------------------------------------------------------

// Round circles (aspect ratio 1:1). The library's circle follows its own exact test, which
// picks some other pixels than the midpoint circle's rounding: the check compares how many
// pixels each lights, which must agree within 1 %.
const RegisterPair kRoundCircles("RoundCircles", [] {
  auto s = std::make_shared<Screen>();
  auto b = ScreenBitmap();
  s->g.SetAspectRatio(1, 1);
  const std::vector<RoundCircle> circles = RoundCircles();
  const auto color = static_cast<uint8_t>(s->g.GetColor());
  Pair p = ScreenPair(
      s, b,
      [s, circles] {
        for (const RoundCircle& c : circles) s->g.Circle(c.x, c.y, c.r);
      },
      [b, circles, color] {
        for (const RoundCircle& c : circles) ref::MidpointCircle(*b, c.x, c.y, c.r, color);
      },
      100);
  p.check = [s, b, exact = p.check](uint64_t& pixels) {
    exact(pixels);
    const auto lit = [](const uint8_t* px) {
      return std::count_if(px, px + kScreenBytes, [](uint8_t v) { return v; });
    };
    const auto library = lit(s->Pixels()), reference = lit(b->px.data());
    if (std::abs(library - reference) * 100 <= reference) return std::string();
    return std::to_string(library) + " pixels lit, the midpoint circles " + std::to_string(reference);
  };
  return p;
});

// ---- Flood fills ----------------------------------------------------------------------

constexpr uint8_t kWall = 15;

// A screen in the colours 0 (open) and kWall, and the seed inside its region.
struct Region {
  std::vector<uint8_t> pixels;
  int seed_x, seed_y;
  ViewPortInfo view{0, 0, kWidth - 1, kHeight - 1, true};
};

Region Empty() { return Region{std::vector<uint8_t>(kScreenBytes, 0), 160, 100}; }

// Walls on the odd columns, open at the bottom and the top by turns: one corridor that
// winds through the screen, a run of one pixel per corridor and row.
Region Serpentine() {
  Region r = Empty();
  for (int x = 1; x < kWidth; x += 2)
    for (int y = 0; y < kHeight; ++y)
      if (y != ((x / 2) % 2 == 0 ? kHeight - 1 : 0)) r.pixels[y * kWidth + x] = kWall;
  r.seed_x = 0, r.seed_y = 0;
  return r;
}

// 30 % of the pixels are walls.
Region RandomWalls() {
  Region r = Empty();
  std::mt19937 rng(8);
  for (uint8_t& p : r.pixels) p = rng() % 100 < 30 ? kWall : 0;
  r.pixels[r.seed_y * kWidth + r.seed_x] = 0;
  return r;
}

// The image screen's figure in its work area, and its seed in screen coordinates.
Region ImageFigure() {
  Screen s;
  s.g.SetViewPort(1, 13, 318, 186, true);
  s.g.SetColor(kWall);
  s.g.Ellipse(100, 50, 0, 360, 20, 8);
  s.g.Ellipse(100, 46, 190, 357, 20, 6);
  s.g.Line(107, 44, 110, 38);
  s.g.Circle(110, 38, 2);
  s.g.Line(93, 44, 90, 38);
  s.g.Circle(90, 38, 2);
  return Region{std::vector<uint8_t>(s.Pixels(), s.Pixels() + kScreenBytes), 1 + 101, 13 + 54, {1, 13, 318, 186, true}};
}

// The library's fill and the span fill of the region, each filling it again in the other
// of two colours, so that both fill the same pixels every time; `memset_ref`: the reference
// is memset of the whole screen instead.
Pair FloodPair(const Region& region, bool memset_ref = false) {
  auto s = std::make_shared<Screen>();
  auto b = ScreenBitmap();
  s->g.SetViewPort(region.view.x1, region.view.y1, region.view.x2, region.view.y2, region.view.clip);
  const auto sx = static_cast<int16_t>(region.seed_x - region.view.x1);
  const auto sy = static_cast<int16_t>(region.seed_y - region.view.y1);
  auto lib_color = std::make_shared<uint8_t>(1), ref_color = std::make_shared<uint8_t>(1);
  auto stack = std::make_shared<std::vector<ref::Seed>>();
  auto flip = [](uint8_t& c) { return c = c == 1 ? 2 : 1; };
  auto lib = [s, sx, sy, lib_color, flip] {
    s->g.SetFillStyle(SolidFill, flip(*lib_color));
    s->g.FloodFill(sx, sy, kWall);
  };
  if (memset_ref) {
    return ScreenPair(
        s, b, lib, [b, ref_color, flip] { std::memset(b->px.data(), flip(*ref_color), b->px.size()); }, 1,
        region.pixels);
  }
  return ScreenPair(
      s, b, lib,
      [b, ref_color, stack, region, flip] {
        ref::SpanFill(*b, region.seed_x, region.seed_y, kWall, flip(*ref_color), *stack);
      },
      1, region.pixels);
}

const RegisterPair kFloodEmptyMemset("FloodFillEmptyMemset", [] { return FloodPair(Empty(), true); });
const RegisterPair kFloodEmpty("FloodFillEmpty", [] { return FloodPair(Empty()); });
const RegisterPair kFloodSerpentine("FloodFillSerpentine", [] { return FloodPair(Serpentine()); });
const RegisterPair kFloodRandom("FloodFillRandomWalls", [] { return FloodPair(RandomWalls()); });
const RegisterPair kFloodImage("FloodFillImageFigure", [] { return FloodPair(ImageFigure()); });

}  // namespace
}  // namespace qdv::bench
