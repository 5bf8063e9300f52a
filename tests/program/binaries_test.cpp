// The built programs as a user runs them: the demo on a pipe, and the gallery tool.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/paths.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

// The exit code starts at -1, a value no finished program can give, so a shell that could not be
// started is not taken for a success.
struct Result {
  int exit_code = -1;
  std::string out;
};

// Runs a shell command line; its standard output and exit code.
Result RunCommand(const std::string& command) {
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  // Reads to the end of the output before waiting: closing the pipe earlier could cut off a
  // program that is still writing and change its exit code.
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, so an exit with 255 must be unpacked to compare as 255. A shell
  // ended by a signal gives -1. For a pipeline the shell reports its last command, here the demo
  // and not printf.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Keeps spaces and other shell characters in a path literal. The text must hold no single quote
// itself, since that would end the quoting.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Clears what an earlier run left under the same name, so the directory starts empty. The process
// id keeps test processes running side by side apart; the caller removes the directory.
std::filesystem::path Scratch(const std::string& name) {
  const auto p = std::filesystem::temp_directory_path() / ("qdv-bin-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kFirst = "VGA QDV Demo Program\n\n(0=320x200/256,1=320x400/256,2=quit)\nSelect graphics mode: ";

TEST(Binaries, QuitOnAPipe) {
  const Result r = RunCommand("printf 2 | " + Quote(test::BinDir() + "/qdvdemo"));
  EXPECT_EQ(r.exit_code, 0);
  // The match is exact: the key 2 is not echoed and nothing follows the prompt.
  EXPECT_EQ(r.out, kFirst);
}

TEST(Binaries, EndOfInputActsAsCtrlBreak) {
  const Result r = RunCommand("printf 0 | " + Quote(test::BinDir() + "/qdvdemo"));
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.out.substr(0, kFirst.size()), kFirst);
  EXPECT_EQ(r.out.substr(r.out.size() - 3), "^C\n");
}

TEST(Binaries, MissingDriverAsksForThePath) {
  const auto dir = Scratch("nodriver");
  // The pipe binds tighter than &&, so the demo itself runs inside the empty directory and its
  // data path points there. The mode prompt uses up the 0, so the path prompt meets the end of the
  // input.
  const Result r =
      RunCommand("cd " + Quote(dir.string()) + " && printf 0 | " + Quote(test::BinDir() + "/qdvdemo") + " --data .");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.out, kFirst +
                       "Graphics error: Device driver file not found (PLANE256.QDV)\n"
                       "Enter full path to QDV driver or type <Ctrl-Break> to quit:\n^C\n");
  std::filesystem::remove_all(dir);
}

TEST(Binaries, GalleryIsRepeatableByteForByte) {
  for (int mode : {0, 1}) {
    const auto a = Scratch("gallery-a"), b = Scratch("gallery-b");
    const std::string gallery = Quote(test::BinDir() + "/qdvdemo-gallery") + " --mode " + std::to_string(mode);
    const Result ra = RunCommand(gallery + " --seed 7 --out " + Quote(a.string()));
    const Result rb = RunCommand(gallery + " --seed 7 --out " + Quote(b.string()));
    EXPECT_EQ(ra.exit_code, 0) << ra.out;
    EXPECT_EQ(rb.exit_code, 0);
    EXPECT_EQ(ra.out.substr(0, kFirst.size()), kFirst);
    EXPECT_TRUE(std::filesystem::exists(a / "01-text-vga-qdv-demo-program.png")) << ra.out;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(a)) {
      ++files;
      EXPECT_EQ(ReadAll(entry.path()), ReadAll(b / entry.path().filename())) << entry.path();
      EXPECT_NE(ra.out.find(entry.path().string()), std::string::npos);  // one line per file
    }
    // An empty directory would skip the loop above without comparing anything.
    EXPECT_GE(files, 1u);
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
  }
}

TEST(Binaries, GalleryRejectsBadOptions) {
  for (const char* args : {"--mode 2", "--polls 0", "--seed x", "--bogus", "--out"}) {
    const Result r = RunCommand(Quote(test::BinDir() + "/qdvdemo-gallery") + " " + args + " 2>/dev/null");
    EXPECT_EQ(r.exit_code, 2) << args;
  }
}

// The data tool refuses a bad source with its file and line, and no output file.
TEST(Binaries, DataToolNamesTheLineOfABadSource) {
  const std::filesystem::path tool = std::filesystem::path(test::BinDir()).parent_path() / "tools" / "qdv-mkdata";
  const std::filesystem::path dir = Scratch("mkdata");
  const std::string rom16 = Quote(std::string(QDV_SOURCE_DIR) + "/data/fonts/vga8x16.txt");
  struct Case {
    const char* kind;  // subcommand
    const char* source;
    const char* message;  // after "PATH"
  } cases[] = {
      {"driver", "driver X\nmode 1 320 200 256 5 6 \"a\"\n", ": line 2: modes must be numbered 0, 1, ... in order\n"},
      {"font", "name T\ncap 21\ndescent 7\nscale 4/5\nglyph 65 advance 10\n  0,0 11,0\n",
       ": line 6: glyph 65: a point lies left or right of the glyph\n"},
      {"rom", "# codes\nglyph 300\n", ":2: glyph code out of range\n"},
      {"rom", "glyph zz\n", ":1: bad glyph code\n"},
      {"rom", "glyph 0\n........\n", ":2: glyph has the wrong number of rows\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string source = (dir / "source").string(), out = (dir / "out").string();
    // The temporary stream closes at the end of this statement, so the tool finds the whole source
    // on disk.
    std::ofstream(source, std::ios::binary) << c.source;
    std::string command = Quote(tool.string()) + " " + c.kind + " " + Quote(source) + " ";
    if (std::string(c.kind) == "rom") command += rom16 + " ";
    // popen captures standard output only, so the error text is sent there too.
    const Result r = RunCommand(command + Quote(out) + " 2>&1");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, source + c.message);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qdv
