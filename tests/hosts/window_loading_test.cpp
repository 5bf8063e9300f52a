// SDL2 and Xlib are loaded only when a window is wanted: a run on the stream never maps
// them, even with a display at hand, and the loader says which library is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/sdl_library.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

TEST(WindowLibraries, AStreamRunMapsNeitherSdlNorXlib) {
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

}  // namespace
}  // namespace qdv::test
