// The figures the pairs and the peers draw alike.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace qdv::bench {

constexpr int kWidth = 320, kHeight = 200, kScreenBytes = kWidth * kHeight;
// The shapes of radius 20 round this centre.
constexpr int kCx = 160, kCy = 100, kRadius = 20;

struct Segment {
  int16_t x1, y1, x2, y2;
};

// 1000 segments with both ends anywhere on the screen.
inline std::vector<Segment> RandomSegments() {
  std::mt19937 rng(1);
  std::vector<Segment> out;
  for (int i = 0; i < 1000; ++i)
    out.push_back(
        {int16_t(rng() % kWidth), int16_t(rng() % kHeight), int16_t(rng() % kWidth), int16_t(rng() % kHeight)});
  return out;
}

struct RoundCircle {
  int16_t x, y;
  uint16_t r;
};

// 100 circles of radius below 60 with their centres anywhere on the screen.
inline std::vector<RoundCircle> RoundCircles() {
  std::mt19937 rng(2);
  std::vector<RoundCircle> out;
  for (int i = 0; i < 100; ++i) {
    const auto x = int16_t(rng() % kWidth), y = int16_t(rng() % kHeight);
    out.push_back({x, y, uint16_t(rng() % 60)});
  }
  return out;
}

struct Corner {
  int16_t x, y;
};

// A regular pentagon of radius 20 round the centre.
inline std::vector<Corner> Pentagon() {
  std::vector<Corner> points;
  for (int k = 0; k < 5; ++k) {
    const double a = 2 * 3.14159265358979 * k / 5;
    points.push_back({static_cast<int16_t>(std::lround(kCx + kRadius * std::cos(a))),
                      static_cast<int16_t>(std::lround(kCy - kRadius * std::sin(a)))});
  }
  return points;
}

}  // namespace qdv::bench
