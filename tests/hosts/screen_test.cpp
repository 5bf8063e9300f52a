// What the hosts draw: terminal cells from the machine's frame, the escape output between
// two sets of cells, and the window's 4:3 sharp-scaling geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hosts/common/sharp_scaling.h"
#include "hosts/terminal/term_screen.h"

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

// The cell at terminal row r, column c (a blank cell outside the composed ones).
TermCell At(const TermGrid& g, int r, int c) {
  r -= g.row0;
  c -= g.col0;
  if (r < 0 || c < 0 || r >= g.rows || c >= g.cols) return TermCell{' ', 0, 0};
  return g.cells[static_cast<size_t>(r) * g.cols + c];
}

std::string RowText(const TermGrid& g, int r) {
  std::string s;
  for (int c = 0; c < g.term_cols; ++c) {
    const TermCell t = At(g, r, c);
    s += t.glyph < 128 ? static_cast<char>(t.glyph) : '?';
  }
  return s;
}

TEST(TermScreen, TextCellsKeepCharactersColoursAndCursor) {
  auto f = TextFrame();
  f->text[0] = 0x1F00 | 'A';        // white on blue
  f->text[79] = 0x0E00 | 0xC9;      // yellow box corner
  f->text[24 * 80] = 0x8600 | '!';  // brown, blinking: the background stays black
  f->cursor_row = 3;
  f->cursor_col = 7;
  TermGrid g;
  TextView view;
  ComposeGrid(*f, 90, 27, CellMethod::Quadrants, view, g);  // one row and five columns of margin all round
  const TermCell a = At(g, 1, 5);
  EXPECT_EQ(a.glyph, 'A');
  EXPECT_EQ(a.fg, 0xFFFFFFu);
  EXPECT_EQ(a.bg, 0x0000AAu);
  EXPECT_EQ(At(g, 1, 84).glyph, 0xC9);
  EXPECT_EQ(At(g, 1, 84).fg, 0xFFFF55u);
  EXPECT_EQ(At(g, 25, 5).fg, 0xAA5500u) << "colour 6 is brown";
  EXPECT_EQ(At(g, 25, 5).bg, 0x000000u);
  EXPECT_EQ(g.cursor_row, 4);
  EXPECT_EQ(g.cursor_col, 12);
  f->cursor_visible = false;
  ComposeGrid(*f, 80, 25, CellMethod::Quadrants, view, g);
  EXPECT_EQ(g.cursor_row, -1);
}

// A terminal smaller than the text screen shows the part with the cursor; cut columns are
// said in the last row; a terminal too small for anything says so in one line.
TEST(TermScreen, SmallTerminalsFollowTheCursor) {
  auto f = TextFrame();
  for (int r = 0; r < 25; ++r) f->text[r * 80] = 0x0700 | static_cast<uint16_t>('a' + r);
  f->text[24 * 80 + 79] = 0x0700 | 'Z';
  struct Case {
    int cols, rows, cursor_row, cursor_col;
    char first_row_char;  // the character at the view's top left
    int want_row, want_col;
    const char* note;  // in the last row, or nullptr
  };
  const Case cases[] = {
      {80, 24, 0, 0, 'a', 0, 0, nullptr},
      {80, 24, 24, 22, 'b', 23, 22, nullptr},  // the prompt on the last text row
      {80, 12, 15, 0, 'e', 11, 0, nullptr},
      {40, 12, 24, 79, '\0', 10, 39, "columns 41-80 of 80 (widen"},
      {40, 12, 2, 3, 'a', 2, 3, "columns 1-40 of 80 (widen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " cursor " << c.cursor_row << "," << c.cursor_col);
    f->cursor_row = c.cursor_row;
    f->cursor_col = c.cursor_col;
    TermGrid g;
    TextView view;
    ComposeGrid(*f, c.cols, c.rows, CellMethod::Quadrants, view, g);
    EXPECT_EQ(g.cursor_row, c.want_row);
    EXPECT_EQ(g.cursor_col, c.want_col);
    if (c.first_row_char) {
      EXPECT_EQ(At(g, 0, 0).glyph, c.first_row_char);
    }
    if (c.note) {
      EXPECT_NE(RowText(g, c.rows - 1).find(c.note), std::string::npos) << RowText(g, c.rows - 1);
    } else {
      EXPECT_EQ(g.rows, std::min(c.rows, 25));
    }
  }
  // The view stays where it is while the cursor is inside it.
  TermGrid g;
  TextView view;
  f->cursor_row = 24;
  ComposeGrid(*f, 80, 10, CellMethod::Quadrants, view, g);
  EXPECT_EQ(view.top, 15);
  f->cursor_row = 18;
  ComposeGrid(*f, 80, 10, CellMethod::Quadrants, view, g);
  EXPECT_EQ(view.top, 15);
  EXPECT_EQ(g.cursor_row, 3);
  // Too small: one line, for text and for pictures.
  ComposeGrid(*f, 30, 1, CellMethod::Quadrants, view, g);
  EXPECT_EQ(RowText(g, 0), "qdvdemo: terminal too small   ");
  auto pic = std::make_unique<VideoSnapshot>();
  pic->mode = VideoMode::Graphics320x200;
  pic->width = 320;
  pic->height = 200;
  ComposeGrid(*pic, 12, 5, CellMethod::Quadrants, view, g);
  EXPECT_EQ(g.rows, 1);
  EXPECT_EQ(RowText(g, 0), "qdvdemo: ter");
}

TEST(TermScreen, GraphicsAsCellsAtFourToThree) {
  struct Case {
    int cols, rows;
    PictureArea want;
  };
  // clang-format off
  const Case cases[] = {
      {80, 30, {80, 60, 0, 0}},     // exactly 4:3
      {200, 30, {80, 60, 60, 0}},   // wide terminal: centred columns
      {80, 50, {80, 60, 0, 10}},    // tall terminal: centred rows
      {1, 1, {1, 1, 0, 0}},
      {0, 0, {0, 0, 0, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const PictureArea a = FitPicture(c.cols, c.rows);
    EXPECT_EQ(a.width, c.want.width) << c.cols << "x" << c.rows;
    EXPECT_EQ(a.height, c.want.height) << c.cols << "x" << c.rows;
    EXPECT_EQ(a.col, c.want.col) << c.cols << "x" << c.rows;
    EXPECT_EQ(a.row, c.want.row) << c.cols << "x" << c.rows;
  }
  auto f = std::make_unique<VideoSnapshot>();
  f->mode = VideoMode::Graphics320x200;
  f->width = 320;
  f->height = 200;
  f->dac = DefaultDac();
  TermGrid g;
  TextView view;
  ComposeGrid(*f, 160, 60, CellMethod::HalfBlocks, view, g);
  EXPECT_EQ(g.cols, 160);
  EXPECT_EQ(g.rows, 60);
  // A huge terminal: the cells are capped and centred.
  ComposeGrid(*f, 3000, 3000, CellMethod::Quadrants, view, g);
  EXPECT_LE(g.cols, TermGrid::kMaxCols);
  EXPECT_LE(g.rows, TermGrid::kMaxRows);
  EXPECT_GT(g.col0, 1000);
}

TEST(TermScreen, OutputRedrawsOnlyChangedCells) {
  auto f = TextFrame();
  TermGrid before, after;
  TextView view;
  ColorMapper colors(ColorDepth::True);
  ComposeGrid(*f, 80, 25, CellMethod::Quadrants, view, before);
  const std::string full = DiffGrids(TermGrid{}, before, colors);
  EXPECT_NE(full.find("\x1b[2J"), std::string::npos);
  f->text[2 * 80 + 10] = 0x0700 | 0x01;  // a smiley
  ComposeGrid(*f, 80, 25, CellMethod::Quadrants, view, after);
  const std::string diff = DiffGrids(before, after, colors);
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
  // clang-format off
  const Case cases[] = {
      {320, 200, 1600, 1200, {0, 0, 1600, 1200, 1600, 1200, true}},   // whole multiples: 5 x 6
      {320, 400, 1600, 1200, {0, 0, 1600, 1200, 1600, 1200, true}},   // 5 x 3
      {320, 200, 960, 720, {0, 0, 960, 720, 960, 600, false}},        // 3 x 3, then linear
      {720, 400, 1920, 1080, {240, 0, 1440, 1080, 1440, 800, false}}, // pillarbox
      {320, 200, 640, 900, {0, 210, 640, 480, 640, 400, false}},      // letterbox
      {720, 400, 320, 240, {0, 0, 320, 240, 720, 400, false}},        // smaller: one to one, then down
  };
  // clang-format on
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
