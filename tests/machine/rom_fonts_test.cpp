// The character generator's glyph tables: every code has a drawing of its own, and the
// block and line characters that screens are built from have their exact shapes.
#include "machine/rom_fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace qdv {
namespace {

// Rows of one glyph of either table.
std::vector<uint8_t> Glyph(int rows, int code) {
  const uint8_t* g = rows == 8 ? kRomFont8x8[code] : kRomFont8x16[code];
  return std::vector<uint8_t>(g, g + rows);
}

class RomFont : public ::testing::TestWithParam<int> {};

TEST_P(RomFont, OnlyTheBlanksShareADrawing) {
  const int rows = GetParam();
  std::map<std::vector<uint8_t>, int> first;
  for (int code = 0; code < 256; ++code) {
    auto [it, fresh] = first.emplace(Glyph(rows, code), code);
    const bool blank = code == 0 || code == 0x20 || code == 0xFF;
    if (blank) EXPECT_EQ(Glyph(rows, code), std::vector<uint8_t>(rows, 0)) << code;
    else EXPECT_TRUE(fresh) << "code " << code << " is drawn like code " << it->second;
  }
}

TEST_P(RomFont, BlocksAndLines) {
  const int rows = GetParam();
  const int half = rows / 2;
  for (int r = 0; r < rows; ++r) {
    EXPECT_EQ(Glyph(rows, 0xDB)[r], 0xFF) << r;  // full block
    EXPECT_EQ(Glyph(rows, 0xDD)[r], 0xF0) << r;  // left half
    EXPECT_EQ(Glyph(rows, 0xDE)[r], 0x0F) << r;  // right half
    // Upper and lower half: whole rows that do not overlap (the VGA's upper half is a
    // row short of the middle in 8 x 16).
    const uint8_t upper = Glyph(rows, 0xDF)[r], lower = Glyph(rows, 0xDC)[r];
    EXPECT_TRUE(upper == 0x00 || upper == 0xFF) << r;
    EXPECT_TRUE(lower == 0x00 || lower == 0xFF) << r;
    EXPECT_EQ(upper & lower, 0) << r;
    if (r < half - 1) {
      EXPECT_EQ(upper, 0xFF) << r;
    }
    if (r >= half) {
      EXPECT_EQ(lower, 0xFF) << r;
    }
    EXPECT_EQ(Glyph(rows, 0xB3)[r], Glyph(rows, 0xB3)[0]) << r;  // vertical line runs through
    EXPECT_EQ(Glyph(rows, 0xBA)[r], Glyph(rows, 0xBA)[0]) << r;  // and the double one
  }
  // The horizontal lines span the cell; the cross joins both.
  int full_rows = 0;
  for (uint8_t bits : Glyph(rows, 0xC4)) full_rows += bits == 0xFF;
  EXPECT_EQ(full_rows, 1);
  full_rows = 0;
  for (uint8_t bits : Glyph(rows, 0xCD)) full_rows += bits == 0xFF;
  EXPECT_EQ(full_rows, 2);
  for (int r = 0; r < rows; ++r) EXPECT_EQ(Glyph(rows, 0xC5)[r], Glyph(rows, 0xB3)[r] | Glyph(rows, 0xC4)[r]) << r;
}

INSTANTIATE_TEST_SUITE_P(Heights, RomFont, ::testing::Values(8, 16),
                         [](const ::testing::TestParamInfo<int>& info) { return "8x" + std::to_string(info.param); });

}  // namespace
}  // namespace qdv
