// A machine in graphics mode with the library started on the build's driver file, and
// small helpers to look at the framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "support/paths.h"

namespace qdv::test {

class Canvas : public ::testing::Test {
 protected:
  Machine machine;
  Graphics g{machine};

  // Starts graphics in mode 0 (320 x 200) or 1 (320 x 400).
  void Start(int16_t mode) {
    int16_t driver = g.RegisterUserDriver("PLANE256", nullptr);
    g.InitGraph(driver, mode, QDV_BIN_DIR);
    ASSERT_EQ(g.GraphResult(), grOk);
  }
  void SetUp() override { Start(0); }

  int W() { return machine.video().Width(); }
  int H() { return machine.video().Height(); }
  uint8_t* Fb() { return machine.video().Pixels(); }
  // Absolute pixel, 0 outside the screen.
  uint8_t At(int x, int y) {
    if (x < 0 || y < 0 || x >= W() || y >= H()) return 0;
    return Fb()[y * W() + x];
  }
  std::vector<uint8_t> Snapshot() { return std::vector<uint8_t>(Fb(), Fb() + W() * H()); }
  // Rows of the absolute rectangle, '.' for colour 0 and '#' for any other.
  std::vector<std::string> Picture(int x1, int y1, int x2, int y2) {
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
      std::string row;
      for (int x = x1; x <= x2; ++x) row.push_back(At(x, y) ? '#' : '.');
      rows.push_back(row);
    }
    return rows;
  }
  // Pixels of colour `c` in the absolute rectangle.
  int Count(uint8_t c, int x1 = 0, int y1 = 0, int x2 = -1, int y2 = -1) {
    if (x2 < 0) x2 = W() - 1;
    if (y2 < 0) y2 = H() - 1;
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += At(x, y) == c;
    return n;
  }
  // Pixels of any colour but 0 on the whole screen.
  int Lit() { return W() * H() - Count(0); }
  // Lit pixels within `reach` of (cx, cy), as offsets from it.
  std::set<std::pair<int, int>> LitOffsets(int cx, int cy, int reach) {
    std::set<std::pair<int, int>> out;
    for (int y = cy - reach; y <= cy + reach; ++y)
      for (int x = cx - reach; x <= cx + reach; ++x)
        if (At(x, y)) out.insert({x - cx, y - cy});
    return out;
  }
  // FNV-1a over the framebuffer.
  uint64_t Checksum() {
    uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < W() * H(); ++i) h = (h ^ Fb()[i]) * 1099511628211ull;
    return h;
  }
};

}  // namespace qdv::test
