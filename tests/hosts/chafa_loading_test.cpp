// libchafa is loaded when the terminal first draws a picture in cells, not before; a
// libchafa that cannot be loaded leaves the pictures in half blocks of the host's own, and
// the host says why when it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "hosts/pty_demo.h"
#include "hosts/terminal/chafa_library.h"
#include "hosts/terminal/term_screen.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

TEST(ChafaLoading, LoadChafaBindsEveryFunction) {
  std::string error;
  ASSERT_TRUE(LoadChafa(&error)) << error;
#define QDV_CHAFA_BOUND(name) EXPECT_NE(chafa.name, nullptr) << #name;
  QDV_CHAFA_FUNCTIONS(QDV_CHAFA_BOUND)
#undef QDV_CHAFA_BOUND
  EXPECT_EQ(CellsWithoutChafa(), "");
}

// The symbols of the text after the last picture's start, as code points (U+2500-U+25FF
// and the legacy computing block U+1FB00-U+1FBFF).
std::set<char32_t> SymbolsIn(const std::string& out) {
  std::set<char32_t> found;
  for (size_t i = 0; i + 2 < out.size(); ++i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(out[i + k]); };
    if (b(0) == 0xE2 && (b(1) == 0x94 || b(1) == 0x95 || b(1) == 0x96 || b(1) == 0x97)) {
      found.insert(static_cast<char32_t>(0x2000 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F)));
    } else if (b(0) == 0xF0 && i + 3 < out.size() && b(1) == 0x9F && b(2) == 0xAC) {
      found.insert(static_cast<char32_t>(0x1FB00 | (b(3) & 0x3F)));
    }
  }
  return found;
}

bool Mapped(pid_t pid, const std::string& library) {
  return ReadFile("/proc/" + std::to_string(pid) + "/maps").find(library) != std::string::npos;
}

TEST(ChafaLoading, TheFirstPictureInCellsLoadsItOrIsDrawnInHalfBlocks) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    bool half_blocks_only;
    const char* at_end;  // the host's last message (nullptr: none about libchafa)
  };
  const std::string stub_folder = BinDir() + "/../tests/not-libchafa";
#define QDV_CHAFA_COUNT(name) +1
  const int functions = 0 QDV_CHAFA_FUNCTIONS(QDV_CHAFA_COUNT);
#undef QDV_CHAFA_COUNT
  const std::string lacking =
      "qdvdemo: pictures in half blocks, libchafa could not be loaded (libchafa.so.0 lacks "
      "chafa_canvas_config_new and " +
      std::to_string(functions - 1) + " more of its functions)\r\n";
  const Case cases[] = {
      {"libchafa", {}, false, nullptr},
      {"a libchafa.so.0 without its functions", {"LD_LIBRARY_PATH=" + stub_folder}, true, lacking.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyDemo demo(100, 30, "blocks", "xterm-256color", c.env);
    ASSERT_TRUE(demo.Started());
    ASSERT_TRUE(demo.ReadUntil("Select graphics mode:"));
    EXPECT_FALSE(Mapped(demo.pid(), "libchafa")) << "loaded before a picture";
    EXPECT_FALSE(Mapped(demo.pid(), "libglib")) << "loaded before a picture";
    demo.Forget();
    demo.Type("0");
    ASSERT_TRUE(demo.ReadUntil("\xE2\x96")) << "a picture in blocks";
    ASSERT_TRUE(demo.ReadUntilQuiet(std::chrono::milliseconds(300)));
    const std::set<char32_t> symbols = SymbolsIn(demo.Seen());
    if (c.half_blocks_only) {
      EXPECT_EQ(symbols, std::set<char32_t>{0x2580});
    } else {
      EXPECT_GT(symbols.size(), 1u) << "libchafa's choice of symbols";
      EXPECT_TRUE(Mapped(demo.pid(), "libchafa.so")) << "loaded for the picture";
    }
    // The picture's colours are the frame's, not one pair.
    std::set<std::string> colours;
    const std::string& out = demo.Seen();
    for (size_t at = out.find("\x1b[38;"); at != std::string::npos; at = out.find("\x1b[38;", at + 1))
      colours.insert(out.substr(at, out.find('m', at) - at));
    EXPECT_GT(colours.size(), 2u);
    demo.Forget();
    demo.Type("\x1b");
    EXPECT_EQ(demo.Wait(std::chrono::seconds(20)), 0);
    demo.ReadUntil("\x01never written", std::chrono::milliseconds(200));
    const bool said = demo.Seen().find("libchafa") != std::string::npos;
    if (c.at_end) {
      EXPECT_NE(demo.Seen().find(c.at_end), std::string::npos) << demo.Seen();
    } else {
      EXPECT_FALSE(said) << demo.Seen();
    }
    EXPECT_TRUE(demo.SettingsAsBefore());
  }
}

}  // namespace
}  // namespace qdv::test
