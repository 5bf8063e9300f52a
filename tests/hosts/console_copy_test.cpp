// The console's copy is the same bytes on every host: the same keys on the stream (its
// standard output, the reference), the window (its standard output) and the terminal (what
// it prints once the terminal is restored) give the same transcript, and the hosts' own
// messages (a screenshot saved) stay out of it. The page's transcript is compared with the
// stream's in the page host's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/tmux_pane.h"
#include "hosts/window_fixture.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

// The stream's transcript for `keys`, with its exit code.
std::string StreamTranscript(const std::string& keys, int& code) {
  TempDir dir;
  {
    std::ofstream in(dir.File("in"), std::ios::binary);
    in << keys;
  }
  PipedChild child({std::string(QDV_BIN_DIR) + "/qdvdemo", "--host", "stream", "--data", "."}, QDV_BIN_DIR, {},
                   PipedChild::Files{.in = dir.File("in"), .out = dir.File("out"), .err = {}});
  PipedChild::End end;
  EXPECT_TRUE(child.Wait(std::chrono::seconds(60), end));
  code = end.exited ? end.code : -1;
  return ReadFile(dir.File("out"));
}

bool HasPng(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".png" && entry.file_size(ec) > 0) return true;
  return false;
}

using ConsoleCopy = WindowHost;

// Mode 0, a screenshot at the status report (not the stream's: it has no host keys), then
// Ctrl-Break: the break's "^C" on a new line after the mode change, exit code 255.
TEST_F(ConsoleCopy, IsTheSameBytesOnTheStreamTheWindowAndTheTerminal) {
  if (!HaveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  int stream_code = 0;
  const std::string reference = StreamTranscript("0\x03", stream_code);
  EXPECT_EQ(stream_code, 255);
  ASSERT_NE(reference.find("Select graphics mode: \n^C\n"), std::string::npos) << reference;

  // The window: its standard output alone, its messages on standard error.
  TempDir shots;
  err_file_ = dir_.File("err.txt");
  auto demo = StartDemo(QDV_BIN_DIR, {"--screenshots", shots.path()});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << "no window appeared";
  XwdImage image;
  ASSERT_TRUE(StartGraphics(window, image, [](const XwdImage& im) { return IsWhite(im.At(0, im.height / 2)); }));
  TypeKey(window, "ctrl+F5");
  EXPECT_TRUE(WaitUntil([&] { return HasPng(shots.path()); }, std::chrono::seconds(10)));
  TypeKey(window, "ctrl+c");
  EXPECT_EQ(demo->Wait(std::chrono::seconds(30)), 255);
  EXPECT_EQ(ReadFile(dir_.File("out.txt")), reference);
  EXPECT_NE(ReadFile(dir_.File("err.txt")).find("qdvdemo: screenshot saved as "), std::string::npos);

  // The terminal: the bytes it writes after leaving its full screen.
  TempDir term_shots;
  TmuxPane pane(QDV_BIN_DIR, 100, 30, "--screenshots " + term_shots.path());
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.Record(dir_.File("pane.txt")));
  ASSERT_TRUE(pane.ScreenShows("Select graphics mode:")) << pane.Screen();
  pane.Keys("0");
  ASSERT_TRUE(pane.ScreenShows("\xE2\x96")) << pane.Screen();  // graphics as blocks
  pane.Keys("C-F5");
  EXPECT_TRUE(WaitUntil([&] { return HasPng(term_shots.path()); }, std::chrono::seconds(10)));
  pane.Keys("C-c");
  EXPECT_EQ(pane.Code(), 255);
  const std::string leave = "\x1b[?1049l\x1b[23;0t";
  std::string after;
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::string bytes = ReadFile(dir_.File("pane.txt"));
        const size_t at = bytes.rfind(leave);
        if (at == std::string::npos) return false;
        after.clear();
        for (size_t i = at + leave.size(); i < bytes.size(); ++i)
          if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            after += bytes[i];  // the tty's CR LF
        return after.find("qdvdemo: screenshot saved as ") != std::string::npos;
      },
      std::chrono::seconds(10)))
      << after;
  // The copy, then the host's message on a line of its own.
  EXPECT_EQ(after.substr(0, reference.size()), reference);
  EXPECT_EQ(after.substr(reference.size()).rfind("qdvdemo: screenshot saved as ", 0), 0u) << after;
}

}  // namespace
}  // namespace qdv::test
