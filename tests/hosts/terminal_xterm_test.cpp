// The terminal host in xterm as a VT340 with 256 colour registers, on a virtual X display:
// the terminal answers that it shows sixel pictures, and the status report appears at the
// full resolution of the window's pixels, as the gallery's page scaled to the same size.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/term_pictures.h"
#include "hosts/window_fixture.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

constexpr int kCols = 100, kRows = 40;

bool ReadRgbPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

bool Near(uint32_t a, const uint8_t* b) {
  auto close = [](int x, int y) { return x - y < 12 && y - x < 12; };
  return close(static_cast<int>(a >> 16), b[0]) && close(static_cast<int>((a >> 8) & 0xFF), b[1]) &&
         close(static_cast<int>(a & 0xFF), b[2]);
}

// The window's virtual display, with xterm in place of the window.
class TerminalXterm : public WindowHost {
 protected:
  void SetUp() override {
    if (!HaveTool("xterm")) GTEST_SKIP() << "xterm is not installed";
    WindowHost::SetUp();
  }
};

TEST_F(TerminalXterm, ShowsTheStatusReportAsSixelPixels) {
  const TempDir& dir = dir_;
  // The page as the gallery draws it.
  ASSERT_EQ(RunCommand({std::string(QDV_BIN_DIR) + "/qdvdemo-gallery", "--mode", "0", "--out", dir.File("gallery")},
                       nullptr, std::chrono::seconds(60)),
            0);
  int ref_w = 0, ref_h = 0;
  std::vector<uint8_t> ref;
  ASSERT_TRUE(ReadRgbPng(dir.File("gallery/02-status-report-after-initgraph.png"), ref_w, ref_h, ref));
  ASSERT_EQ(ref_w, 320);
  ASSERT_EQ(ref_h, 200);

  const std::string env = "DISPLAY=" + display_;
  const std::string run = "cd '" + std::string(QDV_BIN_DIR) + "' && exec ./qdvdemo --host terminal --data . --mode 0 --speed max";
  Child xterm({"xterm", "-name", "qdvterm", "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340", "-xrm",
               "XTerm*numColorRegisters: 256", "-b", "0", "-geometry", std::to_string(kCols) + "x" + std::to_string(kRows),
               "-e", "sh", "-c", run},
              "", {env}, dir.File("xterm.txt"));
  ASSERT_TRUE(xterm.Started());
  std::string window;
  // xterm's first start on a new machine (its fonts looked up and cached) can take long.
  ASSERT_TRUE(WaitUntil(
      [&] {
        window.clear();
        Xdo({"search", "--onlyvisible", "--classname", "qdvterm"}, &window);
        return !window.empty();
      },
      std::chrono::seconds(90)))
      << "no xterm window within 90 s; xterm's output:\n" << ReadFile(dir.File("xterm.txt"));
  window = window.substr(0, window.find('\n'));
  XwdImage shot;
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, shot) && shot.width > 0; }, std::chrono::seconds(10)));
  const int cell_w = shot.width / kCols, cell_h = shot.height / kRows;
  const PicturePlace place = PlacePicture(kCols, kRows, cell_w, cell_h, kMaxSixelWidth, kMaxSixelHeight);
  ASSERT_GT(place.width, 320) << "larger than the screen: at the window's resolution";

  // The share of the picture's pixels that differ from the page scaled to its size, at its
  // cell or a pixel or two from it (the dump may include the window's border).
  auto mismatch = [&]() {
    double best = 1;
    for (int dy = 0; dy <= 2; ++dy) {
      for (int dx = 0; dx <= 2; ++dx) {
        const int x0 = place.col * cell_w + dx, y0 = place.row * cell_h + dy;
        if (x0 + place.width > shot.width || y0 + place.height > shot.height) continue;
        int wrong = 0;
        for (int y = 0; y < place.height; ++y) {
          for (int x = 0; x < place.width; ++x) {
            const uint8_t* want = ref.data() + ((y * 200 / place.height) * 320 + x * 320 / place.width) * 3;
            wrong += !Near(shot.At(x0 + x, y0 + y), want);
          }
        }
        best = std::min(best, static_cast<double>(wrong) / (static_cast<double>(place.width) * place.height));
      }
    }
    return best;
  };
  // The mode key comes from the command line (a key typed while xterm starts may be lost,
  // and a second one would leave the page); the status report then waits for a key.
  const bool shown =
      WaitUntil([&] { return Snapshot(window, shot) && mismatch() < 0.01; }, std::chrono::seconds(40));
  EXPECT_TRUE(shown) << "the picture differs from the page in " << mismatch() * 100 << " % of its pixels";
  TypeKey(window, "Escape");
  EXPECT_EQ(xterm.Wait(std::chrono::seconds(10)), 0);
}

}  // namespace
}  // namespace qdv::test
