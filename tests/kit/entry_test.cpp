// The kit's entry: the gallery's options on the command line, the help of a program of the
// kit, and end to end a program built on the entry (tests/kit/probe/kit_probe.cpp) that misuses
// the library, and qdvdemo's --gallery against qdvdemo-gallery.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/common/options.h"
#include "hosts/pty_demo.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

using namespace std::chrono_literals;

TEST(EntryOptions, GalleryOptionsParseAndGoTogether) {
  const CommandLine line = ParseCommandLine({"--gallery", "out", "--seed=4294967295", "--trace", "--animate"});
  ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
  EXPECT_EQ(line.gallery_directory, "out");
  EXPECT_EQ(line.seed, 4294967295u);
  EXPECT_TRUE(line.trace);
  EXPECT_TRUE(line.animate);
  EXPECT_EQ(ParseCommandLine({"--gallery=pages"}).seed, 1u);  // the gallery's default

  const struct {
    std::vector<std::string_view> args;
    const char* error_has;
  } faults[] = {
      {{"--seed", "7"}, "go with --gallery"},
      {{"--trace"}, "go with --gallery"},
      {{"--animate", "--host", "stream"}, "go with --gallery"},
      {{"--gallery", "g", "--seed", "-1"}, "bad seed '-1'"},
      {{"--gallery", "g", "--seed", "4294967296"}, "bad seed"},
      {{"--gallery", "g", "--seed", "7x"}, "bad seed"},
      {{"--gallery="}, "empty folder for --gallery"},
      {{"--gallery"}, "'--gallery' needs a value"},
  };
  for (const auto& f : faults) {
    const CommandLine bad = ParseCommandLine(f.args);
    EXPECT_EQ(bad.action, CommandLine::Action::Error) << f.args[0];
    EXPECT_NE(bad.error.find(f.error_has), std::string::npos) << bad.error;
  }
}

TEST(EntryOptions, AKitProgramsHelpIsItsOwn) {
  ProgramText kit;
  kit.name = "sketch";
  kit.demo = false;
  const std::string help = HelpText(kit);
  EXPECT_EQ(help.rfind("Usage: sketch [OPTION]...\n", 0), 0u) << help;
  for (const char* has : {"--gallery DIR", "--seed N", "--trace", "--animate", "--host HOST", "Exit status:"})
    EXPECT_NE(help.find(has), std::string::npos) << has;
  for (const char* not_has : {"its screens show", "mode prompt", "qdvdemo"})
    EXPECT_EQ(help.find(not_has), std::string::npos) << not_has;
  EXPECT_EQ(VersionText(kit).rfind("sketch (qdv kit) ", 0), 0u);
  EXPECT_NE(HelpText().find("its screens show"), std::string::npos);  // qdvdemo's own is unchanged
}

// Runs a built program with `input` on its standard input (then its end); the exit code.
int RunWithInput(const std::vector<std::string>& argv, const std::string& input, std::string& out, std::string& err) {
  TempDir dir;
  PipedChild child(argv, {}, {}, {.in = {}, .out = {}, .err = dir.File("err")});
  if (!child.Started()) return -1;
  child.Type(input);
  child.CloseInput();
  out = child.ReadUntil("\x01never", 60s);
  PipedChild::End end;
  if (!child.Wait(20s, end)) return -1;
  err = ReadFile(dir.File("err"));
  return end.exited ? end.code : 128 + end.signal;
}

TEST(EntryProgram, MisuseGetsTheLibrarysResultsOnTheStream) {
  std::string out, err;
  const int code = RunWithInput({BinDir() + "/kit_probe", "--host", "stream"}, "x", out, err);
  EXPECT_EQ(code, 204) << out << err;
  // clang-format off
  const std::vector<std::string> lines = {
      "line before graphics: -1",        "missing driver: -3 ",    "mode 7: -10", "mode 1: 0", "max y: 399",
      "line style 99: -11",              "no points: -11",         "huge figures: ",
      "exit handler ran",                "Runtime error 204 at "};
  // clang-format on
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "'" << line << "' after " << at << " in:\n" << out;
    at = found + line.size();
  }
  EXPECT_EQ(out.find("not reached"), std::string::npos);
  EXPECT_NE(out.find("kit_probe.cpp:"), std::string::npos) << out;  // the runtime error names the line
}

TEST(EntryProgram, HelpAndABadCommandLineNameTheProgram) {
  std::string out, err;
  EXPECT_EQ(RunWithInput({BinDir() + "/kit_probe", "--help"}, "", out, err), 0);
  EXPECT_EQ(out.rfind("Usage: kit_probe [OPTION]...", 0), 0u) << out;
  EXPECT_EQ(RunWithInput({BinDir() + "/kit_probe", "--seed", "3"}, "", out, err), 2);
  EXPECT_NE(err.find("kit_probe: --seed, --trace and --animate go with --gallery DIR"), std::string::npos) << err;
  EXPECT_NE(err.find("Try 'kit_probe --help'"), std::string::npos) << err;
}

// Whether the process has a handler of its own for SIGTERM (its host has started).
bool HandlesSigterm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

// A program that never reads a key nor writes never sees the Ctrl-Break of a stop from
// outside; on the virtual clock too a SIGTERM ends it: on the stream with 255 two seconds
// later, in the gallery by the signal itself (its unfinished page removed).
TEST(EntryProgram, AProgramThatReadsNoKeyStillEndsAtSigterm) {
  TempDir dir;
  const struct {
    std::vector<std::string> options;
    bool exited;
    int code_or_signal;
  } cases[] = {
      {{"--host", "stream"}, true, 255},
      {{"--gallery", dir.File("pages")}, false, SIGTERM},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {BinDir() + "/spin_probe"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    PipedChild child(argv, {}, {}, {});
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(WaitUntil([&] { return HandlesSigterm(child.pid()); }, 60s)) << c.options[0] << " took no SIGTERM";
    kill(child.pid(), SIGTERM);
    PipedChild::End end;
    ASSERT_TRUE(child.Wait(20s, end)) << c.options[0] << " still runs 20 s after SIGTERM";
    EXPECT_EQ(end.exited, c.exited) << c.options[0];
    EXPECT_EQ(end.exited ? end.code : end.signal, c.code_or_signal) << c.options[0];
  }
  EXPECT_TRUE(!std::filesystem::exists(dir.File("pages")) || std::filesystem::is_empty(dir.File("pages")));
}

// A program that no key the gallery presses ends: a thousand pages, then it is stopped as by
// Ctrl-Break with a line that says why, not a page for every key read for ever.
TEST(EntryProgram, AGalleryOfAProgramThatNeverEndsStopsAtAThousandPages) {
  TempDir dir;
  std::string out, err;
  EXPECT_EQ(RunWithInput({BinDir() + "/reader_probe", "--gallery", dir.File("pages")}, "", out, err), 255);
  EXPECT_NE(err.find("1000 pages and the program has not ended"), std::string::npos) << err;
  size_t pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("pages"))) {
    pages += entry.path().extension() == ".png";
  }
  EXPECT_EQ(pages, 1000u);
}

// qdvdemo --gallery writes what qdvdemo-gallery writes, file for file and byte for byte.
TEST(EntryProgram, QdvdemosGalleryIsTheGallerysFiles) {
  TempDir dir;
  std::string out, err;
  ASSERT_EQ(
      RunWithInput({BinDir() + "/qdvdemo", "--gallery", dir.File("entry"), "--seed", "7", "--mode", "1"}, "", out, err),
      0)
      << err;
  ASSERT_EQ(RunWithInput({BinDir() + "/qdvdemo-gallery", "--out", dir.File("tool"), "--seed", "7", "--mode", "1"}, "",
                         out, err),
            0)
      << err;
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("tool"))) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(ReadFile(dir.File("entry/" + name)), ReadFile(entry.path().string())) << name;
    ++files;
  }
  EXPECT_GT(files, 30u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("entry")), {}), static_cast<long>(files));
}

// The same program in a window: its title names it, its console output is echoed, and a
// stop from outside (SIGTERM) ends it through its exit handler with 255.
TEST(EntryProgram, RunsInAWindowNamedForItAndStopsThroughItsHandler) {
#ifndef QDV_HAVE_SDL2
  GTEST_SKIP() << "built without SDL2";
#endif
  for (const char* tool : {"Xvfb", "xdotool"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << x.output();
  const std::string display = "DISPLAY=" + x.display();
  TempDir dir;
  const char* asan = std::getenv("ASAN_OPTIONS");
  Child probe({BinDir() + "/kit_probe", "--host", "window"}, {},
              {display, "SDL_RENDER_DRIVER=software",
               std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0"},
              dir.File("out"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::string ids;
        return RunCommand({"xdotool", "search", "--name", "^kit_probe - speed"}, &ids, 5s, {display}) == 0 &&
               !ids.empty();
      },
      60s))  // SDL's first start under Xvfb on a busy machine can be slow
      << "no window titled for the program; it " << (probe.Running() ? "still runs" : "ended") << " and printed:\n"
      << ReadFile(dir.File("out"));
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(dir.File("out")).find("huge figures") != std::string::npos; }, 60s))
      << ReadFile(dir.File("out"));
  kill(probe.pid(), SIGTERM);
  EXPECT_EQ(probe.Wait(20s), 255);
  EXPECT_NE(ReadFile(dir.File("out")).find("exit handler ran"), std::string::npos) << ReadFile(dir.File("out"));
}

// The same program on the terminal host in a pseudo-terminal: the terminal's title names it,
// a key reaches it, its runtime error ends it with 204, and the terminal is as it was.
TEST(EntryProgram, RunsInATerminalAndLeavesItAsItWas) {
  PtyDemo probe(100, 30, nullptr, "xterm-256color", {}, "kit_probe");
  ASSERT_TRUE(probe.Started());
  // The title once graphics runs: the program is at its key wait or on its way there.
  EXPECT_TRUE(probe.ReadUntil("\x1b]0;kit_probe - speed", 30s)) << "no title naming the program";
  probe.Type("x");
  EXPECT_EQ(probe.Wait(30s), 204);
  EXPECT_TRUE(probe.SettingsAsBefore());
}

}  // namespace
}  // namespace qdv::test
