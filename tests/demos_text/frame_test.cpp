// The demo window frame: its geometry in both modes, the key wait (Esc, extended keys),
// IntToText and RandomColor.
#include "program/frame/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace qdv {
namespace {

struct Geometry {
  int mode;
  int max_y;      // ScreenMaxY
  int border_y2;  // bottom row of the border, top row of the status bar
  int work_y2;    // bottom row of the work area
  int status_text_y;
};
const Geometry kGeometry[] = {
    {0, 199, 187, 186, 189},
    {1, 399, 387, 386, 389},
};

TEST(Frame, WindowAndKeyWaitGeometry) {
  for (const Geometry& g : kGeometry) {
    SCOPED_TRACE(g.mode);
    test::TestMachine tm;
    tm.Type(" ");
    ASSERT_EQ(tm.RunScreen(g.mode,
                           [] {
                             OpenDemoWindow("Title");
                             WaitForKey();
                           }),
              0);
    const std::string y2 = std::to_string(g.max_y);
    const std::string b2 = std::to_string(g.border_y2);
    const std::string w2 = std::to_string(g.work_y2);
    // clang-format off
    const std::vector<std::string> expected = {
        // OpenDemoWindow
        "SetColor(15)", "ClearScreen()", "SetTextStyle(0,0,1)", "SetTextJustify(1,2)",
        "SetViewPort(0,0,319," + y2 + ",1)", "DrawTextAt(159,2,\"Title\")",
        "SetViewPort(0,12,319," + b2 + ",1)", "SetColor(15)", "SetLineStyle(0,0,1)",
        "GetViewPort(0,12,319," + b2 + ",1)", "Rectangle(0,0,319," + std::to_string(g.border_y2 - 12) + ")",
        "SetViewPort(1,13,318," + w2 + ",1)",
        // WaitForKey: the status line, the key, the clear
        "SetViewPort(0,0,319," + y2 + ",1)", "SetColor(15)", "SetTextStyle(0,0,1)", "SetTextJustify(1,2)",
        "SetLineStyle(0,0,1)", "SetFillStyle(0,0)", "Bar(0," + b2 + ",319," + y2 + ")",
        "Rectangle(0," + b2 + ",319," + y2 + ")",
        "DrawTextAt(159," + std::to_string(g.status_text_y) + ",\"Esc aborts or press a key...\")",
        "SetViewPort(1,13,318," + w2 + ",1)", "KeyPressed()=1", "ReadKey()=32", "ClearScreen()",
        "TerminateProgram(0)", "CloseGraph()"};
    // clang-format on
    EXPECT_EQ(tm.ScreenCallsExcept({"TextHeight"}), expected);
    // h is always the default font's "M", taken after the text style was set.
    for (const auto& call : tm.calls.Named("TextHeight")) EXPECT_EQ(call.text, "M");
  }
}

// The frame as drawn: border and status bar outlines in colour 15, the status bar cleared,
// and the work area as the viewport with its origin one pixel inside the border.
TEST(Frame, DrawnFrameAndWorkAreaOrigin) {
  for (const Geometry& g : kGeometry) {
    SCOPED_TRACE(g.mode);
    test::TestMachine tm;
    tm.capture_pages = true;
    tm.PressAfterPolls(1);
    // clang-format off
    ASSERT_EQ(tm.RunScreen(g.mode, [] {
      OpenDemoWindow("Title");
      ShowStatusLine("Hint");
      PutPixel(0, 0, 7);
      PutPixel(400, 0, 7);  // outside the work area: clipped
      SelectFullScreen();
      SetFillStyle(SolidFill, 4);
      Bar(0, static_cast<int16_t>(ScreenMaxY - 12), 319, static_cast<int16_t>(ScreenMaxY));  // the wait's status line clears it
      WaitForKey();
    }), 0);
    // clang-format on
    ASSERT_EQ(tm.pages.size(), 1u);
    const test::Picture& p = tm.pages[0];
    ASSERT_EQ(p.height, g.max_y + 1);
    for (int x = 0; x <= 319; ++x) {
      EXPECT_EQ(p.At(x, 12), 15) << x;
      EXPECT_EQ(p.At(x, g.border_y2), 15) << x;
      EXPECT_EQ(p.At(x, g.max_y), 15) << x;
    }
    for (int y = 12; y <= g.max_y; ++y) {
      EXPECT_EQ(p.At(0, y), 15) << y;
      EXPECT_EQ(p.At(319, y), 15) << y;
    }
    EXPECT_EQ(p.At(1, 13), 7);
    EXPECT_EQ(p.At(2, 13), 0);
    EXPECT_EQ(p.At(318, 13), 0);
    EXPECT_TRUE(p.AnyLit(100, 2, 219, 9));                                 // the title
    EXPECT_FALSE(p.AnyLit(1, 0, 318, 1));                                  // nothing above it
    EXPECT_TRUE(p.AnyLit(1, g.status_text_y, 318, g.max_y - 1));           // the prompt
    EXPECT_FALSE(p.AnyLit(1, g.border_y2 + 1, 318, g.status_text_y - 1));  // strip cleared
    EXPECT_FALSE(p.AnyLit(1, g.border_y2 + 1, 40, g.max_y - 1));           // left of the prompt
  }
}

// An Esc at the key wait ends the program with 0 at once: no clear, back in text mode.
TEST(Frame, EscAtKeyWaitEndsInTextModeWithoutClearing) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    test::TestMachine tm;
    tm.Type("\x1b");
    EXPECT_EQ(tm.RunScreen(mode,
                           [] {
                             OpenDemoWindow("Title");
                             WaitForKey();
                             PutPixel(0, 0, 1);  // never reached
                           }),
              0);
    const std::vector<std::string> tail = {"ReadKey()=27", "TerminateProgram(0)", "CloseGraph()"};
    const std::vector<std::string> calls = tm.ScreenCalls();
    ASSERT_GE(calls.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), tail);
    EXPECT_FALSE(tm.machine.video().IsGraphics());
  }
}

// An extended key gives 0 at one wait; its second byte is read at once by the next wait,
// with the same Esc test.
TEST(Frame, ExtendedKeySecondByteGoesToTheNextWait) {
  struct Case {
    const char* name;
    uint8_t scan;
    int waits_returned;  // waits that cleared the screen and returned
    // clang-format off
  } cases[] = {
      {"F1", 0x3B, 2},
      {"Alt+]", 0x1B, 1},  // its second byte is 27: Esc for the next wait
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestMachine tm;
    tm.Type(std::string{'\0', static_cast<char>(c.scan)});
    EXPECT_EQ(tm.RunScreen(0,
                           [] {
                             OpenDemoWindow("First");
                             WaitForKey();
                             OpenDemoWindow("Second");
                             WaitForKey();
                           }),
              0);
    const auto reads = tm.calls.Named("ReadKey");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(*reads[0].result, 0);
    EXPECT_EQ(*reads[1].result, c.scan);
    // Neither wait found the buffer empty.
    for (const auto& poll : tm.calls.Named("KeyPressed")) EXPECT_EQ(*poll.result, 1);
    const std::vector<std::string> calls = tm.ScreenCalls();
    int clears = 0;
    for (size_t i = 0; i + 1 < calls.size(); ++i)
      if (calls[i].rfind("ReadKey", 0) == 0 && calls[i + 1] == "ClearScreen()") ++clears;
    EXPECT_EQ(clears, c.waits_returned);
  }
}

TEST(Frame, IntToText) {
  struct Case {
    int32_t value;
    const char* text;
    // clang-format off
  } cases[] = {
      {0, "0"},           {7, "7"},         {-1, "-1"},         {100, "100"},
      {32767, "32767"},   {-32768, "-32768"}, {65535, "65535"},
      {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(IntToText(c.value), c.text) << c.value;
}

// RandomColor: one step of the generator per colour, from 1 to TopColor, both ends reached.
TEST(Frame, RandomColorRange) {
  for (int16_t top : {255, 16, 1}) {
    SCOPED_TRACE(top);
    test::TestMachine tm;
    int low = INT_MAX, high = INT_MIN;
    ASSERT_EQ(tm.RunScreen(0,
                           [&] {
                             TopColor = top;
                             for (int i = 0; i < 20000; ++i) {
                               const int c = RandomColor();
                               low = std::min(low, c);
                               high = std::max(high, c);
                             }
                           }),
              0);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, top);
    const auto draws = tm.calls.Named("Random");
    ASSERT_EQ(draws.size(), 20000u);
    for (const auto& d : draws) ASSERT_EQ(d.args, std::vector<int32_t>{top});
  }
}

}  // namespace
}  // namespace qdv
