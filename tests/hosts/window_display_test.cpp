// The window and its display under Xvfb: losing the display in any way ends the program as
// Ctrl-Break does; fullscreen without a window manager shows the whole picture centred and
// gives the window back, which stays at least 320 x 240; the title shows a faster speed
// and where a screenshot went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "support/paths.h"
#include "support/process_util.h"
#include "window_fixture.h"

namespace qdv::test {
namespace {

using std::chrono::seconds;

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

class WindowDisplay : public WindowHost {
 protected:
  std::string Title(const std::string& window) {
    std::string name;
    Xdo({"getwindowname", window}, &name);
    return Trimmed(name);
  }
  bool Geometry(const std::string& window, std::string& out) {
    out.clear();
    return Xdo({"getwindowgeometry", window}, &out) == 0;
  }
};

TEST_F(WindowDisplay, LosingTheDisplayInAnyWayIsACtrlBreak) {
  for (const char* how : {"the window destroyed", "the client killed", "the server gone"}) {
    SCOPED_TRACE(how);
    if (!xvfb_) SetUp();
    auto demo = StartDemo();
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no window appeared";
    XwdImage image;
    ASSERT_TRUE(StartGraphics(window, image, [](const XwdImage& im) { return IsWhite(im.At(0, im.height / 2)); }));
    const std::string which(how);
    if (which == "the window destroyed") Xdo({"windowclose", window});
    if (which == "the client killed") Xdo({"windowkill", window});
    if (which == "the server gone") xvfb_.reset();
    EXPECT_EQ(demo->Wait(seconds(30)), 255);
    const std::string out = Trimmed(ReadFile(dir_.File("out.txt")));
    EXPECT_TRUE(out.ends_with("^C")) << out;
  }
}

TEST_F(WindowDisplay, FullscreenWithoutAWindowManagerShowsTheWholePictureCentred) {
  screen_ = "1280x800x24";
  xvfb_.reset();
  SetUp();
  auto demo = StartDemo();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  XwdImage image;
  ASSERT_TRUE(StartGraphics(window, image, [](const XwdImage& im) { return IsWhite(im.At(0, im.height / 2)); }));
  std::string windowed;
  ASSERT_TRUE(Geometry(window, windowed));
  TypeKey(window, "alt+Return");
  // The 4:3 picture, 1067 x 800, in the middle of the 1280 x 800 screen: black bands of 106
  // pixels left and right, the work area's white border at each side of the picture.
  auto whole = [](const XwdImage& im) {
    const int y = im.height / 2;
    return im.width == 1280 && im.height == 800 && IsBlack(im.At(50, y)) && IsWhite(im.At(108, y)) &&
           IsWhite(im.At(1170, y)) && IsBlack(im.At(1230, y)) && IsBlack(im.At(640, 2));
  };
  EXPECT_TRUE(WaitUntil([&] { return Snapshot(window, image) && whole(image); }, seconds(10)))
      << "window " << image.width << "x" << image.height;
  TypeKey(window, "alt+Return");
  std::string back;
  EXPECT_TRUE(WaitUntil([&] { return Geometry(window, back) && back == windowed; }, seconds(10)))
      << back << " instead of " << windowed;
  // Made smaller than 320 x 240 from outside, it takes the minimum again.
  Xdo({"windowsize", window, "100", "80"});
  EXPECT_TRUE(WaitUntil([&] { return Geometry(window, back) && back.find("Geometry: 320x240") != std::string::npos; },
                        seconds(10)))
      << back;
  TypeKey(window, "Escape");
  EXPECT_EQ(demo->Wait(seconds(10)), 0);
}

TEST_F(WindowDisplay, TheTitleShowsAFasterSpeedAndWhereAScreenshotWent) {
  TempDir run;
  ASSERT_EQ(RunCommand({"cp", std::string(QDV_BIN_DIR) + "/PLANE256.QDV", run.path()}), 0);
  err_file_ = dir_.File("err.txt");
  auto demo = StartDemo(run.path());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  XwdImage image;
  ASSERT_TRUE(StartGraphics(window, image, [](const XwdImage& im) { return IsWhite(im.At(0, im.height / 2)); }));
  TypeKey(window, "ctrl+F12");
  EXPECT_TRUE(WaitUntil([&] { return Title(window).ends_with("speed 140 %"); }, seconds(5))) << Title(window);
  TypeKey(window, "ctrl+F5");
  std::string shot;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator(run.path()))
          if (entry.path().filename().string().starts_with("qdvdemo-")) shot = entry.path().string();
        return !shot.empty();
      },
      seconds(5)));
  const std::string name = std::filesystem::path(shot).filename().string();
  EXPECT_TRUE(WaitUntil([&] { return Title(window).find(name) != std::string::npos; }, seconds(5))) << Title(window);
  // For two seconds.
  EXPECT_TRUE(WaitUntil([&] { return Title(window).ends_with("speed 140 %"); }, seconds(5))) << Title(window);
  TypeKey(window, "Escape");
  EXPECT_EQ(demo->Wait(seconds(10)), 0);
  // The message is on standard error, a line of its own; standard output has only the
  // console's copy.
  const std::string err = ReadFile(dir_.File("err.txt"));
  const size_t at = err.find("qdvdemo: screenshot saved as ");
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_TRUE(at == 0 || err[at - 1] == '\n') << err;
  EXPECT_EQ(ReadFile(dir_.File("out.txt")).find("screenshot"), std::string::npos);
}

}  // namespace
}  // namespace qdv::test
