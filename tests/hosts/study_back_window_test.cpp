// Study mode's step back in the window, end to end on a virtual X display: held at the
// first screen's key wait with the panel shown, a key typed and stepped through into the
// next page, Shift+Ctrl+F3 back to an earlier call shows the window (picture and panel,
// the library's state and the calls) exactly as it was there on the way forward, across
// the key the program saw; Shift+Ctrl+F4 goes back to the page's first call; resumed, the
// program runs on and ends with Esc as always.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "window_fixture.h"

namespace qdv::test {
namespace {

class StudyBackWindow : public WindowHost {
 protected:
  StudyBackWindow() { screen_ = "1600x900x24"; }  // room for the panel

  // The window's pixels once they stay the same for a moment.
  std::string Settled(const std::string& window) {
    std::string shown;
    XwdImage a, b;
    WaitUntil(
        [&] {
          if (!Snapshot(window, a)) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          if (!Snapshot(window, b) || a.Pixels() != b.Pixels()) return false;
          shown = b.Pixels();
          return true;
        },
        std::chrono::seconds(20));
    return shown;
  }
  // A study key, then the window once it has changed and come to rest.
  std::string Press(const std::string& window, const std::string& key) {
    const std::string before = Settled(window);
    TypeKey(window, key);
    XwdImage image;
    WaitUntil([&] { return Snapshot(window, image) && image.Pixels() != before; }, std::chrono::seconds(20));
    return Settled(window);
  }
};

TEST_F(StudyBackWindow, ShiftCtrlF3ShowsTheWindowAsItWasThereAcrossAKey) {
  auto demo = StartDemo(QDV_BIN_DIR, {"--mode", "0"});
  ASSERT_TRUE(demo->Started());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared; its output:\n" << ReadFile(dir_.File("out.txt"));
  XwdImage image;
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && IsWhite(image.At(0, image.height / 2)); },
                        std::chrono::seconds(20)))
      << "the first screen did not show";
  const int width = image.width;
  TypeKey(window, "ctrl+F1");
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && image.width > width; }, std::chrono::seconds(10)));
  Press(window, "ctrl+F4");  // held at the status report's key wait
  TypeKey(window, "space");  // seen by the key poll the next step lets run
  std::string two_after_key;
  for (int step = 1; step <= 8; ++step) {
    const std::string shown = Press(window, "ctrl+F3");
    if (step == 2) two_after_key = shown;
  }
  std::string back;
  for (int step = 0; step < 6; ++step) back = Press(window, "shift+ctrl+F3");
  EXPECT_TRUE(back == two_after_key) << "six calls back is not the window two calls after the key";

  // The page's first call: the next page's cleared screen is still to come.
  const std::string page_start = Press(window, "shift+ctrl+F4");
  EXPECT_NE(page_start, back);
  EXPECT_TRUE(
      WaitUntil([&] { return WindowName(window).find("paused") != std::string::npos; }, std::chrono::seconds(10)));
  TypeKey(window, "ctrl+F2");
  EXPECT_TRUE(
      WaitUntil([&] { return WindowName(window).find("paused") == std::string::npos; }, std::chrono::seconds(10)));
  TypeKey(window, "Escape");
  EXPECT_EQ(demo->Wait(std::chrono::seconds(20)), 0) << ReadFile(dir_.File("out.txt"));
}

}  // namespace
}  // namespace qdv::test
