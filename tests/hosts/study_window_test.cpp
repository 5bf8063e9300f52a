// Study mode in the window, end to end on a virtual X display: Ctrl+F4 holds the program
// at the first screen's key wait, Ctrl+F1 widens the window by the panel (the picture keeps
// its size) and the panel shows the page's title in the VGA font, Ctrl+F2 resumes and
// pauses (a paused program's window stays the same and its title says so), Ctrl+F1 narrows it again, and Esc
// still ends the program once it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "hosts/common/study_panel.h"
#include "support/paths.h"
#include "window_fixture.h"

namespace qdv::test {
namespace {

class StudyWindow : public WindowHost {
 protected:
  StudyWindow() { screen_ = "1600x900x24"; }  // room for the wider window
};

// The panel's row `row` of a view, as the window must show it (the panel is drawn 1:1).
std::vector<uint32_t> PanelRow(const StudyView& view, int height, int row) {
  const PanelGeometry g = PlanStudyPanel(height);
  std::vector<uint32_t> argb;
  RenderStudyPanel(view, g, argb);
  const int row_h = g.cell_h * g.scale;
  return std::vector<uint32_t>(argb.begin() + static_cast<long>(row) * row_h * g.width,
                               argb.begin() + static_cast<long>(row + 1) * row_h * g.width);
}

std::vector<uint32_t> ImageRow(const XwdImage& image, int x0, int width, int height, int row) {
  const PanelGeometry g = PlanStudyPanel(height);
  const int row_h = g.cell_h * g.scale;
  std::vector<uint32_t> out;
  for (int y = row * row_h; y < (row + 1) * row_h; ++y)
    for (int x = x0; x < x0 + width; ++x) out.push_back(0xFF000000u | image.At(x, y));
  return out;
}

TEST_F(StudyWindow, ThePanelWidensTheWindowShowsTheCallsAndAPauseHoldsTheWindowStill) {
  auto demo = StartDemo(QDV_BIN_DIR, {"--mode", "0"});
  ASSERT_TRUE(demo->Started());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared; its output:\n" << ReadFile(dir_.File("out.txt"));
  XwdImage image;
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && IsWhite(image.At(0, image.height / 2)); },
                        std::chrono::seconds(20)))
      << "the first screen did not show";
  const int picture_w = image.width, height = image.height;
  EXPECT_NEAR(picture_w * 3, height * 4, 3);  // 4:3 to the pixel

  TypeKey(window, "ctrl+F1");
  const PanelGeometry panel = PlanStudyPanel(height);
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && image.width == picture_w + panel.width; },
                        std::chrono::seconds(10)))
      << "window " << image.width << "x" << image.height;
  EXPECT_EQ(image.height, height);
  // The picture keeps its place and size: the border's left edge, the panel right of it.
  EXPECT_TRUE(IsWhite(image.At(0, height / 2)));
  EXPECT_TRUE(IsWhite(image.At(picture_w - 1, height / 2)));

  // The panel's top row is a bar, its colour tells running from paused.
  StudyView view;
  const uint32_t running_bar = PanelRow(view, height, 0)[0];
  view.paused = true;
  const uint32_t paused_bar = PanelRow(view, height, 0)[0];
  ASSERT_NE(running_bar, paused_bar);
  auto bar = [&](const XwdImage& im) { return 0xFF000000u | im.At(picture_w + 1, 1); };
  // Settled: the same twice, `gap` apart.
  auto settled = [&](XwdImage& a, std::chrono::milliseconds gap) {
    XwdImage b;
    if (!Snapshot(window, a)) return false;
    std::this_thread::sleep_for(gap);
    return Snapshot(window, b) && a.Pixels() == b.Pixels();
  };
  EXPECT_TRUE(WaitUntil([&] { return Snapshot(window, image) && bar(image) == running_bar; }, std::chrono::seconds(10)))
      << "no panel";

  TypeKey(window, "ctrl+F4");  // held at the first screen's key wait, the screen drawn
  ASSERT_TRUE(WaitUntil([&] { return settled(image, std::chrono::milliseconds(300)) && bar(image) == paused_bar; },
                        std::chrono::seconds(20)))
      << "the program was not held";
  // The panel's second row names the page, pixel for pixel as the panel draws it.
  StudyView page;
  page.title = "Status report after InitGraph";
  EXPECT_TRUE(ImageRow(image, picture_w, panel.width, height, 1) == PanelRow(page, height, 1))
      << "the panel does not show the page's title";

  // Running again its calls go on (the panel changes); paused, the window stays the same.
  const std::string held = image.Pixels();
  TypeKey(window, "ctrl+F2");
  EXPECT_TRUE(WaitUntil([&] { return Snapshot(window, image) && bar(image) == running_bar && image.Pixels() != held; },
                        std::chrono::seconds(10)))
      << "resumed, the panel does not move on";
  TypeKey(window, "ctrl+F2");
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && bar(image) == paused_bar; }, std::chrono::seconds(10)));
  // Held, the window comes to rest once its last frame is out, and stays so for a second
  // (running at the key wait it never would: the panel counts the polls). The frame still
  // on its way when the pause began may land a little later on a busy machine.
  XwdImage first;
  EXPECT_TRUE(WaitUntil([&] { return settled(first, std::chrono::seconds(1)); }, std::chrono::seconds(20)))
      << "the window changed while the program was paused";
  EXPECT_EQ(bar(first), paused_bar);
  auto title = [&] { return WindowName(window); };
  EXPECT_NE(title().find("speed 100 % - paused"), std::string::npos) << title();

  TypeKey(window, "ctrl+F1");
  EXPECT_TRUE(WaitUntil([&] { return Snapshot(window, image) && image.width == picture_w; }, std::chrono::seconds(10)))
      << "window " << image.width << "x" << image.height;
  TypeKey(window, "ctrl+F2");
  EXPECT_TRUE(WaitUntil([&] { return title().find("paused") == std::string::npos; }, std::chrono::seconds(10)))
      << title();
  TypeKey(window, "Escape");
  EXPECT_EQ(demo->Wait(std::chrono::seconds(10)), 0);
}

// The panel shown while a page is drawn, then held at its key wait: the mouse on a lit
// pixel of the page's status line makes the panel name the DrawTextAt that drew it.
TEST_F(StudyWindow, TheMouseOnAPixelNamesTheCallThatDrewIt) {
  auto demo = StartDemo(QDV_BIN_DIR, {"--mode", "0"});
  ASSERT_TRUE(demo->Started());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared; its output:\n" << ReadFile(dir_.File("out.txt"));
  XwdImage image;
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && IsWhite(image.At(0, image.height / 2)); },
                        std::chrono::seconds(20)));
  const int picture_w = image.width, height = image.height;
  TypeKey(window, "ctrl+F1");
  TypeKey(window, "space");  // the next page, drawn while the panel shows
  TypeKey(window, "ctrl+F4");
  // A lit pixel of the status line, "Esc aborts or press a key..." at (159, 189), centred.
  const int sx = picture_w / 320, sy = height / 200;
  int mx = -1, my = -1;
  auto status_line = [&](const XwdImage& im) {
    mx = my = -1;
    for (int y = 189 * height / 200; y < 197 * height / 200 && mx < 0; ++y)
      for (int x = 48 * picture_w / 320; x < 270 * picture_w / 320 && mx < 0; ++x)
        if (IsWhite(im.At(x, y))) mx = x + sx / 2, my = y + sy / 2;
    return mx >= 0;
  };
  StudyView title;
  title.title = "SetAspectRatio demonstration";
  ASSERT_TRUE(WaitUntil(
      [&] {
        return Snapshot(window, image) &&
               ImageRow(image, picture_w, PlanStudyPanel(height).width, height, 1) == PanelRow(title, height, 1) &&
               status_line(image);
      },
      std::chrono::seconds(20)))
      << "not held at the next page's key wait";
  Xdo({"mousemove", "--window", window, std::to_string(mx), std::to_string(my)});

  // The panel's "Drawn by" line as it must read, but for the call's number (not known here).
  StudyView drawn;
  drawn.held = true;
  PointedPixel p;
  p.writer = 1;
  p.writer_call = CallRecorder::Stored{"DrawTextAt", {159, 189}, "Esc aborts or press a key...", std::nullopt};
  drawn.pointed = p;
  const PanelGeometry g = PlanStudyPanel(height);
  const std::vector<PanelLine> lines = StudyPanelLines(drawn, g.cols, g.rows);
  int row = 0;
  while (row < g.rows && lines[static_cast<size_t>(row)].text.rfind(" Drawn by", 0) != 0) ++row;
  ASSERT_LT(row, g.rows);
  ASSERT_EQ(lines[static_cast<size_t>(row)].text.substr(16, 32), "DrawTextAt(159, 189, \"Esc aborts");
  const int skip = 16 * g.cell_w * g.scale;  // " Drawn by" and the number
  auto text_part = [&](std::vector<uint32_t> pixels) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < pixels.size(); ++i)
      if (static_cast<int>(i % static_cast<size_t>(g.width)) >= skip) out.push_back(pixels[i]);
    return out;
  };
  const std::vector<uint32_t> want = text_part(PanelRow(drawn, height, row));
  EXPECT_TRUE(WaitUntil(
      [&] { return Snapshot(window, image) && text_part(ImageRow(image, picture_w, g.width, height, row)) == want; },
      std::chrono::seconds(20)))
      << "the panel does not name the status line's DrawTextAt";
  demo->Kill();
}

// On a 1024 x 768 display the window with the panel stays on the display: the picture
// takes the room the panel leaves it, whole (its border shows at both sides), the panel
// beside it shows the page's title; hidden, the window has its width again.
class StudyWindowOnASmallDisplay : public WindowHost {};

TEST_F(StudyWindowOnASmallDisplay, ThePanelKeepsTheWindowOnTheDisplay) {
  auto demo = StartDemo(QDV_BIN_DIR, {"--mode", "0"});
  ASSERT_TRUE(demo->Started());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared; its output:\n" << ReadFile(dir_.File("out.txt"));
  XwdImage image;
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && IsWhite(image.At(0, image.height / 2)); },
                        std::chrono::seconds(20)));
  const int width = image.width, height = image.height;
  auto geometry = [&](const char* key) {
    std::string out;
    Xdo({"getwindowgeometry", "--shell", window}, &out);
    const size_t at = out.find(std::string(key) + "=");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + std::strlen(key) + 1);
  };
  TypeKey(window, "ctrl+F1");
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && image.width > width; }, std::chrono::seconds(10)));
  EXPECT_LE(image.width, 1024);
  EXPECT_TRUE(WaitUntil([&] { return geometry("X") >= 0 && geometry("X") + geometry("WIDTH") <= 1024; },
                        std::chrono::seconds(10)))
      << "the window reaches to x " << geometry("X") + geometry("WIDTH");
  const PanelGeometry panel = PlanStudyPanel(height);
  const int picture_w = image.width - panel.width;
  TypeKey(window, "ctrl+F4");
  StudyView page;
  page.title = "Status report after InitGraph";
  EXPECT_TRUE(WaitUntil(
      [&] {
        return Snapshot(window, image) &&
               ImageRow(image, picture_w, panel.width, height, 1) == PanelRow(page, height, 1);
      },
      std::chrono::seconds(20)))
      << "the panel does not show the page's title";
  EXPECT_TRUE(IsWhite(image.At(0, height / 2)));
  EXPECT_TRUE(IsWhite(image.At(picture_w - 1, height / 2)));
  TypeKey(window, "ctrl+F1");
  EXPECT_TRUE(WaitUntil([&] { return Snapshot(window, image) && image.width == width; }, std::chrono::seconds(10)));
  demo->Kill();
}

}  // namespace
}  // namespace qdv::test
