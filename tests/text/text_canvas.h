// A started library (mode 0 unless a test starts another) and what text tests look at:
// the box of the lit pixels, and the box a text should fill by its width and height.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "support/paths.h"

namespace qdv::test {

// An inclusive rectangle of absolute pixels; empty when nothing is in it.
struct Box {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Inside(const Box& o) const { return Empty() || (x1 >= o.x1 && y1 >= o.y1 && x2 <= o.x2 && y2 <= o.y2); }
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

class TextCanvas : public ::testing::Test {
 protected:
  Machine machine;
  Graphics g{machine};

  void Start(int16_t mode, const std::string& dir = QDV_BIN_DIR) {
    int16_t driver = g.RegisterUserDriver("PLANE256", nullptr);
    g.InitGraph(driver, mode, dir);
    ASSERT_EQ(g.GraphResult(), grOk);
  }
  void SetUp() override { Start(0); }

  int W() { return machine.video().Width(); }
  int H() { return machine.video().Height(); }
  uint8_t At(int x, int y) {
    if (x < 0 || y < 0 || x >= W() || y >= H()) return 0;
    return machine.video().Pixels()[y * W() + x];
  }
  // Box of the lit pixels on the whole screen.
  Box Ink() {
    Box b{W(), H(), -1, -1};
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x)
        if (At(x, y)) b = Box{std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    return b;
  }
  // The box that the current style's `text` takes with its anchor at the absolute (x, y).
  Box Expected(int x, int y, const std::string& text) {
    TextStyleInfo ts;
    g.GetTextStyle(ts);
    const int along = g.TextWidth(text), across = g.TextHeight(text);
    const int w = ts.direction == VertDir ? across : along, h = ts.direction == VertDir ? along : across;
    const int left = ts.horiz == LeftText ? x : ts.horiz == CenterText ? x - w / 2 : x - w + 1;
    const int top = ts.vert == TopText ? y : ts.vert == CenterText ? y - h / 2 : y - h + 1;
    return Box{left, top, left + w - 1, top + h - 1};
  }
};

}  // namespace qdv::test
