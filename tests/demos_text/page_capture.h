// Captures the screen as the user sees it at each key wait: a key source that copies the
// framebuffer at the first empty poll after a key and then lets the test machine's script
// answer. Keys scripted with PressAfterPolls(1) give one picture per wait.
#pragma once

#include <cstdint>
#include <vector>

#include "support/test_machine.h"

namespace qdv::test {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Whether any pixel of the rectangle (inclusive) has a colour other than 0.
  bool AnyLit(int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (At(x, y) != 0) return true;
    return false;
  }
};

class PageCapture : public KeySource {
 public:
  explicit PageCapture(TestMachine& tm) : tm_(tm) { tm_.machine.keyboard().SetSource(this); }
  ~PageCapture() override { tm_.machine.keyboard().SetSource(&tm_.keys); }

  void OnEmpty(Keyboard& keyboard, bool blocking) override {
    Video& video = tm_.machine.video();
    if (tm_.keys.empty_polls == 0 && video.IsGraphics()) {
      const uint8_t* p = video.Pixels();
      pages.push_back({video.Width(), video.Height(),
                       std::vector<uint8_t>(p, p + static_cast<size_t>(video.Width()) * video.Height())});
    }
    tm_.keys.OnEmpty(keyboard, blocking);
  }

  std::vector<Picture> pages;

 private:
  TestMachine& tm_;
};

}  // namespace qdv::test
