// The texts drawn in the bitmap font (see drawn_text.h).
#include "runner/drawn_text.h"

#include <algorithm>

#include "graphics/graphics.h"
#include "machine/video.h"
#include "runner/library_state.h"

namespace qdv {
namespace {

constexpr size_t kMaxTextLength = 255;  // the library draws no more of a text

// The first pixel of a box `extent` long whose anchor is `at`, as the library places a
// text: justification 0 puts the first pixel on it, 1 the middle, 2 the last.
int BoxStart(int at, int extent, int justify) {
  if (justify == 1) return at - extent / 2;
  if (justify == 2) return at - extent + 1;
  return at;
}

}  // namespace

void TextRecord::Before(const TraceCall& call, const Graphics& graphics) {
  pending_.reset();
  const bool at = call.name == "DrawTextAt";
  if ((!at && call.name != "DrawText") || call.text.empty() || (at && call.args.size() < 2)) return;
  const LibraryState s = ReadLibraryState(graphics);
  if (!s.graphics || s.font != 0 || s.direction != 0) return;
  DrawnText t;
  t.text = call.text.substr(0, kMaxTextLength);
  t.size = std::max<int>(1, s.char_size);
  t.colour = static_cast<uint8_t>(s.color);
  const int w = 8 * t.size * static_cast<int>(t.text.size()), h = 8 * t.size;
  t.x = s.view_x1 + BoxStart(at ? call.args[0] : s.x, w, s.horiz);
  t.y = s.view_y1 + BoxStart(at ? call.args[1] : s.y, h, 2 - s.vert);  // vertical codes run 0 bottom .. 2 top
  t.w = w;
  t.h = h;
  pending_ = std::move(t);
}

void TextRecord::After(const TraceCall& call, const Video& video) {
  if (!pending_ || (call.name != "DrawTextAt" && call.name != "DrawText")) return;
  DrawnText t = std::move(*pending_);
  pending_.reset();
  t.screen_w = video.Width();
  t.screen_h = video.Height();
  const int x1 = std::max(t.x, 0), y1 = std::max(t.y, 0);
  const int x2 = std::min(t.x + t.w, t.screen_w), y2 = std::min(t.y + t.h, t.screen_h);
  if (x2 <= x1 || y2 <= y1) return;
  t.x0 = x1;
  t.y0 = y1;
  t.w = x2 - x1;
  t.h = y2 - y1;
  t.pixels.resize(static_cast<size_t>(t.w) * t.h);
  for (int y = 0; y < t.h; ++y) {
    const uint8_t* row = video.Pixels() + static_cast<size_t>(t.y0 + y) * t.screen_w + t.x0;
    std::copy(row, row + t.w, t.pixels.begin() + static_cast<size_t>(y) * t.w);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  texts_.push_back(std::move(t));
  if (texts_.size() > kKeptTexts) texts_.pop_front();
}

void TextRecord::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.reset();
  texts_.clear();
}

std::vector<DrawnText> TextRecord::Texts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {texts_.begin(), texts_.end()};
}

bool StillShows(const DrawnText& text, const uint8_t* pixels, int w, int h) {
  if (w != text.screen_w || h != text.screen_h) return false;
  for (int y = 0; y < text.h; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(text.y0 + y) * w + text.x0;
    if (!std::equal(row, row + text.w, text.pixels.begin() + static_cast<size_t>(y) * text.w)) return false;
  }
  return true;
}

}  // namespace qdv
