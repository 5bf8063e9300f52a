// The character set pages: titles, fonts and sizes per mode, the codes drawn, the row
// breaks (checked against the metrics the library reported at each step) and the default
// font's seven rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/demos/demos.h"
#include "program/frame/frame.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

struct Row {
  int y = 0;
  std::vector<int> codes;
};

struct Page {
  std::string title;
  std::vector<int32_t> style;  // SetTextStyle arguments after MoveTo(2, 3)
  int width = 0;               // x2 - x1 of the work area
  std::vector<Row> rows;
};

using Call = CallRecorder::Stored;

// Reads the pages back from the call trace. At every character it checks the row break
// against the results of the GetX, TextWidth, GetY and TextHeight calls that follow it.
std::vector<Page> ReadPages(const test::TestMachine& tm) {
  const std::vector<Call>& calls = tm.calls.calls();
  std::vector<Page> pages;
  bool drawing = false;
  for (size_t i = tm.screen_start; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.name == "DrawTextAt" && c.args == std::vector<int32_t>{159, 2}) {
      pages.push_back({c.text, {}, 0, {}});
      drawing = false;
    } else if (pages.empty()) {
      continue;
    } else if (c.name == "SetViewPort" && c.args[0] == 1) {
      pages.back().width = c.args[2] - c.args[0];
    } else if (c.name == "MoveTo" && c.args == std::vector<int32_t>{2, 3}) {
      drawing = true;
      pages.back().rows.push_back({3, {}});
    } else if (drawing && c.name == "SetTextStyle") {
      pages.back().style = c.args;
    } else if (drawing && c.name == "DrawText") {
      EXPECT_EQ(c.text.size(), 1u);
      pages.back().rows.back().codes.push_back(static_cast<uint8_t>(c.text[0]));
      // DrawText, GetX, TextWidth("M"), and on a break GetY, TextHeight("M"), MoveTo.
      EXPECT_LT(i + 2, calls.size());
      if (i + 2 >= calls.size()) break;
      EXPECT_EQ(calls[i + 1].name, "GetX");
      EXPECT_EQ(calls[i + 2].name + calls[i + 2].text, "TextWidthM");
      const int32_t x = calls[i + 1].result.value_or(0);
      const int32_t w = calls[i + 2].result.value_or(0);
      i += 2;
      if (pages.back().width < x + w) {
        EXPECT_LT(i + 3, calls.size());
        if (i + 3 >= calls.size()) break;
        EXPECT_EQ(calls[i + 1].name, "GetY");
        EXPECT_EQ(calls[i + 2].name + calls[i + 2].text, "TextHeightM");
        const int32_t y = calls[i + 1].result.value_or(0) + calls[i + 2].result.value_or(0) + 3;
        EXPECT_EQ(calls[i + 3].name, "MoveTo");
        EXPECT_EQ(calls[i + 3].args, (std::vector<int32_t>{2, y}));
        pages.back().rows.push_back({y, {}});
        i += 3;
      } else if (i + 1 < calls.size()) {
        EXPECT_NE(calls[i + 1].name, "GetY") << "a break where the row still has room";
      }
    } else if (drawing && c.name == "SetViewPort") {
      drawing = false;  // the status line of the closing key wait
    }
  }
  return pages;
}

TEST(CharacterSets, PagesFontsAndCodes) {
  struct Case {
    int mode;
    int stroked_size[5];  // per font; font 0 is always size 1
  } cases[] = {{0, {1, 3, 7, 3, 3}}, {1, {1, 4, 7, 4, 4}}};
  const char* titles[] = {"DefaultFont character set", "TriplexFont character set", "SmallFont character set",
                          "SansSerifFont character set", "GothicFont character set"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    test::TestMachine tm;
    tm.Type("     ");
    ASSERT_EQ(tm.RunScreen(c.mode, CharacterSetDemo), 0);
    EXPECT_EQ(tm.calls.Count("ReadKey"), 5u);
    const std::vector<Page> pages = ReadPages(tm);
    ASSERT_EQ(pages.size(), 5u);
    for (int font = 0; font < 5; ++font) {
      SCOPED_TRACE(font);
      const Page& page = pages[font];
      EXPECT_EQ(page.title, titles[font]);
      EXPECT_EQ(page.width, 317);
      EXPECT_EQ(page.style, (std::vector<int32_t>{font, 0, c.stroked_size[font]}));
      std::vector<int> codes;
      for (const Row& row : page.rows) codes.insert(codes.end(), row.codes.begin(), row.codes.end());
      const int first = font == 0 ? 0 : 33;
      const int last = font == 0 ? 254 : 126;
      ASSERT_EQ(codes.size(), static_cast<size_t>(last - first + 1));
      for (int code = first; code <= last; ++code) EXPECT_EQ(codes[code - first], code);
    }
  }
}

// The default font's page: rows of 39 codes, the last of 21, 11 pixels apart.
TEST(CharacterSets, DefaultFontRows) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    test::TestMachine tm;
    tm.Type(" ");
    tm.RunScreen(mode, CharacterSetDemo);
    const std::vector<Page> pages = ReadPages(tm);
    ASSERT_GE(pages.size(), 1u);
    const std::vector<Row>& rows = pages[0].rows;
    ASSERT_EQ(rows.size(), 7u);
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r].y, 3 + 11 * static_cast<int>(r)) << r;
      EXPECT_EQ(rows[r].codes.size(), r < 6 ? 39u : 21u) << r;
      EXPECT_EQ(rows[r].codes.front(), 39 * static_cast<int>(r)) << r;
    }
  }
}

// Each page ends with its own key wait: Esc on any page ends the program there, in text
// mode; an extended key's second byte is the next page's key.
TEST(CharacterSets, EscEndsOnAnyPage) {
  struct Case {
    std::string keys;
    size_t pages;
  } cases[] = {{"\x1b", 1}, {"  \x1b", 3}, {"    \x1b", 5}, {std::string{'\0', '\x1b'}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    test::TestMachine tm;
    tm.Type(c.keys);
    EXPECT_EQ(tm.RunScreen(0, CharacterSetDemo), 0);
    EXPECT_EQ(ReadPages(tm).size(), c.pages);
    EXPECT_EQ(tm.calls.Count("ReadKey"), c.pages);
    EXPECT_EQ(tm.calls.Count("TerminateProgram"), 1u);
    EXPECT_FALSE(tm.machine.video().IsGraphics());
  }
}

// On screen: every page has its characters in the work area; the default font's rows are
// where the trace says and code 255 is never drawn (the last row ends after 21 cells).
TEST(CharacterSets, DrawnPages) {
  test::TestMachine tm;
  tm.capture_pages = true;
  for (int i = 0; i < 5; ++i) tm.PressAfterPolls(1);
  ASSERT_EQ(tm.RunScreen(0, CharacterSetDemo), 0);
  ASSERT_EQ(tm.pages.size(), 5u);
  for (const test::Picture& p : tm.pages) EXPECT_TRUE(p.AnyLit(3, 16, 317, 30));
  const test::Picture& font0 = tm.pages[0];
  const int top = 13 + 3;                                                     // absolute top of the first row
  EXPECT_TRUE(font0.AnyLit(3 + 8 * 1, top, 3 + 8 * 2 - 1, top + 7));          // code 1, the smiling face
  EXPECT_TRUE(font0.AnyLit(3 + 8 * 20, top + 66, 3 + 8 * 21 - 1, top + 73));  // code 254
  EXPECT_FALSE(font0.AnyLit(3 + 8 * 21, top + 66, 317, top + 73));            // nothing after it
  EXPECT_FALSE(font0.AnyLit(1, top + 77, 317, 186));                          // no eighth row
}

}  // namespace
}  // namespace qdv
