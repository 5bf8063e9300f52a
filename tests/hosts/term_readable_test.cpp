// The readable view: texts the program drew in the bitmap font as terminal characters.
#include "hosts/terminal/term_readable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/machine.h"
#include "platform/platform.h"
#include "program/frame/frame.h"
#include "program/program.h"
#include "runner/program_runner.h"
#include "support/paths.h"

namespace qdv {
namespace {

// SomeTexts fills this as its last step, and the test reads it only after Join has returned 0.
std::unique_ptr<VideoSnapshot> drawn = std::make_unique<VideoSnapshot>();

// Texts placed in several ways, one covered by a bar afterwards, one stroked; then the
// screen as the host would take it.
void SomeTexts() {
  SelectedMode = 0;
  StartGraphics();
  SetColor(14);
  DrawTextAt(8, 16, "Hello");
  DrawTextAt(8, 100, "Covered");
  SetFillStyle(SolidFill, 4);
  // The bar spans x 0 to 100 and y 96 to 110, so it hides the whole box of "Covered", 7 characters
  // of 8 x 8 pixels from (8, 100).
  Bar(0, 96, 100, 110);
  SetTextJustify(CenterText, TopText);
  DrawTextAt(160, 60, "Centre");
  SetTextJustify(LeftText, TopText);
  MoveTo(200, 180);
  DrawText("Tail");
  // This comes last because the stroked font would stay selected for later texts.
  SetTextStyle(TriplexFont, HorizDir, 4);
  DrawTextAt(8, 140, "Stroked");
  Video& video = BoundMachine().video();
  video.Publish();
  video.CopySnapshot(*drawn);
}

std::string Row(const TermGrid& g, int row) {
  std::string s;
  for (int c = 0; c < g.cols; ++c) {
    const uint32_t glyph = g.cells[static_cast<size_t>(row) * g.cols + c].glyph;
    // Each cell gives exactly one char, so an index into the string is also a column; writing
    // block glyphs as UTF-8 would break that.
    s += glyph < 128 ? static_cast<char>(glyph) : '#';
  }
  return s;
}

TEST(ReadableView, TheProgramsTextsAppearAsCharactersAtTheirCells) {
  SessionConfig config;
  config.virtual_time = true;
  config.paced = false;
  config.data_directory = test::BinDir();
  ProgramRunner runner(SomeTexts, config);
  runner.Start();
  ASSERT_EQ(runner.Join(), 0);
  TermGrid g;
  TextView view;
  ComposeGrid(*drawn, 80, 24, CellMethod::Blocks, view, g);
  ASSERT_EQ(g.cols, 64);  // 5 pixels a column, 8.33 rows a row
  ASSERT_TRUE(CellsTooCoarseForText(*drawn, g));
  // The overlay writes into the cells ComposeGrid has made, so it has to come second.
  OverlayTexts(*drawn, runner.study().texts().Texts(), g);
  struct Case {
    const char* what;
    const char* text;
    int row, col;  // -1: nowhere
  };
  // Column is x / 5 and row is the box's middle / 8.33, both rounded down: "Hello" gives 8 / 5 = 1
  // and 20 / 8.33 = 2, "Tail" 200 / 5 = 40 and 184 / 8.33 = 22.
  const Case cases[] = {
      {"at its place: (8, 16), the middle of its box on row 20", "Hello", 2, 1},
      {"centred on x 160: its box from 136", "Centre", 7, 27},
      {"at the current position (200, 180)", "Tail", 22, 40},
      {"covered by a later bar", "Covered", -1, -1},
      {"in a stroked font", "Stroked", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int found_row = -1, found_col = -1;
    for (int r = 0; r < g.rows && found_row < 0; ++r) {
      const size_t at = Row(g, r).find(c.text);
      if (at != std::string::npos) {
        found_row = r;
        found_col = static_cast<int>(at);
      }
    }
    EXPECT_EQ(found_row, c.row);
    EXPECT_EQ(found_col, c.col);
  }
  const TermCell& h = g.cells[2 * 64 + 1];
  EXPECT_EQ(h.fg, DacColor(drawn->dac, 14)) << "in its own colour";
  EXPECT_EQ(h.bg, DacColor(drawn->dac, 0)) << "on what its box holds besides";
  // "Hello" fills columns 1 to 5, but its 40 pixel box runs to x 47, in column 9.
  EXPECT_EQ(g.cells[2 * 64 + 6].glyph, uint32_t{' '}) << "the rest of its box blank, not its pixels";
}

TEST(ReadableView, OnWhereACharacterGetsTooFewCells) {
  VideoSnapshot frame;
  frame.mode = VideoMode::Graphics320x200;
  frame.width = 320;
  frame.height = 200;
  struct Case {
    int cols, rows;
    bool coarse;
  };
  // For an 8 pixel character, 160 x 60 gives 4 columns and 2.4 rows, enough; 160 x 40 fails on its
  // 1.6 rows, 120 x 120 on its 3 columns.
  const Case cases[] = {{64, 24, true}, {160, 60, false}, {160, 40, true}, {120, 120, true}, {320, 120, false}};
  for (const Case& c : cases) {
    TermGrid g;
    g.cols = c.cols;
    g.rows = c.rows;
    EXPECT_EQ(CellsTooCoarseForText(frame, g), c.coarse) << c.cols << " x " << c.rows;
  }
}

}  // namespace
}  // namespace qdv
