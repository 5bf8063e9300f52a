// The pace of the period machine as a person at a 60 Hz display sees it, on a virtual
// clock: the moving image is there in nearly every frame, the write-mode figures are seen
// whole, the palette bars and the colour grid appear at once, and the random-figure screens
// build up over a few seconds, neither at once nor tediously.
//
// A frame is published only between calls, so the calls made before a presented frame was
// published say exactly what it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "pace/pace_watch.h"
#include "program/demos/demos.h"

namespace qdv::test {
namespace {

// Calls named `name` among calls[from, to).
size_t CountNamed(const std::vector<TimedCalls::Call>& calls, size_t from, size_t to, std::string_view name) {
  return static_cast<size_t>(std::count_if(calls.begin() + static_cast<std::ptrdiff_t>(from),
                                           calls.begin() + static_cast<std::ptrdiff_t>(to),
                                           [&](const TimedCalls::Call& c) { return c.name == name; }));
}

TEST(Pace, TheMovingImageIsInNearlyEveryFrame) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    PaceWatch watch;
    int frames = 0, present = 0;
    watch.Run(mode, ImageDemo, 4'000'000, [&](const PaceWatch::Presented& p) {
      // The first PutImage erases the captured figure; then each pass puts the image and
      // takes it away again.
      const size_t puts = CountNamed(watch.calls(), watch.screen_first_call(), p.calls, "PutImage");
      if (puts < 2) return;  // the walk has not begun
      ++frames;
      present += (puts - 1) % 2;
    });
    std::printf("mode %d: the image in %d of %d frames\n", mode, present, frames);
    ASSERT_GT(frames, 180);
    EXPECT_GE(present, frames * 95 / 100);
  }
}

TEST(Pace, TheWriteModeFiguresAreSeenWhole) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    PaceWatch watch;
    // Per figure size (its left edge): frames that show some of it, and frames that show
    // all of it.
    std::map<int, std::pair<int, int>> sizes;
    watch.Run(mode, WriteModeDemo, 12'000'000, [&](const PaceWatch::Presented& p) {
      const auto& calls = watch.calls();
      // Each figure is Line, Line, Rectangle drawn, then the same three again to erase it.
      int strokes = 0, left = -1;
      bool xor_mode = false;
      for (size_t i = watch.screen_first_call(); i < p.calls; ++i) {
        if (calls[i].name == "SetWriteMode") xor_mode = calls[i].args[0] == 1;
        if (!xor_mode || (calls[i].name != "Line" && calls[i].name != "Rectangle")) continue;
        if (strokes % 6 == 0) left = calls[i].args[0];
        ++strokes;
      }
      if (!xor_mode || strokes % 6 == 0) return;  // between two figures
      auto& [seen, whole] = sizes[left];
      ++seen;
      whole += strokes % 6 == 3;
    });
    int seen_all = 0, whole_all = 0;
    for (const auto& [left, counts] : sizes) {
      SCOPED_TRACE(testing::Message() << "the figure from x = " << left);
      EXPECT_GE(counts.second, counts.first * 9 / 10) << counts.second << " of " << counts.first;
      seen_all += counts.first;
      whole_all += counts.second;
    }
    std::printf("mode %d: %zu sizes, whole in %d of %d frames\n", mode, sizes.size(), whole_all, seen_all);
    EXPECT_GE(sizes.size(), 20u);
  }
}

TEST(Pace, ThePaletteBarsAndTheColourGridAppearAtOnce) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    {
      PaceWatch watch;
      uint64_t shown_at = 0;
      watch.Run(mode, RgbPaletteDemo, 1'000'000, [&](const PaceWatch::Presented& p) {
        // The status line's bar, then the 150 of the screen.
        if (shown_at == 0 && CountNamed(watch.calls(), watch.screen_first_call(), p.calls, "Bar") == 151) {
          shown_at = p.at_us;
        }
      });
      ASSERT_NE(shown_at, 0u);
      std::printf("mode %d: palette bars shown after %.3f s\n", mode, (shown_at - watch.start_us()) / 1e6);
      EXPECT_LT(shown_at - watch.start_us(), 300'000u);
    }
    {
      // The grid is drawn when the screen first polls for its key.
      PaceWatch watch;
      watch.Run(mode, ColorGridDemo, 1'000'000, [](const PaceWatch::Presented&) {});
      const auto& calls = watch.calls();
      const auto poll = std::find_if(calls.begin() + static_cast<std::ptrdiff_t>(watch.screen_first_call()),
                                     calls.end(), [](const TimedCalls::Call& c) { return c.name == "KeyPressed"; });
      ASSERT_NE(poll, calls.end());
      std::printf("mode %d: colour grid drawn after %.3f s\n", mode, (poll->at_us - watch.start_us()) / 1e6);
      EXPECT_LT(poll->at_us - watch.start_us(), 300'000u);
    }
  }
}

TEST(Pace, TheRandomFigureScreensBuildUpOverSeconds) {
  struct Screen {
    const char* name;
    void (*run)();
  };
  // (The random bars are block transfers at the speed of video memory: they cover the
  // work area in well under a second, as they did.)
  const Screen screens[] = {{"circles", CircleDemo},
                            {"arcs", ArcDemo},
                            {"sectors", SectorDemo},
                            {"filled ellipses", FillEllipseDemo},
                            {"polygons", FillPolyDemo}};
  for (int mode : {0, 1}) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(testing::Message() << screen.name << " in mode " << mode);
      PaceWatch watch;
      // Work-area pixels that any presented frame has shown lit.
      std::vector<uint8_t> lit;
      uint64_t covered_at = 0;
      watch.Run(mode, screen.run, 11'000'000, [&](const PaceWatch::Presented& p) {
        const ViewPortInfo& v = p.view;
        if (v.x1 == 0 || covered_at != 0) return;  // not yet in the work area, or done
        lit.resize(p.pixels.size());
        size_t count = 0, area = 0;
        for (int y = v.y1; y <= v.y2; ++y) {
          for (int x = v.x1; x <= v.x2; ++x) {
            const size_t i = static_cast<size_t>(y) * 320 + x;
            lit[i] |= p.pixels[i] != 0;
            count += lit[i];
            ++area;
          }
        }
        if (count * 10 >= area * 9) covered_at = p.at_us;
      });
      const double seconds = covered_at == 0 ? -1 : (covered_at - watch.start_us()) / 1e6;
      std::printf("mode %d %s: 90 %% covered after %.2f s\n", mode, screen.name, seconds);
      EXPECT_GE(seconds, 2.0);
      EXPECT_LE(seconds, 10.0);
    }
  }
}

}  // namespace
}  // namespace qdv::test
