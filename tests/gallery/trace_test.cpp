// The gallery's --trace end to end: beside every page a text file of the calls made for
// it; the same seed gives the same files; the pictures are those of a run without it; the
// status report's file lists its eighteen report lines in order.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/run_program.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv {
namespace {

namespace fs = std::filesystem;

// A fixture that gives the test process its own folder under the system's temporary directory,
// named by process id. SetUp only clears that path, so the gallery has to create the folders it
// writes to. Run fills one subfolder per call and Files lists it afterwards; in the other order
// directory_iterator would throw on the absent folder.
class GalleryTrace : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qdv-trace-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The seed is fixed here, so two runs can differ only by `options` and their subfolder.
  int Run(const std::string& sub, const std::string& options) {
    const std::string command = test::BinDir() + "/qdvdemo-gallery --seed 7 --out " + (dir_ / sub).string() + " " +
                                options + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code: an exit with 2 arrives as 0x200 and is
    // unpacked to 2. An end by signal becomes -1, which cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<fs::path> Files(const std::string& sub, const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_ / sub))
      if (e.path().extension() == extension) out.push_back(e.path());
    // Directory order is unspecified; sorting lets the test pair pictures and traces by index.
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir_;
};

TEST_F(GalleryTrace, WritesTheSameCallsBesideEveryPageAndTheSamePictures) {
  ASSERT_EQ(Run("a", "--trace"), 0);
  ASSERT_EQ(Run("b", "--trace"), 0);
  ASSERT_EQ(Run("plain", ""), 0);
  const std::vector<fs::path> pictures = Files("a", ".png"), traces = Files("a", ".txt");
  ASSERT_EQ(pictures.size(), static_cast<size_t>(ProgramPageCount()));  // every page
  // Must hold before the loop, which indexes `traces` by the position in `pictures`.
  ASSERT_EQ(traces.size(), pictures.size());
  EXPECT_TRUE(Files("plain", ".txt").empty());
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(pictures[i].filename().string());
    EXPECT_EQ(fs::path(pictures[i]).replace_extension(".txt"), traces[i]);
    EXPECT_FALSE(test::ReadFile(traces[i]).empty());
    // Compared inside EXPECT_TRUE, so a mismatch does not print both files in full.
    EXPECT_TRUE(test::ReadFile(traces[i]) == test::ReadFile(dir_ / "b" / traces[i].filename()));
    EXPECT_TRUE(test::ReadFile(pictures[i]) == test::ReadFile(dir_ / "plain" / pictures[i].filename()));
  }

  // The status report: its eighteen lines, one under the other, in the order it writes them.
  std::ifstream report(dir_ / "a" / "02-status-report-after-initgraph.txt");
  std::vector<std::string> text_calls;
  // If the file cannot be opened the loop ends at once, and the empty list fails the comparison
  // below.
  for (std::string line; std::getline(report, line);)
    if (line.starts_with("DrawTextAt(10, ")) text_calls.push_back(line);
  // Line i, from 0, stands at y = 4 + 10 * i, so the last is at 4 + 170 = 174.
  const std::vector<std::string> expected = {
      "DrawTextAt(10, 4, \"Graphics device    : PLANE256\")",
      "DrawTextAt(10, 14, \"Graphics mode      : 320 x 200 x 256\")",
      "DrawTextAt(10, 24, \"Screen resolution  : (0, 0, 319, 199)\")",
      "DrawTextAt(10, 34, \"Current view port  : (0, 0, 319, 199)\")",
      "DrawTextAt(10, 44, \"Clipping           : ON\")",
      "DrawTextAt(10, 54, \"Current position   : (0, 0)\")",
      "DrawTextAt(10, 64, \"Palette entries    : 16\")",
      "DrawTextAt(10, 74, \"GetMaxColor        : 255\")",
      "DrawTextAt(10, 84, \"Current color      : 15\")",
      "DrawTextAt(10, 94, \"Line style         : SolidLn\")",
      "DrawTextAt(10, 104, \"Line thickness     : 1\")",
      "DrawTextAt(10, 114, \"Current fill style : SolidFill\")",
      "DrawTextAt(10, 124, \"Current fill color : 255\")",
      "DrawTextAt(10, 134, \"Current font       : DefaultFont\")",
      "DrawTextAt(10, 144, \"Text direction     : HorizDir\")",
      "DrawTextAt(10, 154, \"Character size     : 1\")",
      "DrawTextAt(10, 164, \"Horizontal justify : LeftText\")",
      "DrawTextAt(10, 174, \"Vertical justify   : TopText\")",
  };
  // Vector equality also catches a missing, extra or reordered line at x = 10.
  EXPECT_EQ(text_calls, expected);
}

}  // namespace
}  // namespace qdv
