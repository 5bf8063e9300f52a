// What the hosts draw: terminal cells from the machine's frame, the escape output between
// two sets of cells, and the window's 4:3 sharp-scaling geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hosts/sharp_scaling.h"
#include "hosts/term_screen.h"

namespace qdv {
namespace {

// A text frame with the machine's palette, whose registers 0 to 15 hold the text colours.
std::unique_ptr<VideoSnapshot> TextFrame() {
  auto f = std::make_unique<VideoSnapshot>();
  f->mode = VideoMode::Text80x25;
  f->dac = DefaultDac();
  for (auto& cell : f->text) cell = 0x0720;
  return f;
}

TEST(TermScreen, TextCellsKeepCharactersColoursAndCursor) {
  auto f = TextFrame();
  f->text[0] = 0x1F00 | 'A';            // white on blue
  f->text[79] = 0x0E00 | 0xC9;          // yellow box corner
  f->text[24 * 80] = 0x8600 | '!';      // brown, blinking: the background stays black
  f->cursor_row = 3;
  f->cursor_col = 7;
  TermGrid g;
  ComposeGrid(*f, 90, 27, g);  // one row and five columns of margin all round
  const TermCell& a = g.cells[1 * 90 + 5];
  EXPECT_EQ(a.glyph, 'A');
  EXPECT_EQ(a.fg, 0xFFFFFFu);
  EXPECT_EQ(a.bg, 0x0000AAu);
  EXPECT_EQ(g.cells[1 * 90 + 84].glyph, 0xC9);
  EXPECT_EQ(g.cells[1 * 90 + 84].fg, 0xFFFF55u);
  EXPECT_EQ(g.cells[25 * 90 + 5].fg, 0xAA5500u) << "colour 6 is brown";
  EXPECT_EQ(g.cells[25 * 90 + 5].bg, 0x000000u);
  EXPECT_EQ(g.cursor_row, 4);
  EXPECT_EQ(g.cursor_col, 12);
  // A smaller terminal cuts the screen, never writes past its cells.
  ComposeGrid(*f, 40, 10, g);
  EXPECT_EQ(g.cells.size(), 400u);
  EXPECT_EQ(g.cells[0].glyph, 'A');
  EXPECT_EQ(g.cursor_row, 3);
  f->cursor_visible = false;
  ComposeGrid(*f, 80, 25, g);
  EXPECT_EQ(g.cursor_row, -1);
}

TEST(TermScreen, GraphicsAsHalfBlocksAtFourToThree) {
  struct Case {
    int cols, rows;
    PictureArea want;
  };
  const Case cases[] = {
      {80, 30, {80, 60, 0, 0}},     // exactly 4:3
      {200, 30, {80, 60, 60, 0}},   // wide terminal: centred columns
      {80, 50, {80, 60, 0, 10}},    // tall terminal: centred rows
      {1, 1, {1, 1, 0, 0}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PictureArea a = FitPicture(c.cols, c.rows);
    EXPECT_EQ(a.width, c.want.width) << c.cols << "x" << c.rows;
    EXPECT_EQ(a.height, c.want.height) << c.cols << "x" << c.rows;
    EXPECT_EQ(a.col, c.want.col) << c.cols << "x" << c.rows;
    EXPECT_EQ(a.row, c.want.row) << c.cols << "x" << c.rows;
  }
  // A 320 x 200 picture on 160 x 60 cells: each cell covers 2 x (200 / 120) pixels.
  auto f = std::make_unique<VideoSnapshot>();
  f->mode = VideoMode::Graphics320x200;
  f->width = 320;
  f->height = 200;
  f->dac = DefaultDac();
  for (int x = 0; x < 320; ++x) f->pixels[x] = 15;              // top row white
  for (int y = 0; y < 200; ++y) f->pixels[y * 320 + 319] = 4;  // right column red
  TermGrid g;
  ComposeGrid(*f, 160, 60, g);
  const TermCell& top_left = g.cells[0];
  EXPECT_EQ(top_left.glyph, TermCell::kUpperHalf);
  EXPECT_NE(top_left.fg, 0u) << "a one-pixel line still shows, averaged";
  EXPECT_EQ(top_left.bg, 0u);
  const TermCell& right = g.cells[30 * 160 + 159];
  EXPECT_EQ(right.fg, 0x550000u) << "red averaged with black, half and half";
  EXPECT_EQ(right.bg, 0x550000u);
}

TEST(TermScreen, OutputRedrawsOnlyChangedCells) {
  auto f = TextFrame();
  TermGrid before, after;
  ComposeGrid(*f, 80, 25, before);
  const std::string full = DiffGrids(TermGrid{}, before);
  EXPECT_NE(full.find("\x1b[2J"), std::string::npos);
  f->text[2 * 80 + 10] = 0x0700 | 0x01;  // a smiley
  ComposeGrid(*f, 80, 25, after);
  const std::string diff = DiffGrids(before, after);
  EXPECT_EQ(diff.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(diff.find("\x1b[3;11H"), std::string::npos);
  EXPECT_NE(diff.find("\u263A"), std::string::npos);
  EXPECT_LT(diff.size(), 150u) << "one cell, its colours, the cursor";
  EXPECT_NE(diff.find("\x1b[1;1H\x1b[?25h"), std::string::npos) << "cursor placed and shown";
}

TEST(SharpScaling, FourToThreeLetterboxedWithWholeMultiples) {
  struct Case {
    int src_w, src_h, out_w, out_h;
    SharpScale want;
  };
  const Case cases[] = {
      {320, 200, 1600, 1200, {0, 0, 1600, 1200, 1600, 1200, true}},   // whole multiples: 5 x 6
      {320, 400, 1600, 1200, {0, 0, 1600, 1200, 1600, 1200, true}},   // 5 x 3
      {320, 200, 960, 720, {0, 0, 960, 720, 960, 600, false}},        // 3 x 3, then linear
      {720, 400, 1920, 1080, {240, 0, 1440, 1080, 1440, 800, false}}, // pillarbox
      {320, 200, 640, 900, {0, 210, 640, 480, 640, 400, false}},      // letterbox
      {720, 400, 320, 240, {0, 0, 320, 240, 720, 400, false}},        // smaller: one to one, then down
  };
  for (const Case& c : cases) {
    const SharpScale s = PlanSharpScale(c.src_w, c.src_h, c.out_w, c.out_h);
    SCOPED_TRACE(testing::Message() << c.src_w << "x" << c.src_h << " in " << c.out_w << "x" << c.out_h);
    EXPECT_EQ(s.dest_x, c.want.dest_x);
    EXPECT_EQ(s.dest_y, c.want.dest_y);
    EXPECT_EQ(s.dest_w, c.want.dest_w);
    EXPECT_EQ(s.dest_h, c.want.dest_h);
    EXPECT_EQ(s.prescale_w, c.want.prescale_w);
    EXPECT_EQ(s.prescale_h, c.want.prescale_h);
    EXPECT_EQ(s.exact, c.want.exact);
  }
}

}  // namespace
}  // namespace qdv
