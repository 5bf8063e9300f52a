// The study panel's lines and geometry, and which changed pixels the window outlines.
#include "hosts/common/study_panel.h"

#include <gtest/gtest.h>

namespace qdv {
namespace {

StudyCall Entry(uint64_t number, std::string name, std::vector<int32_t> args, PixelBox changed = {}) {
  StudyCall c;
  c.number = number;
  c.call = CallRecorder::Stored{std::move(name), std::move(args), {}, std::nullopt};
  c.changed = changed;
  return c;
}

StudyView HeldAfterFortyCalls() {
  StudyView view;
  view.title = "Pre-defined fill styles";
  for (uint64_t i = 1; i <= 40; ++i) view.calls.push_back(Entry(i, "PutPixel", {static_cast<int32_t>(i), 5, 4}));
  view.calls_done = 40;
  view.paused = view.held = true;
  view.next = CallRecorder::Stored{"Bar", {1, 2, 3, 4}, {}, std::nullopt};
  view.state.graphics = true;
  return view;
}

TEST(StudyPanel, ListsTheNewestCallsAtTheBottomTheNextCallAndTheState) {
  const PanelGeometry g = PlanStudyPanel(720);
  EXPECT_EQ(g.cell_h, 16);
  EXPECT_EQ(g.rows, 45);
  EXPECT_EQ(g.width, 512);
  const std::vector<PanelLine> lines = StudyPanelLines(HeldAfterFortyCalls(), g.cols, g.rows);
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[0].text, " STUDY   paused before call 41");
  EXPECT_EQ(lines[1].text, " Page    Pre-defined fill styles");
  // As many calls as fit (20 here), the oldest first, the newest last, and what it did.
  EXPECT_EQ(lines[4].text, "     21 PutPixel(21, 5, 4)");
  EXPECT_EQ(lines[23].text, "     40 PutPixel(40, 5, 4)");
  EXPECT_EQ(lines[24].text, "        sets pixel (40, 5) to colour 4");
  EXPECT_EQ(lines[25].text, "");
  EXPECT_EQ(lines[27].text, "     41 Bar(1, 2, 3, 4)   <- next");
  EXPECT_EQ(lines[28].text, " Pixel   point at the picture to see which call drew it");
  EXPECT_EQ(lines[32].text, " State after call 40");
  EXPECT_EQ(lines[33].text, " Colour        15   background 0");
  // The keys as they are pressed (a plain F2 is the program's).
  EXPECT_EQ(lines[43].text, " Ctrl+F1 hide   Ctrl+F2 pause/resume   Ctrl+F3 one call");
  EXPECT_EQ(lines[44].text, " Ctrl+F4 key wait  Shift+Ctrl+F3 back  Shift+Ctrl+F4 page start");
  for (const PanelLine& line : lines) EXPECT_LE(static_cast<int>(line.text.size()), g.cols);
  // A short window: the 8 x 8 font, and still every state line.
  const PanelGeometry small = PlanStudyPanel(480);
  EXPECT_EQ(small.cell_h, 8);
  EXPECT_EQ(small.rows, 60);
  const std::vector<PanelLine> short_lines = StudyPanelLines(HeldAfterFortyCalls(), small.cols, 24);
  ASSERT_EQ(short_lines.size(), 24u);
  EXPECT_EQ(short_lines[1].text, " Page    Pre-defined fill styles");
  EXPECT_EQ(short_lines[short_lines.size() - 4].text, " Aspect ratio  10000 : 10000");
}

// Pointed at while held: where the pixel is, its colour, the call that drew it, and that
// call marked in the list, which scrolls back to it.
TEST(StudyPanel, APixelPointedAtNamesTheCallThatDrewIt) {
  StudyView view = HeldAfterFortyCalls();
  PointedPixel p;
  p.x = 30, p.y = 20, p.view_x = 29, p.view_y = 7;
  p.colour = 4, p.r = 42, p.g = 0, p.b = 0;
  p.writer = 33;
  p.writer_call = view.calls[32].call;
  view.pointed = p;
  const std::vector<PanelLine> lines = StudyPanelLines(view, 64, 45);
  EXPECT_EQ(lines[28].text, " Pixel   (30, 20) on the screen, (29, 7) in the viewport");
  EXPECT_EQ(lines[29].text, " Colour  4   RGB 42, 0, 0 of 63 (#AA0000)");
  EXPECT_EQ(lines[30].text, " Drawn by    33 PutPixel(33, 5, 4)");
  ASSERT_EQ(lines[16].text, "     33 PutPixel(33, 5, 4)");
  EXPECT_NE(lines[16].bg, lines[15].bg);  // marked
  EXPECT_EQ(lines[15].bg, lines[17].bg);
  EXPECT_EQ(lines[3].text, " Calls, newest last");

  // A call older than the list reaches: the list ends at it, with its sentence under it.
  for (uint64_t i = 41; i <= 64; ++i) view.calls.push_back(Entry(i, "PutPixel", {static_cast<int32_t>(i), 5, 4}));
  view.calls_done = 64;
  const std::vector<PanelLine> scrolled = StudyPanelLines(view, 64, 45);
  EXPECT_EQ(scrolled[3].text, " Calls, to the pixel's call (31 newer below)");
  EXPECT_EQ(scrolled[4].text, "     14 PutPixel(14, 5, 4)");
  EXPECT_EQ(scrolled[23].text, "     33 PutPixel(33, 5, 4)");
  EXPECT_NE(scrolled[23].bg, scrolled[22].bg);  // marked
  EXPECT_EQ(scrolled[24].text, "        sets pixel (33, 5) to colour 4");
  EXPECT_EQ(scrolled[30].text, " Drawn by    33 PutPixel(33, 5, 4)");
  view.pointed->writer = 0;
  view.pointed->writer_call.reset();
  const std::vector<PanelLine> unpointed = StudyPanelLines(view, 64, 45);
  EXPECT_EQ(unpointed[3].text, " Calls, newest last");
  EXPECT_EQ(unpointed[23].text, "     64 PutPixel(64, 5, 4)");
  EXPECT_EQ(unpointed[30].text, " Drawn by  (no call since the panel was shown)");
}

// Below the picture: the largest characters with which all columns and 24 rows fit.
TEST(StudyPanel, BelowThePictureItFitsItsBox) {
  struct Case {
    int width, height, cell_h, scale, cols;
  } cases[] = {
      {1170, 1341, 16, 2, 64},  // a phone's 390 x 447 CSS px at 3 device pixels each
      {390, 600, 16, 1, 48},    // too narrow for 64 columns: fewer, cut at the edge
      {1024, 300, 8, 1, 64},    // too low for larger characters
  };
  for (const Case& c : cases) {
    const PanelGeometry g = PlanStudyPanelIn(c.width, c.height);
    EXPECT_EQ(g.cell_h, c.cell_h) << c.width << "x" << c.height;
    EXPECT_EQ(g.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(g.cols, c.cols) << c.width << "x" << c.height;
    EXPECT_LE(g.width, c.width);
    EXPECT_EQ(g.rows, c.height / (g.cell_h * g.scale));
  }
}

// Under the newest call, what it does with its values, wrapped onto a second line.
TEST(StudyPanel, TheNewestCallIsSaidInAPlainSentence) {
  StudyView view;
  view.calls.push_back(Entry(1, "Sector", {160, 100, 30, 300, 40, 30}));
  std::vector<PanelLine> lines = StudyPanelLines(view, 64, 45);
  EXPECT_EQ(lines[23].text, "      1 Sector(160, 100, 30, 300, 40, 30)");
  EXPECT_EQ(lines[24].text, "        fills the part of an ellipse around (160, 100) with");
  EXPECT_EQ(lines[25].text, "        radii 40 and 30 between 30 and 300 degrees with the fil\xAF");
  view.calls.push_back(Entry(2, "SetFillStyle", {7, 72}));  // 7: HatchFill
  lines = StudyPanelLines(view, 64, 45);
  EXPECT_EQ(lines[24].text, "        fills the next bars, polygons and ellipses with");
  EXPECT_EQ(lines[25].text, "        HatchFill in colour 72");
  view.calls.push_back(Entry(3, "DrawTextAt", {10, 4}));
  view.calls.back().call.text = "Hi";
  EXPECT_EQ(StudyPanelLines(view, 64, 45)[24].text, "        writes \"Hi\" at (10, 4) in the current colour, font and");
  EXPECT_EQ(StudyPanelLines(view, 64, 45)[25].text, "        justification");
}

TEST(StudyPanel, ALongCallIsCutAtTheEdge) {
  StudyView view;
  view.calls.push_back(Entry(1, "DrawText", {}));
  view.calls.back().call.text = std::string(100, 'x');
  const std::vector<PanelLine> lines = StudyPanelLines(view, 64, 45);
  const std::string& line = lines[4 + 19].text;
  ASSERT_EQ(line.size(), 64u);
  EXPECT_EQ(static_cast<unsigned char>(line.back()), 0xAF);
}

// A running program polling for a key: each poll changes the repeat count of the newest
// line and nothing else, so a paint paints that one line, and the pixels are those of a
// panel painted afresh.
TEST(StudyPanel, ARunOfPollsRepaintsOneLine) {
  StudyView view = HeldAfterFortyCalls();
  view.held = view.paused = false;
  view.next.reset();
  StudyCall poll = Entry(41, "KeyPressed", {});
  poll.call.result = 0;
  view.calls.push_back(poll);
  view.calls_done = 41;
  const PanelGeometry g = PlanStudyPanel(720);
  PanelPainter painter;
  const PanelPainter::Rows first = painter.Paint(view, g);
  EXPECT_EQ(first.y1, 0);
  EXPECT_EQ(first.y2, g.height);
  for (uint32_t repeats = 2; repeats <= 4; ++repeats) {
    view.calls.back().repeats = repeats;
    view.calls.back().number = 40 + repeats;
    view.calls_done = 40 + repeats;
    const PanelPainter::Rows rows = painter.Paint(view, g);
    EXPECT_EQ(rows.y2 - rows.y1, g.cell_h * g.scale) << repeats;
    std::vector<uint32_t> fresh;
    RenderStudyPanel(view, g, fresh);
    EXPECT_TRUE(painter.pixels() == fresh) << repeats;
  }
  const std::vector<PanelLine> lines = StudyPanelLines(view, g.cols, g.rows);
  EXPECT_EQ(lines[0].text, " STUDY   running");
  EXPECT_EQ(lines[23].text, "     41 KeyPressed() = false  x 4");
}

TEST(StudyPanel, OutlinesTheHeldCallsPixelsOrBrieflyTheLatestChange) {
  using namespace std::chrono;
  const auto t0 = steady_clock::now();
  ChangeOutline outline;
  StudyView view = HeldAfterFortyCalls();
  view.calls.back().changed = PixelBox{40, 5, 40, 5};
  EXPECT_EQ(outline.Box(view, t0), (PixelBox{40, 5, 40, 5}));
  view.calls.back().changed = {};  // held after a call that changed nothing: no outline
  EXPECT_TRUE(outline.Box(view, t0).Empty());

  view.held = view.paused = false;
  view.last_changed = PixelBox{1, 2, 30, 40};
  view.last_changed_number = 38;
  EXPECT_EQ(outline.Box(view, t0), view.last_changed);
  EXPECT_EQ(outline.Box(view, t0 + ChangeOutline::kShown), view.last_changed);
  EXPECT_TRUE(outline.Box(view, t0 + ChangeOutline::kShown + milliseconds(1)).Empty());
  view.last_changed_number = 41;  // a newer change shows again
  EXPECT_FALSE(outline.Box(view, t0 + seconds(5)).Empty());
}

}  // namespace
}  // namespace qdv
