// qdvdemo's command line end to end: a table of command lines run from another directory
// (exit code, first line of output, the host that ran), the data folder found beside the
// program, the driver dialogue at an empty --data folder, and an installed tree that still
// runs after it is moved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/process_util.h"

namespace qdv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBanner = "VGA QDV Demo Program";
constexpr const char* kPathPrompt = "Enter full path to QDV driver";

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

struct Outcome {
  int code = -1;
  std::string out, err;
};

// `program args` in `dir` with `input` on standard input, no display reachable.
Outcome RunIn(const std::string& dir, const std::string& program, const std::string& args, const std::string& input) {
  const std::string err_file = dir + "/stderr.txt";
  const std::string script = "cd " + Quoted(dir) + " && printf '%s' " + Quoted(input) +
                             " | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Quoted(program) + " " + args +
                             " 2>" + Quoted(err_file);
  Outcome run;
  run.code = test::RunCommand({"sh", "-c", script}, &run.out, std::chrono::seconds(60));
  run.err = test::ReadFile(err_file);
  return run;
}

struct LineCase {
  const char* name;
  const char* args;
  const char* input;
  int code;
  const char* out_first;  // first line of standard output ("" for none)
  const char* err_first;  // first line of standard error ("" for none)
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.args; }

class CommandLines : public testing::TestWithParam<LineCase> {};

const std::string kSpaces(60, ' ');

TEST_P(CommandLines, ExitCodeFirstLineAndHost) {
  const LineCase& c = GetParam();
  test::TempDir dir;
  const std::string input = std::string(c.input) == "spaces" ? kSpaces : c.input;
  const Outcome run = RunIn(dir.path(), test::BinDir() + "/qdvdemo", c.args, input);
  EXPECT_EQ(run.code, c.code) << run.out << run.err;
  EXPECT_EQ(FirstLine(run.out), c.out_first) << run.out;
  EXPECT_EQ(FirstLine(run.err), c.err_first) << run.err;
  // The data folder beside the program is found wherever it is started from.
  EXPECT_EQ(run.out.find(kPathPrompt), std::string::npos) << run.out;
  if (c.code == 2) {
    EXPECT_NE(run.err.find("Usage: qdvdemo"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLines,
    // clang-format off
    testing::Values(
        LineCase{"Help", "--help", "", 0, "Usage: qdvdemo [OPTION]...", ""},
        LineCase{"ShortHelp", "-h", "", 0, "Usage: qdvdemo [OPTION]...", ""},
        LineCase{"Version", "--version", "", 0, "qdvdemo 1.0.0", ""},
        LineCase{"UnknownWord", "--bogus", "2", 2, "", "qdvdemo: unknown option '--bogus'"},
        LineCase{"Positional", "stream", "2", 2, "", "qdvdemo: unknown option 'stream'"},
        LineCase{"BadMode", "--mode 3", "2", 2, "", "qdvdemo: bad mode '3' for --mode (0 or 1)"},
        LineCase{"MissingValue", "--speed", "2", 2, "", "qdvdemo: option '--speed' needs a value"},
        LineCase{"NoSuchDataFolder", "--data 'no such folder'", "2", 2, "",
                 "qdvdemo: no folder 'no such folder' for --data"},
        // Without a display or terminals the stream runs: the banner comes first.
        LineCase{"AutoOnAPipe", "", "2", 0, kBanner, ""},
        LineCase{"StreamWholeSequence", "--host stream --mode 0", "spaces", 0, kBanner, ""},
        LineCase{"StreamMode1", "--host=stream --mode=1 --speed max", "spaces", 0, kBanner, ""},
        LineCase{"StreamEndOfInput", "--host stream --mode 0", "", 255, kBanner, ""},
        LineCase{"WindowWithoutDisplay", "--host window", "2", 1, "", "qdvdemo: no display to open a window on (--host window)"},
        LineCase{"TerminalOnAPipe", "--host terminal", "2", 1, "",
                 "qdvdemo: standard input and output are not a terminal (--host terminal)"}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, AnEmptyDataFolderBringsTheDriverDialogue) {
  test::TempDir dir;
  fs::create_directories(dir.File("empty"));
  // The path prompt, then the build's data folder typed at it: the sequence runs.
  const std::string answer = test::BinDir() + "\r" + kSpaces;
  const Outcome run = RunIn(dir.path(), test::BinDir() + "/qdvdemo", "--host stream --mode 0 --data empty", answer);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("Graphics error: Device driver file not found (PLANE256.QDV)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(kPathPrompt), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Now you are in text mode."), std::string::npos) << run.out;
}

// `make install` is CMake's install of this build; DESTDIR puts it under a folder, which is
// then moved: the programs find their data relative to themselves.
TEST(Install, TheInstalledTreeRunsTheSequenceAfterItIsMoved) {
  test::TempDir dir;
  const std::string build_dir = fs::path(test::BinDir()).parent_path().string();
  std::string log;
  ASSERT_EQ(test::RunCommand({"cmake", "--install", build_dir, "--prefix", "/usr/local"}, &log,
                             std::chrono::seconds(60), {"DESTDIR=" + dir.File("stage")}),
            0)
      << log;
  const fs::path moved = dir.File("moved tree");
  fs::rename(dir.File("stage") + "/usr/local", moved);
  for (const char* file :
       {"bin/qdvdemo", "bin/qdvdemo-gallery", "share/qdvdemo/PLANE256.QDV", "share/qdvdemo/TRIPLEX.QFN",
        "share/applications/qdvdemo.desktop", "share/icons/hicolor/16x16/apps/qdvdemo.png",
        "share/icons/hicolor/256x256/apps/qdvdemo.png", "share/man/man1/qdvdemo.1", "share/man/man1/qdvdemo-gallery.1"})
    EXPECT_TRUE(fs::is_regular_file(moved / file)) << file;
  // The manual page is made from --help: it has the options, the host keys and the exit codes.
  const std::string page = test::ReadFile((moved / "share/man/man1/qdvdemo.1").string());
  for (const char* piece : {"\\-\\-screenshots", "Ctrl+F12", "Exit status", "255"})
    EXPECT_NE(page.find(piece), std::string::npos) << piece;

  const Outcome run = RunIn(dir.path(), (moved / "bin/qdvdemo").string(), "--host stream --mode 1", kSpaces);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(FirstLine(run.out), kBanner);
  EXPECT_EQ(run.out.find(kPathPrompt), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Now you are in text mode."), std::string::npos) << run.out;

  const Outcome gallery = RunIn(dir.path(), (moved / "bin/qdvdemo-gallery").string(), "--out pages", "");
  EXPECT_EQ(gallery.code, 0) << gallery.out;
  EXPECT_TRUE(fs::is_regular_file(dir.File("pages/34-thats-all-folks.png"))) << gallery.out;
}

}  // namespace
}  // namespace qdv
