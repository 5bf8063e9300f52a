// Leaving graphics and the end of the program: the text-mode round trip of the mode switch
// screen with one key per wait, Esc at the text screen, two quick keys and an extended key;
// the closing screen ending on any key without reading it; and the whole program running
// from the mode prompt to exit code 0 in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "program/demos/demos.h"
#include "styles_watch.h"

namespace qdv {
namespace {

using test::TestMachine;

constexpr const char* kTitle = "SetGraphMode / RestoreCrtMode demo";

std::string Centre(int mode) {
  const test::ModeGeometry area = test::GeometryOf(mode);
  return std::to_string(area.Width() / 2) + "," + std::to_string(area.Height() / 2);
}

struct SwitchCase {
  const char* name;
  std::string typed;     // waiting from the start
  const char* later[2];  // keys arriving one by one after a few empty polls (may be empty)
  int text_polls;        // KeyPressed polls at the text screen
  int text_key;          // the key read there
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

const SwitchCase kSwitchCases[] = {
    {"OneKeyEach", "", {"a", "b"}, 3, 'b'},
    {"EscAtTheTextScreen", "", {"a", "\x1b"}, 3, 27},
    {"TwoQuickKeys", "ab", {"", ""}, 1, 'b'},
    {"ExtendedKey", std::string("\0;", 2), {"", ""}, 1, ';'},  // F1: a zero, then its scan code
};

class ModeSwitch : public testing::TestWithParam<std::tuple<SwitchCase, int>> {};

TEST_P(ModeSwitch, TextScreenThenBackToTheSameGraphicsMode) {
  const auto [c, mode] = GetParam();
  TestMachine tm;
  tm.Type(c.typed);
  for (const char* key : c.later)
    if (*key) tm.PressAfterPolls(3, static_cast<uint8_t>(*key));
  tm.PressAfterPolls(3, ' ');  // for the closing key wait

  std::vector<std::string> text_rows;
  int cursor_row = -1, cursor_col = -1;
  bool after_switch = false;
  ViewPortInfo view{};
  TextStyleInfo text{};
  int color = -1, width = 0, height = 0;
  auto hook = [&](const TraceCall& call) {
    Video& video = tm.machine.video();
    if (call.name == "ReadKey" && !video.IsGraphics() && text_rows.empty()) {
      for (int row = 0; row < 3; ++row) text_rows.push_back(tm.TextRow(row));
      cursor_row = video.CursorRow();
      cursor_col = video.CursorCol();
    } else if (call.name == "SetGraphMode") {
      after_switch = true;
    } else if (after_switch) {  // the first call after the switch: the library's defaults
      after_switch = false;
      tm.graphics.GetViewPort(view);
      tm.graphics.GetTextStyle(text);
      color = tm.graphics.GetColor();
      width = video.Width();
      height = video.Height();
    }
  };
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(mode, ModeSwitchDemo), 0);

  // Graphics, the first key, the text screen, the second key, graphics again.
  const std::string centre = Centre(mode);
  std::vector<std::string> calls =
      test::CallsNamed(tm, {"DrawTextAt", "SetTextJustify", "ReadKey", "RestoreCrtMode", "WriteLine", "WriteText",
                            "KeyPressed", "GetGraphMode", "SetGraphMode"});
  const std::string status_y = mode == 0 ? "189" : "389";
  const int first_key = c.typed.empty() ? 'a' : static_cast<uint8_t>(c.typed[0]);
  std::vector<std::string> expected = {
      "DrawTextAt(159,2,\"" + std::string(kTitle) + "\")",
      "SetTextJustify(1,1)",
      "DrawTextAt(" + centre + ",\"Now you are in graphics mode\")",
      "SetTextJustify(1,2)",
      "DrawTextAt(159," + status_y + ",\"Press any key for text mode...\")",
  };
  // The first wait: empty polls until the key, as scripted.
  const int first_polls = c.typed.empty() ? 3 : 1;
  for (int i = 1; i <= first_polls; ++i)
    expected.push_back(std::string("KeyPressed()=") + (i == first_polls ? "1" : "0"));
  expected.push_back("ReadKey()=" + std::to_string(first_key));
  expected.push_back("RestoreCrtMode()");
  expected.push_back("WriteLine(\"Now you are in text mode.\")");
  expected.push_back("WriteText(\"Press any key to go back to graphics...\")");
  for (int i = 1; i <= c.text_polls; ++i)
    expected.push_back(std::string("KeyPressed()=") + (i == c.text_polls ? "1" : "0"));
  expected.push_back("ReadKey()=" + std::to_string(c.text_key));
  expected.push_back("GetGraphMode()=" + std::to_string(mode));
  expected.push_back("SetGraphMode(" + std::to_string(mode) + ")");
  expected.push_back("SetTextJustify(1,2)");
  expected.push_back("DrawTextAt(159,2,\"" + std::string(kTitle) + "\")");
  expected.push_back("SetTextJustify(1,1)");
  expected.push_back("DrawTextAt(" + centre + ",\"Back in graphics mode...\")");
  expected.push_back("SetTextJustify(1,2)");
  expected.push_back("DrawTextAt(159," + status_y + ",\"Esc aborts or press a key...\")");
  const auto first = std::find(calls.begin(), calls.end(), expected.front());
  ASSERT_NE(first, calls.end());
  calls.erase(calls.begin(), first);
  calls.resize(std::min(calls.size(), expected.size()));
  EXPECT_EQ(calls, expected);

  // Nothing is drawn while the text screen shows.
  const auto records = test::ScreenRecords(tm);
  const auto crt =
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r.name == "RestoreCrtMode"; });
  const auto back =
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r.name == "SetGraphMode"; });
  ASSERT_LT(crt, back);
  for (auto r = crt + 1; r != back; ++r)
    EXPECT_TRUE(r->name == "WriteLine" || r->name == "WriteText" || r->name == "KeyPressed" || r->name == "ReadKey" ||
                r->name == "GetGraphMode")
        << r->name;

  // The text screen: the two lines, the cursor right after the dots.
  ASSERT_EQ(text_rows.size(), 3u);
  EXPECT_EQ(text_rows[0], "Now you are in text mode.");
  EXPECT_EQ(text_rows[1], "Press any key to go back to graphics...");
  EXPECT_EQ(text_rows[2], "");
  EXPECT_EQ(cursor_row, 1);
  EXPECT_EQ(cursor_col, 39);

  // Back in the same mode with the library's defaults.
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, mode == 0 ? 200 : 400);
  EXPECT_EQ(view.x1, 0);
  EXPECT_EQ(view.y1, 0);
  EXPECT_EQ(view.x2, 319);
  EXPECT_EQ(view.y2, height - 1);
  EXPECT_EQ(text.horiz, 0);
  EXPECT_EQ(text.vert, 2);
  EXPECT_EQ(color, 255);
}

INSTANTIATE_TEST_SUITE_P(Keys, ModeSwitch, testing::Combine(testing::ValuesIn(kSwitchCases), testing::Values(0, 1)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Mode" +
                                  std::to_string(std::get<1>(info.param));
                         });

// Esc is only the closing key wait's: there it ends the program (exit code 0) after the
// screen came back to graphics.
TEST(ModeSwitchEsc, EscAtTheClosingKeyWaitEndsTheProgram) {
  TestMachine tm;
  tm.Type("\x1b\x1b\x1b");
  EXPECT_EQ(tm.RunScreen(0, ModeSwitchDemo), 0);
  EXPECT_EQ(tm.calls.Count("ReadKey"), 3u);
  EXPECT_EQ(tm.calls.Count("SetGraphMode"), 1u);
  const auto texts = test::CallsNamed(tm, {"DrawTextAt"});
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DrawTextAt(" + Centre(0) + ",\"Back in graphics mode...\")"),
            texts.end());
}

// Ctrl-Break at the text screen (no key left to read) ends the program there: exit code
// 255, "^C" on the console, and the display stays in text mode.
TEST(ModeSwitchBreak, CtrlBreakAtTheTextScreenEndsInTextMode) {
  TestMachine tm;
  tm.Type("a");
  EXPECT_EQ(tm.RunScreen(1, ModeSwitchDemo), 255);
  EXPECT_EQ(tm.calls.Count("SetGraphMode"), 0u);
  EXPECT_NE(tm.console.find("Press any key to go back to graphics...^C\n"), std::string::npos) << tm.console;
  EXPECT_FALSE(tm.machine.video().IsGraphics());
}

// ---- Closing screen --------------------------------------------------------------------------

struct FarewellCase {
  const char* name;
  std::string key;  // as typed
};

void PrintTo(const FarewellCase& c, std::ostream* os) { *os << c.name; }

const FarewellCase kFarewellCases[] = {{"Space", " "}, {"Esc", "\x1b"}, {"Extended", std::string("\0;", 2)}};

class Farewell : public testing::TestWithParam<std::tuple<FarewellCase, int>> {};

TEST_P(Farewell, ReturnsOnAnyKeyAndLeavesItUnread) {
  const FarewellCase& c = std::get<0>(GetParam());
  const int mode = std::get<1>(GetParam());  // a plain variable: the hook below captures it
  TestMachine tm;
  tm.PressAfterPolls(5, static_cast<uint8_t>(c.key[0]));
  if (c.key.size() > 1) {  // an extended key arrives as one word
    tm.keys.script.clear();
    tm.Type(c.key);
  }
  // The ink of the closing words in the work area, as the wait begins.
  const test::ModeGeometry area = test::GeometryOf(mode);
  int ink_left = 9999, ink_right = -1, ink_top = 9999, ink_bottom = -1;
  auto hook = [&](const TraceCall& call) {
    if (call.name != "KeyPressed" || ink_right >= 0) return;
    for (int y = 0; y <= area.Height(); ++y)
      for (int x = 0; x <= area.Width(); ++x)
        if (test::WorkPixel(tm, mode, x, y) == 15) {
          ink_left = std::min(ink_left, x);
          ink_right = std::max(ink_right, x);
          ink_top = std::min(ink_top, y);
          ink_bottom = std::max(ink_bottom, y);
        }
  };
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(mode, FarewellScreen), 0);
  const size_t waiting = tm.machine.keyboard().Count();
  EXPECT_EQ(tm.calls.Count("ReadKey"), 0u);
  EXPECT_EQ(waiting, 1u);

  const std::string status_y = mode == 0 ? "189" : "389";
  const std::vector<std::string> expected = {
      "DrawTextAt(159,2,\"\")",
      "SetTextStyle(1,0,4)",
      "SetTextJustify(1,1)",
      "DrawTextAt(" + Centre(mode) + ",\"That's all folks!\")",
      "SetTextStyle(0,0,1)",
      "SetTextJustify(1,2)",
      "DrawTextAt(159," + status_y + ",\"Press any key to quit...\")",
  };
  const auto calls = test::CallsNamed(tm, {"DrawTextAt", "SetTextStyle", "SetTextJustify"});
  const auto first = std::find(calls.begin(), calls.end(), expected.front());
  ASSERT_NE(first, calls.end());
  EXPECT_EQ(std::vector<std::string>(first, calls.end()), expected);
  // Centred on the work area's centre, and larger than the 8 x 8 font would draw it (17
  // characters, 136 pixels).
  EXPECT_NEAR((ink_left + ink_right) / 2.0, area.Width() / 2, 2.0);
  EXPECT_NEAR((ink_top + ink_bottom) / 2.0, area.Height() / 2, 2.0);
  EXPECT_GT(ink_right - ink_left, 136);
  // After the status line only the wait, then the program's end closes graphics: the
  // screen is not cleared and no key is read.
  const auto records = test::ScreenRecords(tm);
  const auto status =
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r.text == "Press any key to quit..."; });
  ASSERT_NE(status, records.end());
  for (auto r = status + 1; r != records.end(); ++r)
    EXPECT_TRUE(r->name != "ReadKey" && r->name != "ClearScreen") << r->name;
}

INSTANTIATE_TEST_SUITE_P(Keys, Farewell, testing::Combine(testing::ValuesIn(kFarewellCases), testing::Values(0, 1)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Mode" +
                                  std::to_string(std::get<1>(info.param));
                         });

// ---- The whole program -------------------------------------------------------------------------

class WholeProgram : public testing::TestWithParam<int> {};

// From the mode prompt through every screen, a Space whenever the program has waited a
// while: exit code 0, this group's screens in their places, graphics closed after the
// closing screen without a key read, and the display back in text mode.
TEST_P(WholeProgram, RunsFromThePromptToExitCodeZero) {
  const int mode = GetParam();
  TestMachine tm;
  tm.Type(std::to_string(mode));
  tm.Autopilot(600);
  ASSERT_EQ(tm.RunProgram(), 0);

  // clang-format off
  const std::vector<std::string> ours = {
      "SetWriteMode demonstration", "256 Color demonstration", "SetRGBPalette demonstration",
      "Pre-defined line styles",    "User defined line styles", kTitle,
      kTitle,                       "Pre-defined fill styles",  "User defined fill styles",
      "",
  };
  // clang-format on
  std::vector<std::string> titles;
  for (const auto& call : tm.calls.Named("DrawTextAt"))
    if (call.args == std::vector<int32_t>{159, 2} && std::find(ours.begin(), ours.end(), call.text) != ours.end())
      titles.push_back(call.text);
  EXPECT_EQ(titles, ours);

  const auto& calls = tm.calls.calls();
  const auto last_words =
      std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.text == "That's all folks!"; });
  ASSERT_NE(last_words, calls.end());
  const auto close = std::find_if(last_words, calls.end(), [](const auto& c) { return c.name == "CloseGraph"; });
  ASSERT_NE(close, calls.end());
  EXPECT_TRUE(std::none_of(last_words, close, [](const auto& c) { return c.name == "ReadKey"; }));
  EXPECT_FALSE(tm.machine.video().IsGraphics());
  // The DAC registers the palette screen touched are back (the mode set reloaded them too).
  EXPECT_EQ(tm.machine.video().Dac(), DefaultDac());
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeProgram, testing::Values(0, 1),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
}  // namespace qdv
