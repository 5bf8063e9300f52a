// The terminal host in xterm as a VT340 with 256 colour registers, on a virtual X display:
// the terminal answers that it shows sixel pictures, and the status report appears as the
// gallery's page scaled to the picture's size: enlarged at the full resolution of a large
// window's pixels, averaged into a small one, and beside the study panel in the room it
// leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/term_pictures.h"
#include "hosts/terminal/term_study.h"
#include "hosts/window_fixture.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {
namespace {

bool Near(uint32_t a, const uint8_t* b) {
  auto close = [](int x, int y) { return x - y < 12 && y - x < 12; };
  return close(static_cast<int>(a >> 16), b[0]) && close(static_cast<int>((a >> 8) & 0xFF), b[1]) &&
         close(static_cast<int>(a & 0xFF), b[2]);
}

// The gallery's page at w x h as a terminal picture shows it: along an axis where the
// picture is smaller each pixel is the average of the area it covers, in linear light,
// else the nearest pixel. (Written plainly here, in doubles, to check the host's own.)
std::vector<uint8_t> Filtered(const std::vector<uint8_t>& page, int pw, int ph, int w, int h) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  auto srgb = [](double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; };
  // The source span of target pixel i of n over s: [a, b) in source pixels.
  auto span = [](int i, int n, int s, double& a, double& b) {
    if (n >= s) {
      a = static_cast<double>(static_cast<int64_t>(i) * s / n);
      b = a + 1;
    } else {
      a = static_cast<double>(i) * s / n;
      b = static_cast<double>(i + 1) * s / n;
    }
  };
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    double ya, yb;
    span(y, h, ph, ya, yb);
    for (int x = 0; x < w; ++x) {
      double xa, xb;
      span(x, w, pw, xa, xb);
      double sum[3] = {0, 0, 0};
      for (int sy = static_cast<int>(ya); sy < yb && sy < ph; ++sy) {
        const double wy = std::min<double>(yb, sy + 1) - std::max<double>(ya, sy);
        for (int sx = static_cast<int>(xa); sx < xb && sx < pw; ++sx) {
          const double wx = std::min<double>(xb, sx + 1) - std::max<double>(xa, sx);
          for (int k = 0; k < 3; ++k)
            sum[k] += wx * wy * linear(page[(static_cast<size_t>(sy) * pw + sx) * 3 + k] / 255.0);
        }
      }
      for (int k = 0; k < 3; ++k) {
        const double v = srgb(sum[k] / ((xb - xa) * (yb - ya)));
        out[(static_cast<size_t>(y) * w + x) * 3 + k] =
            static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
      }
    }
  }
  return out;
}

struct XtermCase {
  int mode;                       // the graphics mode
  int cols, rows;                 // the terminal
  std::vector<std::string> font;  // xterm's font options (empty: its default)
  bool panel = false;             // the study panel shown (Ctrl+F1)
};

// The window's virtual display, with xterm in place of the window.
class TerminalXterm : public WindowHost {
 protected:
  void SetUp() override {
    if (!HaveTool("xterm")) GTEST_SKIP() << "xterm is not installed";
    WindowHost::SetUp();
  }
  // Shows the status report of `c.mode` in xterm and waits until the picture equals the
  // gallery's page filtered to its size; `place` is the picture's place.
  void ShowStatusReport(const XtermCase& c, PicturePlace& place);
};

void TerminalXterm::ShowStatusReport(const XtermCase& c, PicturePlace& place) {
  const TempDir& dir = dir_;
  ASSERT_EQ(RunCommand({std::string(QDV_BIN_DIR) + "/qdvdemo-gallery", "--mode", std::to_string(c.mode), "--out",
                        dir.File("gallery")},
                       nullptr, std::chrono::seconds(60)),
            0);
  int ref_w = 0, ref_h = 0;
  std::vector<uint8_t> ref;
  ASSERT_TRUE(ReadRgbPng(dir.File("gallery/02-status-report-after-initgraph.png"), ref_w, ref_h, ref));
  ASSERT_EQ(ref_w, 320);
  ASSERT_EQ(ref_h, c.mode == 1 ? 400 : 200);

  const std::string env = "DISPLAY=" + display_;
  const std::string run = "cd '" + std::string(QDV_BIN_DIR) + "' && exec ./qdvdemo --host terminal --data . --mode " +
                          std::to_string(c.mode) + " --speed max";
  // clang-format off
  std::vector<std::string> argv = {"xterm", "-name", "qdvterm", "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340",
                                   "-xrm", "XTerm*numColorRegisters: 256", "-b", "0"};
  // clang-format on
  argv.insert(argv.end(), c.font.begin(), c.font.end());
  for (const std::string& a : {std::string("-geometry"), std::to_string(c.cols) + "x" + std::to_string(c.rows),
                               std::string("-e"), std::string("sh"), std::string("-c"), run}) {
    argv.push_back(a);
  }
  Child xterm(argv, "", {env}, dir.File("xterm.txt"));
  ASSERT_TRUE(xterm.Started());
  std::string window;
  // xterm's first start on a new machine (its fonts looked up and cached) can take long;
  // an xterm that has ended (no display, say) is not waited for.
  ASSERT_TRUE(WaitUntil(
      [&] {
        window.clear();
        Xdo({"search", "--onlyvisible", "--classname", "qdvterm"}, &window);
        return !window.empty() || !xterm.Running();
      },
      std::chrono::seconds(90)))
      << "no xterm window within 90 s; xterm's output:\n"
      << ReadFile(dir.File("xterm.txt"));
  ASSERT_FALSE(window.empty()) << "xterm ended with " << xterm.Wait(std::chrono::seconds(0))
                               << " before its window appeared; its output:\n"
                               << ReadFile(dir.File("xterm.txt"));
  window = window.substr(0, window.find('\n'));
  XwdImage shot;
  ASSERT_TRUE(WaitUntil([&] { return Snapshot(window, shot) && shot.width > 0; }, std::chrono::seconds(10)));
  const int cell_w = shot.width / c.cols, cell_h = shot.height / c.rows;
  if (c.panel) TypeKey(window, "ctrl+F1");
  place = PlacePicture(c.panel ? c.cols - kPanelCols : c.cols, c.rows, cell_w, cell_h, kMaxSixelWidth, kMaxSixelHeight);
  const std::vector<uint8_t> want = Filtered(ref, ref_w, ref_h, place.width, place.height);

  // The share of the picture's pixels that differ from the filtered page, at its cell or a
  // pixel or two from it (the dump may include the window's border).
  auto mismatch = [&]() {
    double best = 1;
    for (int dy = 0; dy <= 2; ++dy) {
      for (int dx = 0; dx <= 2; ++dx) {
        const int x0 = place.col * cell_w + dx, y0 = place.row * cell_h + dy;
        if (x0 + place.width > shot.width || y0 + place.height > shot.height) continue;
        int wrong = 0;
        for (int y = 0; y < place.height; ++y) {
          for (int x = 0; x < place.width; ++x) {
            wrong += !Near(shot.At(x0 + x, y0 + y), want.data() + (static_cast<size_t>(y) * place.width + x) * 3);
          }
        }
        best = std::min(best, static_cast<double>(wrong) / (static_cast<double>(place.width) * place.height));
      }
    }
    return best;
  };
  // The mode key comes from the command line (a key typed while xterm starts may be lost,
  // and a second one would leave the page); the status report then waits for a key.
  const bool shown = WaitUntil([&] { return Snapshot(window, shot) && mismatch() < 0.01; }, std::chrono::seconds(40));
  EXPECT_TRUE(shown) << "the picture differs from the page in " << mismatch() * 100 << " % of its pixels";
  TypeKey(window, "Escape");
  EXPECT_EQ(xterm.Wait(std::chrono::seconds(10)), 0);
}

// A large terminal: the page enlarged, at the full resolution of the window's pixels.
TEST_F(TerminalXterm, ShowsTheStatusReportAsSixelPixels) {
  PicturePlace place;
  ShowStatusReport({0, 100, 40, {}}, place);
  EXPECT_GT(place.width, 320);
}

// xterm's default size and font: the 400 rows of mode 1 in fewer, every row averaged in.
TEST_F(TerminalXterm, ShowsModeOneInASmallXtermWithEveryRow) {
  PicturePlace place;
  ShowStatusReport({1, 80, 25, {}}, place);
  EXPECT_LT(place.height, 400);
}

// The study panel at the right of a 160 x 50 terminal: the picture in the 96 columns left,
// whole, and no cell of the panel over it.
TEST_F(TerminalXterm, ShowsTheStatusReportBesideTheStudyPanel) {
  PicturePlace place;
  ShowStatusReport({0, 160, 50, {}, true}, place);
  EXPECT_LE(place.col + place.cols, 160 - kPanelCols);
  EXPECT_GT(place.width, 320);
}

}  // namespace
}  // namespace qdv::test
