// The texts the program drew in the bitmap font, from its own calls (DrawTextAt, DrawText):
// where, what and in which colour, for a host that shows them as characters where the
// picture is too coarse for 8-pixel text. Only horizontal text of font 0 counts (stroked
// and vertical text stays pixels). Each text keeps the pixels of its box as they were
// right after the call: a host shows a text only while the screen still holds exactly
// those pixels, so text that later drawing covered, changed or cleared is not shown.
//
// NOTE: Before and After run on the program thread; Texts may be called from any thread.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/trace.h"

namespace qdv {

class Graphics;
class Video;

struct DrawnText {
  std::string text;     // code page 437, one character per 8 * size pixels
  int x = 0, y = 0;     // the box's top left on the screen
  int size = 1;         // each character is 8 * size pixels square
  uint8_t colour = 15;  // the pixel value it was drawn in
  // The box's part on the screen (x0, y0, w, h) and its pixels right after the call.
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<uint8_t> pixels;
  int screen_w = 0, screen_h = 0;  // the screen it was drawn on
};

class TextRecord {
 public:
  static constexpr size_t kKeptTexts = 512;

  void Before(const TraceCall& call, const Graphics& graphics);
  void After(const TraceCall& call, const Video& video);
  // The texts, oldest first.
  std::vector<DrawnText> Texts() const;
  // None any more (a fresh session of study mode's history starts).
  void Clear();

 private:
  std::optional<DrawnText> pending_;  // program thread
  mutable std::mutex mutex_;
  std::deque<DrawnText> texts_;
};

// True while `pixels` (w x h, row by row) still hold the text's box as it was drawn.
bool StillShows(const DrawnText& text, const uint8_t* pixels, int w, int h);

}  // namespace qdv
