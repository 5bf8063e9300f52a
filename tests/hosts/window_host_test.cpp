// The window host end to end on a virtual X display (Xvfb): the window appears, a mode key
// starts graphics, the window shows the frame's white border where it belongs, Esc ends
// with exit code 0, and closing the window ends the program as Ctrl-Break does.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/paths.h"
#include "support/process_util.h"
#include "window_fixture.h"

namespace qdv::test {
namespace {

// Asks a window to close as a window manager does (WM_DELETE_WINDOW), through libX11.
bool CloseWindowPolitely(const std::string& display, unsigned long window) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return false;
  using OpenDisplay = void* (*)(const char*);
  using InternAtom = unsigned long (*)(void*, const char*, int);
  using SendEvent = int (*)(void*, unsigned long, int, long, void*);
  using Flush = int (*)(void*);
  using CloseDisplay = int (*)(void*);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  auto send = reinterpret_cast<SendEvent>(dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  auto close_display = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  if (!open || !intern || !send || !flush || !close_display) return false;
  void* dpy = open(display.c_str());
  if (!dpy) return false;
  // XClientMessageEvent, laid out as Xlib defines it.
  struct {
    int type;
    unsigned long serial;
    int send_event;
    void* display;
    unsigned long window;
    unsigned long message_type;
    int format;
    long l[5];
  } ev{};
  ev.type = 33;  // ClientMessage
  ev.display = dpy;
  ev.window = window;
  ev.message_type = intern(dpy, "WM_PROTOCOLS", 0);
  ev.format = 32;
  ev.l[0] = static_cast<long>(intern(dpy, "WM_DELETE_WINDOW", 0));
  ev.l[1] = 0;           // CurrentTime
  char event[192] = {};  // XEvent is a union of 24 longs
  std::memcpy(event, &ev, sizeof ev);
  send(dpy, window, 0, 0, event);
  flush(dpy);
  close_display(dpy);
  return true;
}

TEST_F(WindowHost, ShowsGraphicsWithItsBorderAndEndsWithEsc) {
  auto demo = StartDemo();
  ASSERT_TRUE(demo->Started());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared; the demo ended with " << demo->Wait(std::chrono::seconds(0))
                               << ", its output:\n"
                               << ReadFile(dir_.File("out.txt"));
  // The first screen in mode 0: the work-area border, colour 15, runs down the left edge
  // (x = 0) from row 12 to row 187 of 200; the title row's left end is black.
  XwdImage image;
  const bool framed = StartGraphics(window, image, [](const XwdImage& im) {
    const int h = im.height;
    return IsWhite(im.At(0, h / 2)) && IsWhite(im.At(0, h * 150 / 200)) && IsBlack(im.At(2, h * 4 / 200));
  });
  ASSERT_TRUE(framed) << "window " << image.width << "x" << image.height << "; the demo ended with "
                      << demo->Wait(std::chrono::seconds(0)) << ", its output:\n"
                      << ReadFile(dir_.File("out.txt"));
  // 4:3 to the pixel, the height a multiple of 400: each emulated row whole window rows.
  EXPECT_NEAR(image.width * 3, image.height * 4, 3) << "a 4:3 window";
  EXPECT_EQ(image.height % 400, 0) << image.height;
  // Above the border (row 6 of 200) the left edge is black: the border starts lower.
  EXPECT_TRUE(IsBlack(image.At(0, image.height * 6 / 200)));
  TypeKey(window, "Escape");
  EXPECT_EQ(demo->Wait(std::chrono::seconds(10)), 0) << "its output:\n" << ReadFile(dir_.File("out.txt"));
  EXPECT_FALSE(demo->Running());
}

// PNG width and height (the IHDR chunk follows the 8-byte signature).
bool PngSize(const std::string& file, int& w, int& h) {
  if (file.size() < 24 || file.compare(1, 3, "PNG") != 0) return false;
  auto be = [&file](size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.data()) + at;
    return static_cast<int>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
  };
  w = be(16);
  h = be(20);
  return true;
}

TEST_F(WindowHost, HostKeysTakeScreenshotsAndSetTheSpeed) {
  // The demo runs in a directory of its own (with the driver file), where screenshots land.
  TempDir run;
  ASSERT_EQ(RunCommand({"cp", std::string(QDV_BIN_DIR) + "/PLANE256.QDV", run.path()}), 0);
  const char* asan = std::getenv("ASAN_OPTIONS");
  Child demo({std::string(QDV_BIN_DIR) + "/qdvdemo"}, run.path(),
             {"DISPLAY=" + display_, "SDL_RENDER_DRIVER=software",
              std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0"},
             dir_.File("out.txt"));
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  XwdImage image;
  ASSERT_TRUE(StartGraphics(window, image, [](const XwdImage& im) { return IsWhite(im.At(0, im.height / 2)); }));
  // The first screen once it has been drawn: two snapshots in a row the same.
  auto settled = [&](std::string& pixels) {
    return WaitUntilSteady(
        [&] {
          XwdImage im;
          return Snapshot(window, im) ? im.Pixels() : std::string();
        },
        std::chrono::milliseconds(300), std::chrono::seconds(10), &pixels);
  };
  std::string first_screen;
  ASSERT_TRUE(settled(first_screen));
  auto title = [&] { return WindowName(window); };
  EXPECT_NE(title().find("speed 100 %"), std::string::npos) << title();
  TypeKey(window, "ctrl+F11");
  EXPECT_TRUE(WaitUntil([&] { return title().find("speed 70 %") != std::string::npos; }, std::chrono::seconds(5)))
      << title();
  TypeKey(window, "ctrl+F12");
  TypeKey(window, "ctrl+F12");  // faster than the default
  EXPECT_TRUE(WaitUntil([&] { return title().find("speed 140 %") != std::string::npos; }, std::chrono::seconds(5)))
      << title();
  TypeKey(window, "ctrl+F5");
  std::string shot;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator(run.path()))
          if (entry.path().filename().string().starts_with("qdvdemo-")) shot = entry.path().string();
        return !shot.empty();
      },
      std::chrono::seconds(5)));
  int w = 0, h = 0;
  ASSERT_TRUE(WaitUntil([&] { return PngSize(ReadFile(shot), w, h); }, std::chrono::seconds(5)));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  // None of those keys reached the program: its first screen still waits, unchanged.
  std::string still;
  ASSERT_TRUE(settled(still));
  EXPECT_TRUE(still == first_screen) << "the program moved on";
  TypeKey(window, "Escape");
  EXPECT_EQ(demo.Wait(std::chrono::seconds(10)), 0);
  EXPECT_EQ(ReadFile(dir_.File("out.txt")).find("^C"), std::string::npos);
}

TEST_F(WindowHost, ClosingTheWindowEndsTheProgramAsCtrlBreak) {
  auto demo = StartDemo();
  ASSERT_TRUE(demo->Started());
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared; the demo ended with " << demo->Wait(std::chrono::seconds(0))
                               << ", its output:\n"
                               << ReadFile(dir_.File("out.txt"));
  XwdImage image;
  ASSERT_TRUE(StartGraphics(window, image, [](const XwdImage& im) { return IsWhite(im.At(0, im.height / 2)); }))
      << "window " << image.width << "x" << image.height << "; the demo ended with "
      << demo->Wait(std::chrono::seconds(0)) << ", its output:\n"
      << ReadFile(dir_.File("out.txt"));
  ASSERT_TRUE(CloseWindowPolitely(display_, std::stoul(window)));
  EXPECT_EQ(demo->Wait(std::chrono::seconds(30)), 255);
  // The console's transcript (echoed to standard output) ends with the break's "^C".
  const std::string out = ReadFile(dir_.File("out.txt"));
  EXPECT_NE(out.find("Select graphics mode: "), std::string::npos) << out;
  EXPECT_NE(out.find("^C"), std::string::npos) << out;
}

// Every way out of a window: the exit code, and the process gone.
TEST_F(WindowHost, EndsOnEveryWayOut) {
  struct Case {
    const char* what;
    bool in_graphics;  // start graphics first
    const char* key;   // typed into the window (nullptr: a signal)
    int signal;
    bool corrupt_driver;  // run where a corrupt driver file is
    int code;
  };
  // clang-format off
  const Case cases[] = {
      {"2 at the prompt", false, "2", 0, false, 0},
      {"failed start-up", false, "0", 0, true, 1},
      {"Ctrl+C in a screen", true, "ctrl+c", 0, false, 255},
      {"SIGTERM", true, nullptr, SIGTERM, false, 255},
      {"SIGINT", true, nullptr, SIGINT, false, 255},
      {"SIGHUP", true, nullptr, SIGHUP, false, 255},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir run;
    if (c.corrupt_driver) {
      std::ofstream(run.File("PLANE256.QDV")) << "not a driver";
    } else {
      ASSERT_EQ(RunCommand({"cp", std::string(QDV_BIN_DIR) + "/PLANE256.QDV", run.path()}), 0);
    }
    auto demo = StartDemo(run.path());
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no window appeared; the demo "
                                 << (demo->Running()
                                         ? std::string("still runs")
                                         : "ended with " + std::to_string(demo->Wait(std::chrono::seconds(0))))
                                 << ", its output:\n"
                                 << ReadFile(dir_.File("out.txt"));
    if (c.in_graphics) {
      XwdImage image;
      ASSERT_TRUE(StartGraphics(window, image, [](const XwdImage& im) { return IsWhite(im.At(0, im.height / 2)); }));
    }
    if (c.key) TypeKey(window, c.key);
    else kill(demo->pid(), c.signal);
    EXPECT_EQ(demo->Wait(std::chrono::seconds(30)), c.code);
    EXPECT_FALSE(demo->Running());
  }
}

}  // namespace
}  // namespace qdv::test
