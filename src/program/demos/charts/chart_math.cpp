// The arithmetic of the geometry and chart screens (see chart_math.h).
#include "program/demos/charts/chart_math.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace qdv::charts {
namespace {

// The searches stop at the largest 16-bit radius instead of wrapping round, should the
// factors be too small ever to reach their bound.
constexpr int16_t kLargestRadius = std::numeric_limits<int16_t>::max();

int16_t Low16(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace

int16_t RoundToPixel(double value) { return Low16(static_cast<int32_t>(std::lround(value))); }

int16_t AdjustForAspect(int16_t value, uint16_t xasp, uint16_t yasp) {
  // |value| <= 32768 and xasp <= 65535, so the product fits 32 signed bits.
  const int32_t product = static_cast<int32_t>(value) * static_cast<int32_t>(xasp);
  return Low16(product / static_cast<int32_t>(yasp));
}

void PolarToXY(uint16_t angle, uint16_t radius, int16_t& x, int16_t& y) {
  const double radians = angle * std::numbers::pi / 180.0;
  x = RoundToPixel(std::cos(radians) * radius);
  y = RoundToPixel(std::sin(radians) * radius);
}

int16_t ChordStarRadius(int16_t width, int16_t height, uint16_t xasp, uint16_t yasp) {
  const int16_t cx = Low16(width / 2);
  const int16_t cy = Low16(height / 2);
  const int16_t bound = Low16(height - 20);
  auto search_from = [&](int16_t r) {
    while (Low16(AdjustForAspect(r, xasp, yasp) + cy) < bound && r < kLargestRadius) ++r;
    return r;
  };
  const int16_t r = search_from(cy);
  const int32_t ry = AdjustForAspect(r, xasp, yasp);
  const bool fits = r <= cx && cx + r <= width && ry <= cy && cy + ry <= height;
  return fits ? r : search_from(0);
}

int16_t PieRadius(int16_t width, int16_t height, uint16_t xasp, uint16_t yasp) {
  const int16_t cx = Low16(width / 2);
  const int16_t cy = Low16(height / 2 + 20);
  const int16_t bound = RoundToPixel(height / 3.6);
  auto search_from = [&](int16_t r) {
    while (AdjustForAspect(r, xasp, yasp) < bound && r < kLargestRadius) ++r;
    return r;
  };
  const int16_t r = search_from(Low16(height / 3));
  const int32_t ry = AdjustForAspect(r, xasp, yasp);
  const int32_t lift = AdjustForAspect(10, xasp, yasp);
  const bool fits = cx - 10 - r >= 0 && cx + 10 + r <= width && cy - lift - ry >= 0 && cy + ry <= height;
  return fits ? r : search_from(0);
}

int16_t NextTick(int16_t position, double step) { return RoundToPixel(position + step); }

}  // namespace qdv::charts
