// The gallery's contact sheet, end to end: the tool run with --contact writes one picture
// of every page, six to a row, each page at 4:3 in a 480 x 360 cell (its average colour
// kept), with a label that ends inside its cell; an unwritable sheet is reported with exit
// code 2.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runner/run_program.h"
#include "support/paths.h"

namespace qdv {
namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

bool ReadPng(const fs::path& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

int RunGallery(const std::string& args) {
  const std::string command = test::BinDir() + "/qdvdemo-gallery " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ContactSheets : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qdv-contact-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The average of each colour over w x h pixels at (left, top) of a picture.
std::array<double, 3> Mean(const Picture& p, int left, int top, int w, int h) {
  std::array<double, 3> sum{};
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + k];
  for (double& v : sum) v /= static_cast<double>(w) * h;
  return sum;
}

TEST_P(ContactSheets, TilesEveryPageSixToARowAtFourToThree) {
  const int mode = GetParam();
  const fs::path pages = dir_ / "pages", sheet = dir_ / "sheet.png";
  ASSERT_EQ(RunGallery("--mode " + std::to_string(mode) + " --out " + pages.string() + " --contact " + sheet.string()),
            0);

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pages)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), static_cast<size_t>(ProgramPageCount()));  // every page
  Picture contact;
  ASSERT_TRUE(ReadPng(sheet, contact));
  constexpr int kCellW = 480, kCellH = 360, kLabelH = 12, kGap = 6;
  const int pitch_x = kCellW + kGap, pitch_y = kCellH + kLabelH + kGap;
  const int rows = (static_cast<int>(files.size()) + 5) / 6;
  EXPECT_EQ(contact.width, kGap + 6 * pitch_x);
  EXPECT_EQ(contact.height, kGap + rows * pitch_y);

  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].filename().string());
    Picture page;
    ASSERT_TRUE(ReadPng(files[i], page));
    const int left = kGap + static_cast<int>(i % 6) * pitch_x, top = kGap + static_cast<int>(i / 6) * pitch_y;
    // The page in its place, whatever its size: scaling keeps its average colour.
    const auto want = Mean(page, 0, 0, page.width, page.height), got = Mean(contact, left, top, kCellW, kCellH);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1.0) << "colour " << k;
    // The label ends at least one character before the cell's right edge: nothing is cut.
    int rightmost_ink = -1;
    for (int y = top + kCellH; y < top + kCellH + kLabelH; ++y)
      for (int x = left; x < left + kCellW + kGap; ++x)
        if (contact.rgb[(static_cast<size_t>(y) * contact.width + x) * 3] > 200)
          rightmost_ink = std::max(rightmost_ink, x);
    EXPECT_GT(rightmost_ink, left + 8) << "no label";
    EXPECT_LT(rightmost_ink, left + kCellW - 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ContactSheets, testing::Values(0, 1),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

TEST(ContactSheetErrors, AnUnwritableSheetIsExitCodeTwo) {
  const fs::path dir = fs::temp_directory_path() / ("qdv-contact-bad-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  EXPECT_EQ(RunGallery("--out " + (dir / "pages").string() + " --contact " + (dir / "missing" / "sheet.png").string()),
            2);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qdv
