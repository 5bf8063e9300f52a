// Graphics frames as terminal cells: which symbol each cell gets, and its colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/term_screen.h"
#include "support/frame_fill.h"

namespace qdv {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xAA0000, kBlue = 0x0000AA;

// A 320 x 200 frame on 40 x 25 cells: each cell is 8 x 8 pixels of the frame. A fixture
// gives each pixel's colour number; the cell looked at is column 10, row 10 (pixels 80-87).
using Fixture = std::function<int(int x, int y)>;

TermCell CellOf(const Fixture& colour, CellMethod method) {
  const auto f = test::FilledFrame([&colour](int x, int y) { return colour(x % 8, y % 8); });
  TermGrid g;
  g.cols = 40;
  g.rows = 25;
  g.cells.assign(40 * 25, TermCell{});
  ComposeGraphicsCells(*f, method, g);
  return g.cells[10 * 40 + 10];
}

// Which of the cell's 8 x 8 parts a block symbol shows in the foreground ('#'), row by
// row; empty for a symbol that is no block.
std::string Shape(uint32_t cp) {
  const auto in = [cp](int x, int y) -> int {
    if (cp == ' ') return 0;
    if (cp == 0x2580) return y < 4;
    if (cp >= 0x2581 && cp <= 0x2588) return y >= 8 - static_cast<int>(cp - 0x2580);
    if (cp >= 0x2589 && cp <= 0x258F) return x < 8 - static_cast<int>(cp - 0x2588);
    if (cp == 0x2590) return x >= 4;
    if (cp == 0x2594) return y == 0;
    if (cp == 0x2595) return x == 7;
    return -1;
  };
  std::string s;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (in(x, y) < 0) return "";
      s += in(x, y) ? '#' : '.';
    }
  }
  return s;
}

TEST(TermCells, EachCellGetsTheSymbolThatKeepsItsShape) {
  struct Case {
    const char* what;
    CellMethod method;
    Fixture pixels;
    // Either the colours the cell shows part by part (a block symbol: `shows` 8 x 8 of
    // 'a' for colour_a, 'b' for colour_b) or a set of symbols (lines) with their colour.
    std::string shows;
    std::vector<uint32_t> symbols;
    uint32_t colour_a, colour_b;
  };
  const std::string top_line = "aaaaaaaa" + std::string(56, 'b');
  std::string left_line, left_half, top_half;
  for (int y = 0; y < 8; ++y) {
    left_line += "abbbbbbb";
    left_half += "aaaabbbb";
    top_half += y < 4 ? "aaaaaaaa" : "bbbbbbbb";
  }
  // clang-format off
  const Case cases[] = {
      {"a thin line along the top edge", CellMethod::Blocks,
       [](int, int y) { return y == 0 ? 15 : 0; }, top_line, {}, kWhite, 0},
      {"a thin line across the middle", CellMethod::Blocks,
       [](int, int y) { return y == 3 || y == 4 ? 15 : 0; }, "", {0x2500, 0x2501}, kWhite, 0},
      {"a thin line down the left edge", CellMethod::Blocks,
       [](int x, int) { return x == 0 ? 15 : 0; }, left_line, {}, kWhite, 0},
      {"a thin diagonal", CellMethod::Blocks,
       [](int x, int y) { return x == y ? 15 : 0; }, "", {0x2572, 0x2573}, 0, 0},
      {"a triangle: a wedge where the terminal has them", CellMethod::Sextants,
       [](int x, int y) { return x > y ? 15 : 0; }, "", {}, kWhite, 0},
      {"a filled block", CellMethod::Blocks,
       [](int, int) { return 4; }, std::string(64, 'a'), {}, kRed, kRed},
      {"two colours side by side", CellMethod::Blocks,
       [](int x, int) { return x < 4 ? 4 : 1; }, left_half, {}, kRed, kBlue},
      {"two colours side by side, in quadrants", CellMethod::Quadrants,
       [](int x, int) { return x < 4 ? 4 : 1; }, left_half, {}, kRed, kBlue},
      {"two colours one above the other, in half blocks", CellMethod::HalfBlocks,
       [](int, int y) { return y < 4 ? 1 : 4; }, top_half, {}, kBlue, kRed},
      // One white row of the four in the upper half: a quarter of the light, 0x89 in sRGB
      // (averaged as sRGB numbers it would be 0x40, much darker than it looks).
      {"a thin line in half blocks, averaged in linear light", CellMethod::HalfBlocks,
       [](int, int y) { return y == 0 ? 15 : 0; }, top_half, {}, 0x898989, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TermCell cell = CellOf(c.pixels, c.method);
    ASSERT_TRUE(cell.glyph & TermCell::kSymbol);
    const uint32_t cp = cell.glyph & ~TermCell::kSymbol;
    if (!c.shows.empty()) {
      const std::string shape = Shape(cp);
      ASSERT_FALSE(shape.empty()) << "a block symbol, not U+" << std::hex << cp;
      for (size_t i = 0; i < 64; ++i) {
        const uint32_t shown = shape[i] == '#' ? cell.fg : cell.bg;
        ASSERT_EQ(shown, c.shows[i] == 'a' ? c.colour_a : c.colour_b) << "part " << i << " of U+" << std::hex << cp;
      }
    } else if (!c.symbols.empty()) {
      EXPECT_NE(std::find(c.symbols.begin(), c.symbols.end(), cp), c.symbols.end()) << "U+" << std::hex << cp;
      if (c.colour_a != 0) {
        EXPECT_EQ(cell.fg, c.colour_a);
      }
      EXPECT_GT(cell.fg & 0xFF, cell.bg & 0xFF) << "the line is the foreground";
      EXPECT_EQ(cell.bg, c.colour_b);
    } else {
      EXPECT_TRUE(cp >= 0x1FB3C && cp <= 0x1FB6F) << "a wedge, not U+" << std::hex << cp;
      EXPECT_EQ(cell.fg, c.colour_a);
      EXPECT_LT(cell.bg & 0xFF, 0x40u) << "the wedge's edge runs near the triangle's";
    }
  }
}

TEST(TermCells, SymbolsReachTheTerminalAsUtf8) {
  TermGrid g;
  g.term_cols = g.cols = 3;
  g.term_rows = g.rows = 1;
  g.cells = {{TermCell::kSymbol | 0x1FB65, kWhite, 0}, {TermCell::kSymbol | 0x2500, kWhite, 0}, {'A', kWhite, 0}};
  ColorMapper colors(ColorDepth::True);
  const std::string out = DiffGrids(TermGrid{}, g, colors);
  EXPECT_NE(out.find("\U0001FB65\u2500A"), std::string::npos);
}

}  // namespace
}  // namespace qdv
