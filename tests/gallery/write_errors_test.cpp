// The gallery where its files (or its standard output) cannot be written: it says on
// standard error what failed, exits with 2 and leaves no partly written file (each page is
// written under a temporary name and renamed when complete), only the pages written whole
// before the failure.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/run_program.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

namespace fs = std::filesystem;

enum class Folder {
  Full,         // a disk that fills up after a few pages (a file size limit stands in)
  NotWritable,  // a folder where no file can be made, also for root (/proc/self)
  AFile,        // a file where the folder should be
  FullOutput,   // a good folder, standard output on a full disk (/dev/full)
};

struct FolderCase {
  const char* name;
  Folder folder;
  const char* message;  // what standard error starts with ("DIR" stands for the folder)
  const char* reason;   // and what it ends with
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

bool DecodesWhole(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

class GalleryFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(GalleryFolder, SaysWhatFailedExitsWithTwoAndLeavesNoBrokenFile) {
  const FolderCase& c = GetParam();
  TempDir dir;
  std::string out = dir.File("pages");
  const std::string gallery = std::string(QDV_BIN_DIR) + "/qdvdemo-gallery";
  std::vector<std::string> argv = {gallery, "--out", out};
  if (c.folder == Folder::Full) {
    // Writes past 8 blocks (4 or 8 KiB) fail with EFBIG (the gallery ignores SIGXFSZ).
    argv = {"sh", "-c", "ulimit -f 8; exec \"$@\"", "sh", gallery, "--out", out};
  } else if (c.folder == Folder::NotWritable) {
    out = "/proc/self";
    argv = {gallery, "--out", out};
  } else if (c.folder == Folder::AFile) {
    std::ofstream(out) << "a file";
  }
  PipedChild::Files files;
  files.out = c.folder == Folder::FullOutput ? "/dev/full" : dir.File("transcript");
  files.err = dir.File("err");
  PipedChild run(argv, {}, {}, files);
  ASSERT_TRUE(run.Started());
  PipedChild::End end;
  ASSERT_TRUE(run.Wait(std::chrono::seconds(60), end));
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 2);
  std::string message = c.message;
  if (message.find("DIR") != std::string::npos) message.replace(message.find("DIR"), 3, out);
  const std::string err = ReadFile(dir.File("err"));
  EXPECT_EQ(err.rfind(message, 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  EXPECT_NE(err.find(std::string(c.reason) + "\n"), std::string::npos) << err;
  if (c.folder == Folder::Full) {
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      EXPECT_NE(name[0], '.') << "a temporary file is left: " << name;
      EXPECT_TRUE(DecodesWhole(entry.path())) << name;
      ++pages;
    }
    EXPECT_GE(pages, 1);                   // the first page fits
    EXPECT_LT(pages, ProgramPageCount());  // not every page
  }
  if (c.folder == Folder::AFile) {
    EXPECT_EQ(ReadFile(out), "a file");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, GalleryFolder,
    testing::Values(
        FolderCase{"Full", Folder::Full, "qdvdemo-gallery: cannot write DIR/", "File too large"},
        FolderCase{"NotWritable", Folder::NotWritable,
                   "qdvdemo-gallery: cannot write DIR/01-text-vga-qdv-demo-program.png: ", "No such file or directory"},
        FolderCase{"AFileInItsPlace", Folder::AFile, "qdvdemo-gallery: cannot use output directory DIR", ""},
        FolderCase{"FullStandardOutput", Folder::FullOutput,
                   "qdvdemo-gallery: cannot write to standard output: ", "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qdv::test
