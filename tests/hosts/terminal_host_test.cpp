// The terminal host end to end, in a tmux pane: the dialogue shows, the keys arrive, and
// the terminal's settings are the same after the program as before, however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "hosts/tmux_pane.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

class TerminalHost : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalHost, ShowsTheDialogueAndQuitsWithTwo) {
  TmuxPane pane;
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.ScreenShows("Select graphics mode:")) << pane.Screen();
  const std::string screen = pane.Screen();
  EXPECT_NE(screen.find("VGA QDV Demo Program"), std::string::npos);
  EXPECT_NE(screen.find("(0=320x200/256,1=320x400/256,2=quit)"), std::string::npos);
  // F1 comes as an escape sequence and reaches the prompt as two characters (0 and its
  // scan code), neither a choice: the option line shows twice more.
  pane.Keys("F1");
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_TRUE(WaitUntil([&] { return count(pane.Screen(), "(0=320x200") == 3; }, std::chrono::seconds(10)))
      << pane.Screen();
  // Ctrl+F1 is the terminal's study panel, which a 100 x 30 terminal has no room for: it
  // says so on its last row, and the program gets no key. Alt+Enter is not a host key of
  // the terminal: it reaches the program as the PC's key (0, then 0x1C), two more prompts.
  pane.Keys("C-F1");
  EXPECT_TRUE(pane.ScreenShows("The study panel needs 120 columns, or 51 rows (this terminal has 100 x 30)",
                               std::chrono::seconds(10), 29, 29))
      << pane.Screen();
  pane.Keys("M-Enter");
  EXPECT_TRUE(WaitUntil([&] { return count(pane.Screen(), "(0=320x200") == 5; }, std::chrono::seconds(10)))
      << pane.Screen();
  pane.Keys("2");
  EXPECT_EQ(pane.Code(), 0);
  EXPECT_EQ(pane.After(), pane.Before());
  EXPECT_FALSE(pane.Before().empty());
  // The last text screen stays in the terminal, as DOS leaves it.
  EXPECT_TRUE(pane.ScreenShows("VGA QDV Demo Program")) << pane.Screen();
}

TEST_F(TerminalHost, RestoresTheTerminalOnEveryWayOut) {
  struct Case {
    const char* what;
    const char* keys_in_graphics;  // nullptr: the signal instead
    int code;
    int signal = 0;
  };
  const Case cases[] = {
      {"Esc at a key wait", "Escape", 0},
      {"Ctrl+C is Ctrl-Break", "C-c", 255},
      {"SIGTERM acts as Ctrl-Break", nullptr, 255, SIGTERM},
      {"SIGINT acts as Ctrl-Break", nullptr, 255, SIGINT},
      {"SIGHUP acts as Ctrl-Break", nullptr, 255, SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TmuxPane pane;
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.ScreenShows("Select graphics mode:")) << pane.Screen();
    pane.Keys("0");
    // Graphics is drawn with upper half blocks.
    ASSERT_TRUE(pane.ScreenShows("\xE2\x96")) << pane.Screen();
    if (c.keys_in_graphics) {
      pane.Keys(c.keys_in_graphics);
    } else {
      ASSERT_GT(pane.DemoPid(), 0);
      kill(pane.DemoPid(), c.signal);
    }
    EXPECT_EQ(pane.Code(), c.code);
    EXPECT_EQ(pane.After(), pane.Before());
    const std::string after = pane.Screen();
    EXPECT_EQ(after.find("\xE2\x96"), std::string::npos) << "the normal screen is back";
    EXPECT_EQ(after.find("did not stop"), std::string::npos) << "the program ended by itself";
  }
}

// The ways out before graphics runs, in a directory without a good driver file.
TEST_F(TerminalHost, RestoresTheTerminalWhenStartUpEnds) {
  struct Case {
    const char* what;
    bool corrupt_driver;  // else no driver file at all
    const char* keys;     // after the mode key
    int code;
  };
  const Case cases[] = {
      {"Ctrl-Break at the path prompt", false, "C-c", 255},
      {"a failed start-up", true, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir run;
    if (c.corrupt_driver) std::ofstream(run.File("PLANE256.QDV")) << "not a driver";
    TmuxPane pane(run.path());
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.ScreenShows("Select graphics mode:")) << pane.Screen();
    pane.Keys("0");
    ASSERT_TRUE(pane.ScreenShows("Graphics error: ")) << pane.Screen();
    if (*c.keys) pane.Keys(c.keys);
    EXPECT_EQ(pane.Code(), c.code);
    EXPECT_EQ(pane.After(), pane.Before());
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t nl = text.find('\n'); nl != std::string::npos; at = nl + 1, nl = text.find('\n', at)) {
    lines.push_back(text.substr(at, nl - at));
  }
  return lines;
}

// At 80 x 24, one row short of the text screen: after a dozen wrong keys the screen has
// scrolled, and the row with the prompt and the cursor is the one in sight.
TEST_F(TerminalHost, ThePromptStaysInSightOnAShortTerminal) {
  TmuxPane pane(QDV_BIN_DIR, 80, 24);
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.ScreenShows("Select graphics mode:")) << pane.Screen();
  for (int i = 0; i < 12; ++i) pane.Keys("x");
  const bool in_sight = WaitUntil(
      [&] {
        const std::vector<std::string> lines = Lines(pane.Screen());
        return lines.size() == 24 && pane.CursorRow() == 23 && lines[23].rfind("Select graphics mode:", 0) == 0 &&
               lines[22].rfind("(0=320x200", 0) == 0;
      },
      std::chrono::seconds(10));
  EXPECT_TRUE(in_sight) << pane.Screen() << "cursor row " << pane.CursorRow();
  pane.Keys("2");
  EXPECT_EQ(pane.Code(), 0);
  EXPECT_EQ(pane.After(), pane.Before());
}

// The host keys never reach the program: Ctrl+F5 saves a screenshot, Ctrl+F12 makes it
// faster, shown in the title, and the screen stays the one that waits for its key.
TEST_F(TerminalHost, HostKeysTakeScreenshotsAndSetTheSpeed) {
  TempDir shots;
  TmuxPane pane(QDV_BIN_DIR, 100, 30, "--screenshots " + shots.path());
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.ScreenShows("Select graphics mode:")) << pane.Screen();
  pane.Keys("0");
  ASSERT_TRUE(pane.ScreenShows("\xE2\x96")) << pane.Screen();
  auto title = [&] {
    std::string out;
    pane.Tmux({"display-message", "-p", "#{pane_title}"}, &out);
    return out;
  };
  EXPECT_TRUE(
      WaitUntil([&] { return title().find("qdvdemo - speed 100 %") != std::string::npos; }, std::chrono::seconds(10)))
      << title();
  // The status report drawn whole: the screen no longer changes.
  std::string status_report;
  ASSERT_TRUE(WaitUntilSteady([&] { return pane.Screen(); }, std::chrono::milliseconds(300), std::chrono::seconds(10),
                              &status_report));
  pane.Keys("C-F5");
  pane.Keys("C-F12");
  EXPECT_TRUE(WaitUntil([&] { return title().find("speed 140 %") != std::string::npos; }, std::chrono::seconds(10)))
      << title();
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(shots.path(), ec)) {
          if (entry.path().extension() == ".png" && entry.file_size(ec) > 0) return true;
        }
        return false;
      },
      std::chrono::seconds(10)))
      << "a screenshot in the folder";
  // Still the first screen (a key that reached the program would have moved it on).
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(pane.Screen() == status_report);
  pane.Keys("Escape");
  EXPECT_EQ(pane.Code(), 0);
  EXPECT_TRUE(pane.ScreenShows("screenshot saved as")) << pane.Screen();
}

// Ctrl+F2 holds the program between two library calls (the title says so) while an
// animated screen draws; Ctrl+F2 again lets it run on, and Esc still ends it.
TEST_F(TerminalHost, CtrlF2PausesAnAnimatedScreen) {
  TmuxPane pane(QDV_BIN_DIR, 100, 30);
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.ScreenShows("Select graphics mode:")) << pane.Screen();
  pane.Keys("0");
  ASSERT_TRUE(pane.ScreenShows("\xE2\x96")) << pane.Screen();
  pane.Keys("Space");  // on to the filled ellipses, which draw until a key
  auto title = [&] {
    std::string out;
    pane.Tmux({"display-message", "-p", "#{pane_title}"}, &out);
    return out;
  };
  const std::string first_screen = pane.Screen();
  ASSERT_TRUE(WaitUntil([&] { return pane.Screen() != first_screen; }, std::chrono::seconds(10)))
      << "the ellipses drawing";
  pane.Keys("C-F2");
  EXPECT_TRUE(WaitUntil([&] { return title().find("paused") != std::string::npos; }, std::chrono::seconds(10)))
      << title();
  std::string held;  // once the last frame is out
  ASSERT_TRUE(
      WaitUntilSteady([&] { return pane.Screen(); }, std::chrono::milliseconds(300), std::chrono::seconds(10), &held));
  std::this_thread::sleep_for(std::chrono::seconds(1));  // a while held
  EXPECT_TRUE(pane.Screen() == held) << "the screen changed while the program was held";
  pane.Keys("C-F2");
  EXPECT_TRUE(WaitUntil([&] { return title().find("paused") == std::string::npos; }, std::chrono::seconds(10)))
      << title();
  pane.Keys("Escape");
  EXPECT_EQ(pane.Code(), 0);
}

// A huge terminal costs no more than a large picture: Esc in graphics ends it promptly.
TEST_F(TerminalHost, AHugeTerminalEndsAtEsc) {
  TmuxPane pane(QDV_BIN_DIR, 3000, 3000);
  ASSERT_TRUE(pane.Started());
  // The text screen is centred: its rows are near the middle.
  ASSERT_TRUE(pane.ScreenShows("Select graphics mode:", std::chrono::seconds(20), 1480, 1520));
  pane.Keys("0");
  ASSERT_TRUE(pane.ScreenShows("\xE2\x96", std::chrono::seconds(20), 1400, 1600));
  pane.Keys("Escape");
  EXPECT_EQ(pane.Code(std::chrono::seconds(10)), 0);
  EXPECT_EQ(pane.After(), pane.Before());
}

}  // namespace
}  // namespace qdv::test
