// Console output on standard output that fails: the program ends through its exit handler
// (graphics closed, text mode) with the documented code; a full disk says so once on
// standard error, a reader gone away says nothing. And files written whole or not at all.
#include "hosts/common/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "hosts/common/atomic_file.h"
#include "hosts/common/exit_codes.h"
#include "support/process_util.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

struct FailCase {
  const char* name;
  bool reader_gone;  // a pipe without a reader, else a full disk (/dev/full)
  int code;
  const char* message;  // on standard error
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailingOutput : public testing::TestWithParam<FailCase> {};

// The output starts to fail once graphics runs: the next console line (the text page of
// the mode-switch screen) ends the program, and the exit handler returns to text mode.
TEST_P(FailingOutput, EndsTheProgramThroughItsExitHandler) {
  const FailCase& c = GetParam();
  int fds[2] = {-1, -1};
  int fd = -1;
  if (c.reader_gone) {
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    fd = fds[1];
  } else {
    fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
  }
  test::TestMachine tm;
  StandardOutput out(tm.machine.runtime(), fd);
  const uint32_t text_mode_sets = tm.machine.video().ModeSets();
  std::string written;
  tm.machine.console().SetSink([&](std::string_view bytes) {
    tm.console.append(bytes);
    if (tm.machine.video().ModeSets() == text_mode_sets) written.append(bytes);  // before graphics: kept
    else out.Write(bytes);
  });
  tm.Type("0");
  tm.Autopilot(3);
  EXPECT_EQ(tm.RunProgram(), c.code);
  EXPECT_EQ(tm.calls.Count("CloseGraph"), 1u);  // the handler's
  EXPECT_FALSE(tm.machine.video().IsGraphics());
  EXPECT_EQ(tm.machine.runtime().exit_handler, nullptr);
  EXPECT_NE(tm.console.find("Now you are in text mode."), std::string::npos);  // the failed line
  EXPECT_EQ(tm.console.find("Press any key to go back"), std::string::npos);   // nothing after it
  testing::internal::CaptureStderr();
  EXPECT_EQ(out.ExitCode(c.code, "qdvdemo"), c.code);
  EXPECT_EQ(out.ExitCode(c.code, "qdvdemo"), c.code);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FailingOutput,
    testing::Values(FailCase{"FullDisk", false, kExitOutputFailed,
                             "qdvdemo: cannot write to standard output: No space left on device\n"},
                    FailCase{"ReaderGone", true, kExitReaderGone, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardOutput, WritesEveryByteAndKeepsTheProgramsCode) {
  test::TempDir dir;
  const int fd = open(dir.File("out").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  Machine machine;
  StandardOutput out(machine.runtime(), fd);
  out.Write("VGA QDV Demo Program\n");
  out.Write(std::string(100000, 'x'));
  close(fd);
  EXPECT_EQ(out.Error(), 0);
  EXPECT_EQ(out.ExitCode(255, "qdvdemo"), 255);
  EXPECT_EQ(test::ReadFile(dir.File("out")), "VGA QDV Demo Program\n" + std::string(100000, 'x'));
}

// Names in the folder, temporary ones included.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, WholeOrNotAtAll) {
  test::TempDir dir;
  const std::string path = dir.File("page.png");
  auto fill = [](const std::string& text, bool ok) {
    return [text, ok](std::FILE* f) { return std::fputs(text.c_str(), f) >= 0 && ok; };
  };
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, fill("first", true), &error)) << error;
  EXPECT_EQ(test::ReadFile(path), "first");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // as a plain fopen would make it
  // A writer that fails leaves the old file as it was and no temporary file.
  EXPECT_FALSE(WriteFileAtomically(path, fill("second, cut short", false), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::ReadFile(path), "first");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.png"});
  // A full disk (here a file size limit): the writer's bytes fail when they are flushed.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*saved_signal)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteFileAtomically(path, fill(std::string(5000, 'x'), true), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_signal);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(test::ReadFile(path), "first");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.png"});
  // A folder that is not there says so.
  EXPECT_FALSE(WriteFileAtomically(dir.File("missing/page.png"), fill("x", true), &error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace qdv
