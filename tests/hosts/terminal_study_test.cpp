// Study mode in the terminal, end to end. In a tmux pane (pictures in block characters):
// Ctrl+F1 puts the panel at the right of the picture or below it where the terminal has
// room, says on the last row what it needs where it has not, and follows the terminal's
// size as it changes; while the program is held, the arrow keys point at pixels and the
// panel names the call that drew them. In a pseudo-terminal of our own (kitty pictures,
// decoded): after every step the picture sent is the screen of a replay of the calls so far;
// after steps back, the picture and the panel are those of that call.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/pty_demo.h"
#include "hosts/term_screen_model.h"
#include "hosts/tmux_pane.h"
#include "machine/video.h"
#include "support/paths.h"
#include "support/process_util.h"
#include "support/screen_replay.h"

namespace qdv::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Ctrl+F1 to Ctrl+F4 as xterm sends them.
constexpr char kCtrlF1[] = "\x1b[1;5P", kCtrlF2[] = "\x1b[1;5Q", kCtrlF3[] = "\x1b[1;5R";
constexpr char kShiftCtrlF3[] = "\x1b[1;6R", kShiftCtrlF4[] = "\x1b[1;6S";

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
  ASSERT_TRUE(pane.ScreenShows("\xE2\x96", seconds(20))) << "a picture in blocks\n" << pane.Screen();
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
    // Settled once the whole frame is drawn: the panel's top line where it belongs, its keys
    // on its last lines, the picture beside or above it (its block symbols).
    std::string screen;
    const bool settled = WaitUntil(
        [&] {
          screen = pane.Screen();
          const std::vector<std::string> rows = Rows(screen);
          if (static_cast<int>(rows.size()) != c.rows) return false;
          if (c.panel_row < 0) return rows.back() == c.last_row && PanelAt(screen).first < 0;
          const std::string picture_row = c.panel_col > 0 ? rows[10] : rows[static_cast<size_t>(c.panel_row) - 10];
          return PanelAt(screen) == std::make_pair(c.panel_row, c.panel_col) &&
                 From(rows[rows.size() - 2], c.panel_col) ==
                     " Ctrl+F1 hide   Ctrl+F2 pause/resume   Ctrl+F3 one call" &&
                 picture_row.find("\xE2\x96") != std::string::npos;  // a block element, U+2580-U+25BF
        },
        seconds(10));
    ASSERT_TRUE(settled) << screen;
  }
  // Hidden again, the picture has the terminal to itself.
  pane.Keys("C-F1");
  EXPECT_TRUE(WaitUntil([&] { return PanelAt(pane.Screen()).first < 0; }, seconds(10))) << pane.Screen();
  pane.Keys("Escape");
  EXPECT_EQ(pane.Code(), 0);
  EXPECT_EQ(pane.After(), pane.Before());
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The panel's lines that start with `head` (" Drawn by", " Colour"), from a tmux screen.
std::string PanelLine(const std::string& screen, const std::string& head) {
  for (const std::string& row : Rows(screen)) {
    const size_t at = row.find(head);
    if (at != std::string::npos) return TrimRight(row.substr(at));
  }
  return "";
}

// The pane's screen once it shows `text` and stays the same for a moment (the rest of a
// frame may come a little later than its first lines); "" if it never does.
std::string SettledScreen(TmuxPane& pane, const std::string& text) {
  std::string screen;
  const bool settled = WaitUntil(
      [&] {
        const std::string before = screen;
        screen = pane.Screen();
        return screen.find(text) != std::string::npos && screen == before;
      },
      seconds(10));
  return settled ? screen : "";
}

// Held after a bar and a text are drawn, the arrow keys take the cursor onto them: a pixel
// of the bar names the Bar, a lit pixel of the text the DrawTextAt, an unlit one between
// its letters the Bar again.
TEST_F(TerminalStudy, TheArrowKeysPointAtPixelsAndThePanelNamesTheirCalls) {
  TmuxPane pane(QDV_BIN_DIR, 160, 50, "", "study_probe");
  ASSERT_TRUE(pane.Started());
  pane.Keys("C-F1");
  ASSERT_TRUE(pane.ScreenShows(" STUDY   running", seconds(20))) << pane.Screen();
  pane.Keys("C-F4");  // held at the key wait after the drawing
  pane.Keys("x");
  ASSERT_TRUE(pane.ScreenShows("<- next", seconds(20))) << pane.Screen();
  ASSERT_NE(PanelLine(pane.Screen(), " STUDY").find("paused before call"), std::string::npos) << pane.Screen();
  // The first press shows the cursor at the middle (160, 100); Shift moves it 8 pixels.
  auto press = [&](const char* key, int times) {
    for (int i = 0; i < times; ++i) pane.Keys(key);
  };
  press("Left", 1);
  ASSERT_TRUE(pane.ScreenShows(" Pixel   (160, 100) on the screen, (155, 95) in the viewport")) << pane.Screen();
  press("S-Left", 18);
  press("Left", 1);
  press("S-Up", 10);
  press("Up", 5);
  std::string screen = SettledScreen(pane, " Pixel   (15, 15) on the screen, (10, 10) in the viewport");
  ASSERT_FALSE(screen.empty()) << pane.Screen();
  EXPECT_EQ(PanelLine(screen, " Colour"), " Colour  4   RGB 42, 0, 0 of 63 (#AA0000)");
  EXPECT_NE(PanelLine(screen, " Drawn by").find(" Bar(10, 10, 150, 40)"), std::string::npos) << screen;
  // Along the text's third row from its left edge (25, 27): its first lit pixel, then an
  // unlit one after it.
  press("S-Right", 1);
  press("Right", 2);
  press("S-Down", 1);
  press("Down", 4);
  int x = 25;
  std::string lit, unlit;
  for (; x < 25 + 8 * 3 && (lit.empty() || unlit.empty()); ++x) {
    const std::string at = " Pixel   (" + std::to_string(x) + ", 27) on the screen";
    if (x > 25) pane.Keys("Right");
    screen = SettledScreen(pane, at);
    ASSERT_FALSE(screen.empty()) << pane.Screen();
    const bool yellow = PanelLine(screen, " Colour").rfind(" Colour  14 ", 0) == 0;
    if (yellow && lit.empty()) lit = PanelLine(screen, " Drawn by");
    if (!yellow && !lit.empty()) unlit = PanelLine(screen, " Drawn by");
  }
  EXPECT_NE(lit.find(" DrawTextAt(20, 20, \"Who drew me\")"), std::string::npos) << lit;
  EXPECT_NE(unlit.find(" Bar(10, 10, 150, 40)"), std::string::npos) << unlit;
  // Running on, the cursor goes, and the arrows are the program's key again.
  pane.Keys("C-F2");
  EXPECT_TRUE(pane.ScreenShows(" STUDY   running")) << pane.Screen();
  pane.Keys("Right");
  EXPECT_EQ(pane.Code(), 0);
  EXPECT_EQ(pane.After(), pane.Before());
}

// Reads what the demo writes into `model` until `done` holds, or the time passes.
bool Follow(PtyDemo& demo, TermScreenModel& model, const std::function<bool()>& done, seconds timeout = seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    demo.ReadUntil("\x01\x02never written", milliseconds(20));
    model.Feed(demo.Seen());
    demo.Forget();
  }
  return true;
}

// The pixels of the screen that a kitty picture shows otherwise (each pixel enlarged by
// whole factors, centred); the picture's size when it has too few pixels.
std::vector<std::pair<int, int>> Differences(const TermScreenModel::Image& image, const Screen& screen) {
  if (image.width < screen.width || image.height < screen.height) return {{image.width, image.height}};
  const int kx = std::min(4, image.width / screen.width), ky = std::min(4, image.height / screen.height);
  const int left = (image.width - screen.width * kx) / 2, top = (image.height - screen.height * ky) / 2;
  std::vector<std::pair<int, int>> differ;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const int reg = screen.pixels[static_cast<size_t>(y) * screen.width + x];
      const uint8_t* shown = &image.rgb[(static_cast<size_t>(top + y * ky) * image.width + left + x * kx) * 3];
      for (int c = 0; c < 3; ++c)
        if (shown[c] != Expand6To8(screen.dac[reg * 3 + c])) {
          differ.emplace_back(x, y);
          break;
        }
    }
  return differ;
}

testing::AssertionResult ShowsScreen(const TermScreenModel::Image& image, const Screen& screen) {
  const std::vector<std::pair<int, int>> differ = Differences(image, screen);
  if (differ.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differ.size() << " pixels differ, the first at (" << differ[0].first << ", "
                                     << differ[0].second << ")";
}

// Held at the mode prompt's key and stepped one call at a time through graphics start-up
// and the status report, the terminal's picture after every step is the screen of a replay
// of the same calls on virtual time. Then an arrow key shows the pixel cursor: a small
// cross in the picture only, around the pixel it names, gone when the program runs on.
TEST(TerminalStudyPty, EveryStepSendsThePictureOfTheCallsSoFar) {
  constexpr uint64_t kFirst = 7;   // held before it once the mode key is read (call 6)
  constexpr uint64_t kLast = 100;  // the report is drawn; its key wait's polls
  constexpr int kCols = 160, kRows = 50, kPanelCol = kCols - 64;
  SessionConfig config;
  config.data_directory = BinDir();
  config.typed_keys = {'0'};
  const std::vector<Screen> replay = ScreensBeforeEachCall(config, 7, kLast);
  ASSERT_EQ(replay.size(), kLast);

  PtyDemo demo(kCols, kRows, "kitty");
  ASSERT_TRUE(demo.Started());
  demo.AnswerDeviceAttributes();  // each frame then ends with a status request
  demo.AnswerStatusRequests(true);
  ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
  TermScreenModel model(kCols, kRows);
  auto status = [&] { return TrimRight(From(model.Row(0), kPanelCol)); };
  auto panel = [&] {
    std::string rows;
    for (int r = 0; r < kRows; ++r) rows += From(model.Row(r), kPanelCol) + "\n";
    return rows;
  };
  demo.Type(kCtrlF1);
  demo.Type(kCtrlF2);  // the program waits inside the prompt's key read: it is held after it
  ASSERT_TRUE(Follow(demo, model, [&] { return status().rfind(" STUDY   pausing", 0) == 0; })) << status();
  demo.Type("0");
  // Every step changes the panel (the next call, or a count); a call inside a call (the
  // detection routine's) is held before as well, so a step is one call begun.
  std::string before = panel();
  int pictures = 0;
  for (uint64_t call = kFirst; call <= kLast; ++call) {
    ASSERT_TRUE(
        Follow(demo, model, [&] { return status().rfind(" STUDY   paused before", 0) == 0 && panel() != before; }))
        << "held before the call begun " << call << "th; the panel says\n"
        << panel();
    before = panel();
    const Screen& screen = replay[call - 1];
    if (screen.mode != VideoMode::Text80x25) {
      ASSERT_TRUE(ShowsScreen(model.Picture(), screen)) << "held before the call begun " << call << "th";
      ++pictures;
    }
    if (call < kLast) demo.Type(kCtrlF3);
  }
  EXPECT_GT(pictures, 80);

  const Screen& screen = replay[kLast - 1];
  demo.Type("\x1b[C");  // shown at the middle, (160, 100)
  ASSERT_TRUE(Follow(demo, model, [&] { return !Differences(model.Picture(), screen).empty(); }));
  for (const auto& [x, y] : Differences(model.Picture(), screen)) {
    const int dx = std::abs(x - 160), dy = std::abs(y - 100);
    EXPECT_TRUE((dx == 0 && dy >= 2 && dy <= 5) || (dy == 0 && dx >= 2 && dx <= 5)) << x << ", " << y;
  }
  EXPECT_NE(panel().find(" Pixel   (160, 100) on the screen"), std::string::npos) << panel();
  demo.Type(kCtrlF2);
  ASSERT_TRUE(Follow(demo, model, [&] { return status() == " STUDY   running"; })) << status();
  EXPECT_TRUE(ShowsScreen(model.Picture(), screen));
  demo.Type("\x1b");
  EXPECT_EQ(demo.Wait(seconds(20)), 0);
  EXPECT_TRUE(demo.SettingsAsBefore());
}

// Stepped from the mode prompt's key into the status report, then sent back with
// Shift+Ctrl+F3 (one call, then five) and Shift+Ctrl+F4 (to the page's first call): the
// picture is the screen of a replay of the calls up to there, the panel what it showed there
// on the way forward; resumed, Esc ends the program as always.
TEST(TerminalStudyPty, ShiftCtrlF3AndF4GoBackToTheScreenAndPanelOfThen) {
  constexpr uint64_t kFirst = 7, kLast = 60;
  constexpr int kCols = 160, kRows = 50, kPanelCol = kCols - 64;
  SessionConfig config;
  config.data_directory = BinDir();
  config.typed_keys = {'0'};
  const std::vector<Screen> replay = ScreensBeforeEachCall(config, 7, kLast);
  ASSERT_EQ(replay.size(), kLast);

  PtyDemo demo(kCols, kRows, "kitty");
  ASSERT_TRUE(demo.Started());
  demo.AnswerDeviceAttributes();
  demo.AnswerStatusRequests(true);
  ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
  TermScreenModel model(kCols, kRows);
  auto status = [&] { return TrimRight(From(model.Row(0), kPanelCol)); };
  auto panel = [&] {
    std::string rows;
    for (int r = 0; r < kRows; ++r) rows += From(model.Row(r), kPanelCol) + "\n";
    return rows;
  };
  // The picture of a graphics screen is the replay's (text mode has no picture).
  auto shows = [&](uint64_t call) {
    const Screen& screen = replay[call - 1];
    return screen.mode == VideoMode::Text80x25 || static_cast<bool>(ShowsScreen(model.Picture(), screen));
  };
  demo.Type(kCtrlF1);
  demo.Type(kCtrlF2);
  ASSERT_TRUE(Follow(demo, model, [&] { return status().rfind(" STUDY   pausing", 0) == 0; })) << status();
  demo.Type("0");
  // Every step changes the panel (the next call, or a count).
  std::map<uint64_t, std::string> panels;
  std::string before = panel();
  for (uint64_t call = kFirst; call <= kLast; ++call) {
    ASSERT_TRUE(
        Follow(demo, model, [&] { return status().rfind(" STUDY   paused before", 0) == 0 && panel() != before; }));
    ASSERT_TRUE(Follow(demo, model, [&] { return shows(call); })) << "held before the call begun " << call << "th";
    before = panels[call] = panel();
    if (call < kLast) demo.Type(kCtrlF3);
  }
  struct Back {
    int times;
    uint64_t to;
  };
  for (const Back& back : {Back{1, kLast - 1}, Back{5, kLast - 6}}) {
    for (int i = 0; i < back.times; ++i) demo.Type(kShiftCtrlF3);
    SCOPED_TRACE(testing::Message() << "back to call " << back.to);
    EXPECT_TRUE(Follow(demo, model, [&] { return shows(back.to) && panel() == panels[back.to]; }))
        << panel() << "\nand on the way forward\n"
        << panels[back.to];
  }
  demo.Type(kShiftCtrlF4);  // the status report's cleared screen is the next call
  ASSERT_TRUE(Follow(demo, model, [&] {
    return panel() != panels[kLast - 6] && status().rfind(" STUDY   paused before", 0) == 0;
  })) << panel();
  demo.Type(kCtrlF2);
  ASSERT_TRUE(Follow(demo, model, [&] { return status() == " STUDY   running"; })) << status();
  demo.Type("\x1b");
  EXPECT_EQ(demo.Wait(seconds(20)), 0);
  EXPECT_TRUE(demo.SettingsAsBefore());
}

}  // namespace
}  // namespace qdv::test
