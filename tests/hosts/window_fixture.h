// The window host's end-to-end fixture: a virtual X display (Xvfb) of its own, the demo
// started on it, its window found, typed into and dumped (xwd).
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/paths.h"
#include "support/process_util.h"

namespace qdv::test {

// An X screen dump (xwd format): big-endian header, then the pixels.
struct XwdImage {
  int width = 0, height = 0;
  uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
  int bytes_per_pixel = 0, bytes_per_line = 0, byte_order = 0;
  std::string data;
  size_t pixels_at = 0;
  // The pixels alone (the header holds the window's title, which shows the speed).
  std::string Pixels() const { return data.substr(pixels_at); }

  bool Parse(std::string file) {
    data = std::move(file);
    if (data.size() < 100) return false;
    auto field = [this](int i) {
      const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + i * 4;
      return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    };
    const uint32_t header_size = field(0);
    width = static_cast<int>(field(4));
    height = static_cast<int>(field(5));
    byte_order = static_cast<int>(field(7));
    bytes_per_pixel = static_cast<int>(field(11)) / 8;
    bytes_per_line = static_cast<int>(field(12));
    red_mask = field(14);
    green_mask = field(15);
    blue_mask = field(16);
    const uint32_t ncolors = field(19);
    pixels_at = header_size + ncolors * 12;
    return bytes_per_pixel == 4 && data.size() >= pixels_at + static_cast<size_t>(bytes_per_line) * height;
  }
  // 0xRRGGBB of pixel (x, y).
  uint32_t At(int x, int y) const {
    const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + pixels_at + y * bytes_per_line + x * 4;
    const uint32_t v = byte_order == 0 ? (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                                       : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
    auto channel = [v](uint32_t mask) {
      if (mask == 0) return 0u;
      uint32_t m = mask, c = v & mask;
      while ((m & 1) == 0) {
        m >>= 1;
        c >>= 1;
      }
      return c;
    };
    return channel(red_mask) << 16 | channel(green_mask) << 8 | channel(blue_mask);
  }
};

// A PNG file's pixels as 8-bit RGB, w x h.
inline bool ReadRgbPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

inline bool IsWhite(uint32_t c) { return (c >> 16) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200; }
inline bool IsBlack(uint32_t c) { return (c >> 16) < 40 && ((c >> 8) & 0xFF) < 40 && (c & 0xFF) < 40; }

class WindowHost : public testing::Test {
 protected:
  void SetUp() override {
#ifndef QDV_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    xvfb_ = std::make_unique<VirtualDisplay>(screen_);
    display_ = xvfb_->display();
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start within 60 s; its output:\n" << xvfb_->output();
  }

  std::unique_ptr<Child> StartDemo(const std::string& dir = QDV_BIN_DIR, const std::vector<std::string>& options = {}) {
    // SDL's own software renderer: a virtual display has no GPU, and Mesa's software GL
    // threads are not ours to check for races. The X and D-Bus libraries keep a few
    // allocations to the end, which a leak check would report: not ours either.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options =
        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    // The folder it runs in is its data folder too (a test may put a bad driver file there).
    std::vector<std::string> argv = {std::string(QDV_BIN_DIR) + "/qdvdemo", "--data", "."};
    argv.insert(argv.end(), options.begin(), options.end());
    return std::make_unique<Child>(
        argv, dir, std::vector<std::string>{"DISPLAY=" + display_, "SDL_RENDER_DRIVER=software", asan_options},
        dir_.File("out.txt"), err_file_);
  }
  int Xdo(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, out, std::chrono::seconds(10), {"DISPLAY=" + display_});
  }
  // The window's title.
  std::string WindowName(const std::string& window) {
    std::string name;
    Xdo({"getwindowname", window}, &name);
    return name;
  }
  // The demo's window id, once it is mapped (a bound for a new, busy machine, where SDL's
  // first start under Xvfb can be slow).
  std::string FindWindow() {
    std::string id;
    WaitUntil(
        [&] {
          id.clear();
          Xdo({"search", "--onlyvisible", "--name", "^qdvdemo"}, &id);
          return !id.empty();
        },
        std::chrono::seconds(60));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id.substr(id.rfind('\n') == std::string::npos ? 0 : id.rfind('\n') + 1);
  }
  bool Snapshot(const std::string& window, XwdImage& image) {
    std::string dump;
    if (RunCommand({"xwd", "-silent", "-id", window}, &dump, std::chrono::seconds(10), {"DISPLAY=" + display_}) != 0) {
      return false;
    }
    return image.Parse(dump);
  }
  void TypeKey(const std::string& window, const std::string& key) {
    Xdo({"windowfocus", "--sync", window});
    Xdo({"key", key});
  }
  // Types the mode key "0" until the window shows what `shown` looks for (a busy X server
  // may lose a key typed while the window is still being mapped; a second "0" only moves
  // on to the next screen, which has the same frame).
  bool StartGraphics(const std::string& window, XwdImage& image, const std::function<bool(const XwdImage&)>& shown) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      TypeKey(window, "0");
      if (WaitUntil([&] { return Snapshot(window, image) && shown(image); }, std::chrono::seconds(5))) return true;
    }
    return false;
  }

  std::string screen_ = "1024x768x24";  // the virtual screen's size (a fixture may want more)
  std::string err_file_;                // standard error apart from out.txt when named
  TempDir dir_;
  std::unique_ptr<VirtualDisplay> xvfb_;
  std::string display_;
};

}  // namespace qdv::test
