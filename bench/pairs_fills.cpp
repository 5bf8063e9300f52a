// Pairs of filled shapes beside their exact-run floor (runs.h): at radius 20, and at the
// sizes, patterns and clipping of the screens that draw them at random.
#include <memory>
#include <random>

#include "figures.h"
#include "pairs.h"
#include "runs.h"

namespace qdv::bench {
namespace {

// The library's draws in order, beside the replay of the runs each of them writes.
Pair FloorPair(std::shared_ptr<Screen> s, std::vector<std::function<void(Graphics&)>> draws) {
  auto b = std::make_shared<ref::Bitmap>(kWidth, kHeight);
  auto runs = std::make_shared<Runs>();
  for (const auto& draw : draws) runs->Capture(s->Pixels(), b->px.size(), kWidth, [&] { draw(s->g); });
  const int calls = static_cast<int>(draws.size());
  if (draws.size() == 1) {
    auto draw = draws.front();
    return ScreenPair(
        s, b, [s, draw] { draw(s->g); }, [b, runs] { runs->Replay(b->px.data()); }, calls);
  }
  return ScreenPair(
      s, b,
      [s, draws] {
        for (const auto& draw : draws) draw(s->g);
      },
      [b, runs] { runs->Replay(b->px.data()); }, calls);
}

std::shared_ptr<Screen> SolidScreen() {
  auto s = std::make_shared<Screen>();
  s->g.SetColor(9);
  s->g.SetFillStyle(SolidFill, 9);
  return s;
}

const RegisterPair kFillEllipse("FillEllipse20", [] {
  return FloorPair(SolidScreen(), {[](Graphics& g) { g.FillEllipse(kCx, kCy, kRadius, kRadius); }});
});

const RegisterPair kSector("Sector20", [] {
  return FloorPair(SolidScreen(), {[](Graphics& g) { g.Sector(kCx, kCy, 30, 300, kRadius, kRadius); }});
});

const RegisterPair kPieSlice("PieSlice20", [] {
  return FloorPair(SolidScreen(), {[](Graphics& g) { g.PieSlice(kCx, kCy, 30, 300, kRadius); }});
});

const RegisterPair kFillPoly("FillPoly20", [] {
  std::vector<PointType> points;
  for (const Corner& c : Pentagon()) points.push_back({c.x, c.y});
  return FloorPair(SolidScreen(), {[points](Graphics& g) { g.FillPoly(5, points.data()); }});
});

// ---- The random screens' figures ------------------------------------------------------

// One pass of a random screen: the figure's colour, pattern, centre, radii and angles as
// that screen draws them (radii below 19, centres over the screen's range in work-area
// coordinates).
struct Figure {
  uint16_t color, pattern, start, end, rx, ry;
  int16_t x, y;
};

std::vector<Figure> ScreenFigures() {
  std::mt19937 rng(4);
  std::vector<Figure> out;
  for (int i = 0; i < 100; ++i) {
    Figure f{};
    f.color = static_cast<uint16_t>(1 + rng() % 255);
    f.pattern = static_cast<uint16_t>(rng() % 12);
    f.end = static_cast<uint16_t>(rng() % 360);
    f.x = static_cast<int16_t>(rng() % 319);
    f.y = static_cast<int16_t>(rng() % 199);
    f.start = f.end ? static_cast<uint16_t>(rng() % f.end) : 0;
    f.rx = static_cast<uint16_t>(rng() % 19);
    f.ry = static_cast<uint16_t>(rng() % 19);
    out.push_back(f);
  }
  return out;
}

std::shared_ptr<Screen> WorkArea() {
  auto s = std::make_shared<Screen>();
  s->g.SetViewPort(1, 13, 318, 186, true);
  s->g.SetLineStyle(SolidLn, 0, NormWidth);
  return s;
}

// Each figure in its colour and pattern, drawn by shape(g, figure).
template <class Shape>
Pair ScreenFigurePair(Shape shape) {
  std::vector<std::function<void(Graphics&)>> draws;
  for (const Figure& f : ScreenFigures()) {
    draws.push_back([f, shape](Graphics& g) {
      g.SetColor(f.color);
      g.SetFillStyle(f.pattern, f.color);
      shape(g, f);
    });
  }
  return FloorPair(WorkArea(), draws);
}

const RegisterPair kScreenFillEllipses("ScreenFillEllipses", [] {
  return ScreenFigurePair([](Graphics& g, const Figure& f) { g.FillEllipse(f.x, f.y, f.rx, f.ry); });
});

const RegisterPair kScreenSectors("ScreenSectors", [] {
  return ScreenFigurePair([](Graphics& g, const Figure& f) { g.Sector(f.x, f.y, f.start, f.end, f.rx, f.ry); });
});

// The polygon screen's figures: five corners over the screen's range, patterns 1 to 11.
const RegisterPair kScreenFillPolys("ScreenFillPolys", [] {
  std::mt19937 rng(5);
  std::vector<std::function<void(Graphics&)>> draws;
  for (int i = 0; i < 20; ++i) {
    const auto color = static_cast<uint16_t>(1 + rng() % 255), pattern = static_cast<uint16_t>(1 + rng() % 11);
    std::vector<PointType> points(5);
    for (PointType& q : points) q = {static_cast<int16_t>(rng() % 319), static_cast<int16_t>(rng() % 199)};
    draws.push_back([color, pattern, points](Graphics& g) {
      g.SetColor(color);
      g.SetFillStyle(pattern, color);
      g.FillPoly(5, points.data());
    });
  }
  return FloorPair(WorkArea(), draws);
});

}  // namespace
}  // namespace qdv::bench
