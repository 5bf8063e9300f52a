// The screens of a replay, for the web page's test: `replay_screens MODE CALLS DIR` writes
// DIR/NNNN.png, the screen before call NNNN begins (graphics screens only, indexed at 1:1
// with the palette of the moment), for the first CALLS calls of the program given the mode
// key MODE at its prompt, on virtual time.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/common/png_writer.h"
#include "hosts/common/render.h"
#include "support/paths.h"
#include "support/screen_replay.h"

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  const long calls = argc == 4 ? std::atol(argv[2]) : 0;
  if ((mode != "0" && mode != "1") || calls <= 0) {
    std::fputs("usage: replay_screens 0|1 CALLS DIR\n", stderr);
    return 2;
  }
  qdv::SessionConfig config;
  config.data_directory = qdv::test::BinDir();
  config.typed_keys = {static_cast<uint16_t>(mode[0])};
  const std::vector<qdv::test::Screen> screens =
      qdv::test::ScreensBeforeEachCall(config, 1, static_cast<uint64_t>(calls));
  for (size_t i = 0; i < screens.size(); ++i) {
    const qdv::test::Screen& screen = screens[i];
    if (screen.mode == qdv::VideoMode::Text80x25) continue;
    uint8_t rgb[768];
    qdv::DacToRgb(screen.dac, rgb);
    char name[32];
    std::snprintf(name, sizeof name, "/%04zu.png", i + 1);
    if (!qdv::WriteIndexedPng(argv[3] + std::string(name), screen.width, screen.height, screen.pixels, rgb)) {
      std::fprintf(stderr, "replay_screens: cannot write %s%s\n", argv[3], name);
      return 2;
    }
  }
  return 0;
}
