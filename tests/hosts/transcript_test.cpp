/*
 * Checks, through the text its callback collects, that a Transcript ends an unfinished line once
 * when the video mode changes or EndLine is called.
 */
#include "hosts/common/transcript.h"

#include <gtest/gtest.h>

#include "machine/machine.h"

namespace qdv {
namespace {

TEST(Transcript, AModeSetInsideALineStartsANewOne) {
  Machine machine;
  std::string out;
  Transcript t(machine.video(), [&](std::string_view b) { out.append(b); });
  t.Write("Select graphics mode: ");
  machine.video().SetMode(VideoMode::Graphics320x200);
  // Two mode changes in a row must still give one newline.
  machine.video().SetMode(VideoMode::Text80x25);
  t.Write("Now you are in text mode.\n");
  machine.video().SetMode(VideoMode::Graphics320x200);  // at a line start: nothing added
  t.Write("^C\n");
  EXPECT_EQ(out, "Select graphics mode: \nNow you are in text mode.\n^C\n");
  t.Write("open");
  t.EndLine();
  t.EndLine();
  // A second newline would make these five characters "pen\n\n".
  EXPECT_EQ(out.substr(out.size() - 5), "open\n");
}

}  // namespace
}  // namespace qdv
