// Study mode in the window, end to end on a virtual X display. Held at the mode prompt's
// key and stepped one call at a time through graphics start-up and the status report into
// its key wait, the window's picture and a Ctrl+F5 screenshot after every step are the
// screen of a replay of the calls so far on virtual time; stepped back, the picture is that
// of a replay to the call it went back to, the panel what it showed there on the way.
// Held at the first screen's key wait with the panel shown, a key typed and stepped through
// into the next page, Shift+Ctrl+F3 back to an earlier call shows the window (picture and
// panel, the library's state and the calls) exactly as it was there on the way forward,
// across the key the program saw; Shift+Ctrl+F4 goes back to the page's first call;
// resumed, the program runs on and ends with Esc as always.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/render.h"
#include "hosts/common/sharp_scaling.h"
#include "hosts/common/study_panel.h"
#include "hosts/window/soft_picture.h"
#include "support/screen_replay.h"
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

// The pixels of the window's picture (all but the panel at the right) that differ from
// `screen` as the host draws it there, but for the outline around the pixels of the call
// held after (drawn over the picture in its own colour); "" when none do.
constexpr uint32_t kOutline = 0xFF40FF;

std::string PictureDiffers(const XwdImage& image, const Screen& screen) {
  const int w = image.width - PlanStudyPanel(image.height).width, h = image.height;
  std::vector<uint32_t> argb;
  IndexedToArgb(screen.pixels, screen.dac, argb);
  std::vector<uint32_t> drawn(static_cast<size_t>(w) * h);
  SoftPicture picture;
  int y1 = 0, y2 = 0;
  picture.Draw(argb.data(), screen.width, screen.height, PlanSharpScale(screen.width, screen.height, w, h),
               reinterpret_cast<uint8_t*>(drawn.data()), w, h, w * 4, y1, y2);
  int differ = 0, fx = 0, fy = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (const uint32_t shown = image.At(x, y);
          shown != (drawn[static_cast<size_t>(y) * w + x] & 0xFFFFFF) && shown != kOutline && differ++ == 0)
        fx = x, fy = y;
  if (differ == 0) return "";
  return std::to_string(differ) + " pixels differ, the first at (" + std::to_string(fx) + ", " + std::to_string(fy) +
         ")";
}

// The panel's pixels: the window's columns right of the picture.
std::string PanelPixels(const XwdImage& image) {
  const int x = image.width - PlanStudyPanel(image.height).width;
  std::string out;
  for (int y = 0; y < image.height; ++y)
    out.append(image.data, image.pixels_at + static_cast<size_t>(y) * image.bytes_per_line + static_cast<size_t>(x) * 4,
               static_cast<size_t>(image.width - x) * 4);
  return out;
}

// The pixels of a screenshot that differ from `screen`; "" when none do.
std::string ScreenshotDiffers(const std::string& path, const Screen& screen) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!ReadRgbPng(path, w, h, rgb)) return "no PNG file " + path;
  if (w != screen.width || h != screen.height) return std::to_string(w) + " x " + std::to_string(h);
  int differ = 0;
  for (size_t i = 0; i < screen.pixels.size(); ++i)
    for (size_t c = 0; c < 3; ++c) differ += rgb[i * 3 + c] != Expand6To8(screen.dac[screen.pixels[i] * 3 + c]);
  return differ == 0 ? "" : std::to_string(differ) + " values differ";
}

class StudyStepsWindow : public StudyBackWindow {
 protected:
  // Ctrl+F5, then the screenshot it saved in `dir` ("" if none came).
  std::string Screenshot(const std::string& window, const std::string& dir) {
    TypeKey(window, "ctrl+F5");
    std::string path;
    WaitUntil(
        [&] {
          for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().string();
            if (entry.path().extension() == ".png" && !shots_.count(name)) path = name;
          }
          return !path.empty() && FileExists(path) &&
                 ReadFile(dir_.File("err.txt")).find("screenshot saved as " + path) != std::string::npos;
        },
        std::chrono::seconds(20));
    shots_.insert(path);
    return path;
  }
  std::set<std::string> shots_;
};

TEST_F(StudyStepsWindow, EveryStepShowsThePictureOfTheCallsSoFarAndABackStepThatOfThen) {
  constexpr uint64_t kFirst = 7;   // held before it once the mode key is read (call 6)
  constexpr uint64_t kLast = 100;  // the report is drawn; its key wait's polls
  constexpr uint64_t kBack = 80;   // before the report's last eight lines
  SessionConfig config;
  config.data_directory = BinDir();
  config.typed_keys = {'0'};
  const std::vector<Screen> replay = ScreensBeforeEachCall(config, 7, kLast);
  ASSERT_EQ(replay.size(), kLast);

  TempDir shots;
  err_file_ = dir_.File("err.txt");
  auto demo = StartDemo(QDV_BIN_DIR, {"--screenshots", shots.path()});
  ASSERT_TRUE(demo->Started());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared; its output:\n" << ReadFile(dir_.File("out.txt"));
  XwdImage image;
  ASSERT_TRUE(Snapshot(window, image));
  const int width = image.width;
  TypeKey(window, "ctrl+F1");
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && image.width > width; }, std::chrono::seconds(10)));
  // The prompt's line (the fourth of the text screen) is drawn once the program waits in
  // its key read: Ctrl+F2 then holds it after that call.
  auto prompt_shown = [&] {
    const int picture_w = image.width - PlanStudyPanel(image.height).width;
    for (int y = image.height * 3 / 25; y < image.height * 4 / 25; ++y)
      for (int x = 0; x < picture_w; ++x)
        if (!IsBlack(image.At(x, y))) return true;
    return false;
  };
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && prompt_shown(); }, std::chrono::seconds(20)))
      << "the prompt did not show";
  TypeKey(window, "ctrl+F2");
  ASSERT_TRUE(
      WaitUntil([&] { return WindowName(window).find("paused") != std::string::npos; }, std::chrono::seconds(10)));
  ASSERT_TRUE(Snapshot(window, image));
  std::string before = PanelPixels(image);
  TypeKey(window, "0");
  // Every step changes the panel (the next call, or a count); the picture is then the
  // replay's, the screenshot too.
  std::vector<std::string> panels(kLast + 1);
  int pictures = 0;
  for (uint64_t call = kFirst; call <= kLast; ++call) {
    SCOPED_TRACE(testing::Message() << "held before the call begun " << call << "th");
    ASSERT_TRUE(
        WaitUntil([&] { return Snapshot(window, image) && PanelPixels(image) != before; }, std::chrono::seconds(20)))
        << "the panel did not change";
    const Screen& screen = replay[call - 1];
    if (screen.mode != VideoMode::Text80x25) {
      std::string differ;
      ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, image) && (differ = PictureDiffers(image, screen)).empty(); },
                            std::chrono::seconds(10)))
          << "the window: " << differ;
      EXPECT_EQ(ScreenshotDiffers(Screenshot(window, shots.path()), screen), "") << "the screenshot";
      ++pictures;
    }
    // The panel once it is the same twice (the last of a frame's parts may come later).
    std::string panel = PanelPixels(image);
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::string last = panel;
          return Snapshot(window, image) && (panel = PanelPixels(image)) == last;
        },
        std::chrono::seconds(10)));
    before = panels[call] = panel;
    if (call < kLast) TypeKey(window, "ctrl+F3");
  }
  EXPECT_GT(pictures, 80);

  // Back a call, then to kBack: the picture of a fresh replay to there, the panel of then.
  for (uint64_t call = kLast; call-- > kBack;) {
    TypeKey(window, "shift+ctrl+F3");
    if (call != kLast - 1 && call != kBack) continue;
    SCOPED_TRACE(testing::Message() << "back to call " << call);
    std::string differ;
    EXPECT_TRUE(WaitUntil(
        [&] {
          return Snapshot(window, image) && PanelPixels(image) == panels[call] &&
                 (differ = PictureDiffers(image, replay[call - 1])).empty();
        },
        std::chrono::seconds(20)))
        << differ;
  }
  TypeKey(window, "ctrl+F2");
  EXPECT_TRUE(
      WaitUntil([&] { return WindowName(window).find("paused") == std::string::npos; }, std::chrono::seconds(10)));
  TypeKey(window, "Escape");
  EXPECT_EQ(demo->Wait(std::chrono::seconds(20)), 0) << ReadFile(dir_.File("out.txt"));
}

}  // namespace
}  // namespace qdv::test
