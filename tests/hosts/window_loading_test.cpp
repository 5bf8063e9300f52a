// SDL2 and Xlib are loaded only when a window is wanted: a run on the stream never maps
// them (nor libchafa, the terminal's), even with a display at hand, and the loader says which library is missing. A
// window on a virtual display (no direct rendering) draws in software without loading GL at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hosts/window/sdl_display.h"
#include "hosts/window/sdl_library.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

TEST(WindowLibraries, AStreamRunMapsNeitherSdlXlibNorLibchafa) {
  struct Case {
    const char* what;
    std::vector<std::string> args, env;
  };
  const Case cases[] = {
      {"no display, the host chosen", {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
      {"a display named, the stream asked for", {"--host", "stream"}, {"DISPLAY=:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> argv{std::string(QDV_BIN_DIR) + "/qdvdemo", "--data", "."};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    PipedChild child(argv, QDV_BIN_DIR, c.env, PipedChild::Files{});
    ASSERT_TRUE(child.Started());
    const std::string out = child.ReadUntil("Select graphics mode: ", std::chrono::seconds(30));
    ASSERT_NE(out.find("Select graphics mode: "), std::string::npos) << out;
    const std::string maps = ReadFile("/proc/" + std::to_string(child.pid()) + "/maps");
    ASSERT_NE(maps.find("libc.so"), std::string::npos) << "the program's maps were read";
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
    EXPECT_EQ(maps.find("libX11"), std::string::npos);
    EXPECT_EQ(maps.find("libchafa"), std::string::npos);
    EXPECT_EQ(maps.find("libglib"), std::string::npos);
    child.CloseInput();
    PipedChild::End end;
    EXPECT_TRUE(child.Wait(std::chrono::seconds(30), end));
  }
}

TEST(WindowLibraries, LoadSdlBindsEveryFunctionAndAMissingLibraryIsNamed) {
  std::string error;
  ASSERT_TRUE(LoadSdl(&error)) << error;
  EXPECT_NE(sdl.CreateWindow, nullptr);
  EXPECT_NE(sdl.GetWindowWMInfo, nullptr);
  EXPECT_EQ(OpenSharedLibrary("libqdv-absent.so.0", &error), nullptr);
  EXPECT_NE(error.find("libqdv-absent.so.0"), std::string::npos) << error;
}

TEST(WindowLibraries, AWindowOnAVirtualDisplayLoadsSdlButNoGl) {
  if (!HaveTool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_FALSE(display.display().empty()) << display.output();
  PipedChild child({std::string(QDV_BIN_DIR) + "/qdvdemo", "--host", "window", "--data", "."}, QDV_BIN_DIR,
                   {"DISPLAY=" + display.display(), "SDL_RENDER_DRIVER"}, PipedChild::Files{});
  ASSERT_TRUE(child.Started());
  const std::string out = child.ReadUntil("Select graphics mode: ", std::chrono::seconds(60));
  ASSERT_NE(out.find("Select graphics mode: "), std::string::npos) << out;
  const std::string maps = ReadFile("/proc/" + std::to_string(child.pid()) + "/maps");
  EXPECT_NE(maps.find("libSDL2"), std::string::npos);
  for (const char* gl : {"libGL", "libEGL", "libLLVM", "_dri.so", "libgallium"})
    EXPECT_EQ(maps.find(gl), std::string::npos) << gl;
}

// In a child process of its own: SDL's video stays out of the test's process (its D-Bus
// connection keeps memory to the end, which a leak check would report).
TEST(WindowLibraries, AVirtualDisplayRendersNothingDirectly) {
  if (!HaveTool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_FALSE(display.display().empty()) << display.output();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.display().c_str(), 1);
    if (!LoadSdl() || sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(2);
    SDL_Window* window = sdl.CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    if (!window) _exit(3);
    _exit(DisplayRendersDirectly(window) ? 1 : 0);
  }
  ASSERT_GT(pid, 0);
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: Xvfb said it renders directly; 2: no video; 3: no window";
}

}  // namespace
}  // namespace qdv::test
