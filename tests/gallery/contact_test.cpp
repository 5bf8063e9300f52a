// The gallery's contact sheet, end to end: the tool run with --contact writes one picture
// of every page, six to a row, each graphics page at 1:1 in its cell; an unwritable sheet
// is reported with exit code 2.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

TEST_P(ContactSheets, TilesEveryPageSixToARowWithGraphicsPagesAtOneToOne) {
  const int mode = GetParam();
  const fs::path pages = dir_ / "pages", sheet = dir_ / "sheet.png";
  ASSERT_EQ(RunGallery("--mode " + std::to_string(mode) + " --out " + pages.string() + " --contact " + sheet.string()), 0);

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pages)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 2u);
  Picture contact;
  ASSERT_TRUE(ReadPng(sheet, contact));
  const int cell_h = mode == 0 ? 200 : 400, pitch_x = 320 + 6, pitch_y = cell_h + 12 + 6;
  const int rows = (static_cast<int>(files.size()) + 5) / 6;
  EXPECT_EQ(contact.width, 6 + 6 * pitch_x);
  EXPECT_EQ(contact.height, 6 + rows * pitch_y);

  // Every graphics page shows in its cell pixel for pixel.
  int compared = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    Picture page;
    ASSERT_TRUE(ReadPng(files[i], page)) << files[i];
    if (page.width != 320) continue;  // text pages are fitted, not copied
    ASSERT_EQ(page.height, cell_h) << files[i];
    const int left = 6 + static_cast<int>(i % 6) * pitch_x, top = 6 + static_cast<int>(i / 6) * pitch_y;
    int differing = 0;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x)
        for (int k = 0; k < 3; ++k)
          differing += page.rgb[(y * page.width + x) * 3 + k] != contact.rgb[((top + y) * contact.width + left + x) * 3 + k];
    EXPECT_EQ(differing, 0) << files[i];
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ContactSheets, testing::Values(0, 1),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

TEST(ContactSheetErrors, AnUnwritableSheetIsExitCodeTwo) {
  const fs::path dir = fs::temp_directory_path() / ("qdv-contact-bad-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  EXPECT_EQ(RunGallery("--out " + (dir / "pages").string() + " --contact " + (dir / "missing" / "sheet.png").string()), 2);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qdv
