// Study mode in the terminal, end to end in a tmux pane (its pictures in block characters):
// Ctrl+F1 puts the panel at the right of the picture or below it where the terminal has
// room, says on the last row what it needs where it has not, and follows the terminal's
// size as it changes; while the program is held, the arrow keys point at pixels and the
// panel names the call that drew them.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/tmux_pane.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

using std::chrono::seconds;

class TerminalStudy : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  }
};

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// The part of a UTF-8 line from character `col` on.
std::string From(const std::string& line, int col) {
  size_t at = 0;
  for (int c = 0; c < col && at < line.size(); ++c) {
    ++at;
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  }
  return line.substr(at);
}

// The row and column where the panel's top line (" STUDY ...") starts; -1, -1 if none.
std::pair<int, int> PanelAt(const std::string& screen) {
  const std::vector<std::string> rows = Rows(screen);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const std::string& line = rows[static_cast<size_t>(r)];
    const size_t at = line.find(" STUDY   ");
    if (at == std::string::npos) continue;
    int col = 0;
    for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return {r, col};
  }
  return {-1, -1};
}

TEST_F(TerminalStudy, ThePanelGoesWhereThereIsRoomAndSaysWhatItNeedsElsewhere) {
  TmuxPane pane(QDV_BIN_DIR, 160, 50, "--mode 0");
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.ScreenShows("\u2580", seconds(20))) << "a picture in blocks\n" << pane.Screen();
  pane.Keys("C-F1");
  struct Case {
    int cols, rows;
    int panel_row, panel_col;  // -1: no panel
    const char* last_row;      // what the last row says then ("" when the panel shows)
  };
  const Case cases[] = {
      {160, 50, 0, 96, ""},  // at the right: 64 columns
      {120, 30, 0, 56, ""},  // the smallest terminal with the panel at the right
      {119, 50, -1, -1, "The study panel needs 120 columns, or 51 rows (this terminal has 119 x 50)"},
      {80, 60, 30, 0, ""},  // below a picture as wide as the terminal, with 30 rows
      {130, 29, -1, -1, "The study panel needs 30 rows (this terminal has 130 x 29)"},
      {100, 24, -1, -1, "The study panel needs 120 columns and 30 rows (this terminal has 100 x 24)"},
      {160, 50, 0, 96, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
    pane.Tmux({"resize-window", "-x", std::to_string(c.cols), "-y", std::to_string(c.rows)});
    std::string screen;
    const bool settled = WaitUntil(
        [&] {
          screen = pane.Screen();
          const std::vector<std::string> rows = Rows(screen);
          if (static_cast<int>(rows.size()) != c.rows) return false;
          if (c.panel_row < 0) return rows.back() == c.last_row && PanelAt(screen).first < 0;
          return PanelAt(screen) == std::make_pair(c.panel_row, c.panel_col);
        },
        seconds(10));
    ASSERT_TRUE(settled) << screen;
    if (c.panel_row < 0) continue;
    const std::vector<std::string> rows = Rows(screen);
    // The panel's last lines are its keys; the picture beside or above it.
    EXPECT_EQ(From(rows[rows.size() - 2], c.panel_col), " Ctrl+F1 hide   Ctrl+F2 pause/resume   Ctrl+F3 one call");
    EXPECT_NE(From(rows[static_cast<size_t>(c.panel_row)], c.panel_col).find("STUDY   running"), std::string::npos);
    const std::string picture_row = c.panel_col > 0 ? rows[10] : rows[static_cast<size_t>(c.panel_row) - 10];
    EXPECT_NE(picture_row.find("\u258C"), std::string::npos) << "the border's left side";
  }
  // Hidden again, the picture has the terminal to itself.
  pane.Keys("C-F1");
  EXPECT_TRUE(WaitUntil([&] { return PanelAt(pane.Screen()).first < 0; }, seconds(10))) << pane.Screen();
  pane.Keys("Escape");
  EXPECT_EQ(pane.Code(), 0);
  EXPECT_EQ(pane.After(), pane.Before());
}

}  // namespace
}  // namespace qdv::test
