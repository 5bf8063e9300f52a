// Frames in parts within a byte budget (see term_parts.h).
#include "hosts/terminal/term_parts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hosts/terminal/term_flow.h"

namespace qdv {
namespace {

// Keeps output within a byte budget by remembering what the terminal shows and sending only
// differences. GridParts works in rows of cells and SixelParts in bands one cell high; both start
// where the last call stopped and record exactly what went out, so the rest is found as changed
// next time. KittyParts instead queues one encoded picture and releases it in whole escape
// sequences. PictureParts drives one of the two picture forms and remembers the last frame and
// place.
constexpr uint32_t kUnknownGlyph = 0xFFFFFFFF;  // a cell the terminal was not sent yet (no symbol)
// Percentages up to 100 pack to at most 0x646464, so no real colour equals this mark and an
// unknown pixel counts as changed.
constexpr uint32_t kUnknown = 0xFFFFFFFF;       // a pixel the terminal was not sent yet
constexpr char kClear[] = "\x1b[0m\x1b[2J";     // what a new shape of cells starts with

// The indexes 0..n-1 that `changed` marks, from `from` on and round.
std::vector<int> RoundFrom(const std::vector<bool>& changed, int from) {
  std::vector<int> order;
  const int n = static_cast<int>(changed.size());
  for (int k = 0; k < n; ++k) {
    // With five entries and a start of 3 the order is 3, 4, 0, 1, 2. The remainder also brings a
    // start left over from a taller screen back into range.
    const int i = (from + k) % n;
    if (changed[i]) order.push_back(i);
  }
  return order;
}

bool SameFrame(const VideoSnapshot& a, const VideoSnapshot& b) {
  // The sizes come first so that memcmp covers the same number of pixels in both. A palette change
  // alone makes two frames differ.
  return a.mode == b.mode && a.width == b.width && a.height == b.height && a.dac == b.dac &&
         std::memcmp(a.pixels.data(), b.pixels.data(), static_cast<size_t>(a.width) * a.height) == 0;
}

}  // namespace

bool GridParts::Send(TermGrid& shown, const TermGrid& target, size_t budget, ColorMapper& colors, std::string& out) {
  if (shown == target) return true;
  std::string whole = DiffGrids(shown, target, colors);
  if (budget == TermFlow::kNoBudget || whole.size() <= budget) {
    out += whole;
    shown = target;
    return true;
  }
  // A new shape starts from a cleared terminal whose cells are all still to be sent.
  const bool fresh = !shown.SameShape(target) || shown.cells.size() != target.cells.size();
  TermGrid base = fresh ? target : shown;
  if (fresh) {
    // Rows that do not go out now keep this mark in shown, so a later call still finds them
    // changed.
    for (TermCell& c : base.cells) c.glyph = kUnknownGlyph;
  }
  std::vector<bool> changed(static_cast<size_t>(target.rows), false);
  for (int r = 0; r < target.rows; ++r) {
    const size_t at = static_cast<size_t>(r) * target.cols;
    changed[r] =
        !std::equal(target.cells.begin() + at, target.cells.begin() + at + target.cols, base.cells.begin() + at);
  }
  const std::vector<int> order = RoundFrom(changed, next_row_);
  if (order.empty()) {  // only the cursor differs
    out += whole;
    shown = target;
    return true;
  }
  const std::string prefix = fresh ? kClear : "";
  // The most rows (at least one) whose output fits, by halving.
  auto with_rows = [&](size_t k) {
    TermGrid part = base;
    part.cursor_row = target.cursor_row;
    part.cursor_col = target.cursor_col;
    for (size_t i = 0; i < k; ++i) {
      const size_t at = static_cast<size_t>(order[i]) * target.cols;
      std::copy_n(target.cells.begin() + at, target.cols, part.cells.begin() + at);
    }
    return part;
  };
  // One row is accepted without a test, so it goes even over budget. Rounding mid up keeps the
  // search moving when hi is lo + 1. With 10 rows of which 7 fit, mid is 6 (fits), 8 (too long),
  // then 7 (fits).
  size_t lo = 1, hi = order.size();
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (prefix.size() + DiffGrids(base, with_rows(mid), colors).size() <= budget) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  TermGrid part = with_rows(lo);
  out += prefix + DiffGrids(base, part, colors);
  // Continues after the last row sent; row 24 of 25 leads back to row 0.
  next_row_ = (order[lo - 1] + 1) % target.rows;
  shown = std::move(part);
  return lo == order.size();
}

bool SixelParts::Send(const SixelPicture& target, const PicturePlace& place, size_t budget, std::string& out) {
  const int w = target.width, h = target.height, cw = place.cell_w, ch = place.cell_h;
  if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return true;
  // The size test also catches Forget, which empties shown_: every pixel becomes unknown and the
  // whole picture is due again.
  if (w != width_ || h != height_ || shown_.size() != static_cast<size_t>(w) * h) {
    width_ = w;
    height_ = h;
    shown_.assign(static_cast<size_t>(w) * h, kUnknown);
  }
  // Each band's changed columns, widened to whole cells.
  const int bands = (h + ch - 1) / ch;
  std::vector<bool> changed(static_cast<size_t>(bands), false);
  std::vector<int> x0(bands, w), x1(bands, 0);
  for (int b = 0; b < bands; ++b) {
    for (int y = b * ch; y < std::min(h, (b + 1) * ch); ++y) {
      const uint32_t* row = shown_.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        if (row[x] == target.Color(x, y)) continue;
        x0[b] = std::min(x0[b], x);
        x1[b] = std::max(x1[b], x + 1);
      }
    }
    changed[b] = x0[b] < x1[b];
    // The edges move outwards because a part can only be placed at a cell. With cells 10 wide and
    // w = 95, changed columns 23 to 41 give the range 20 to 50, and an end of 93 becomes 100, cut
    // to 95.
    x0[b] = x0[b] / cw * cw;
    x1[b] = std::min(w, (x1[b] + cw - 1) / cw * cw);
  }
  const std::vector<int> order = RoundFrom(changed, next_band_);
  size_t left = budget, sent = 0;
  for (size_t i = 0; i < order.size();) {
    // A run of neighbouring bands with the same columns is one picture.
    size_t n = 1;
    // The first comparison also ends a run where the order wraps from the last band to band 0.
    while (i + n < order.size() && order[i + n] == order[i] + static_cast<int>(n) && x0[order[i + n]] == x0[order[i]] &&
           x1[order[i + n]] == x1[order[i]])
      ++n;
    const int b = order[i];
    std::string part;
    for (size_t k = n; k >= 1; --k) {
      part = EncodeSixelPart(target, place, x0[b], b * ch, x1[b], (b + static_cast<int>(k)) * ch);
      // The first part of a call goes with a single band even over budget, so each call makes
      // progress; later parts must fit.
      if (part.size() <= left || (k == 1 && sent == 0)) {
        n = k;
        break;
      }
      if (k == 1) {
        part.clear();
        break;
      }
      // The loop's decrement follows, hence the + 1 and the floor of 2, which keeps the try with
      // one band from being skipped. With k = 8, 1000 bytes left and a part of 4000, k becomes 3
      // and the next try has 2 bands.
      k = std::min(k, std::max<size_t>(2, k * left / part.size() + 1));  // the next try near what fits
    }
    if (part.empty()) break;
    out += part;
    // The first part may exceed the budget, and a plain unsigned subtraction would then wrap to a
    // huge value.
    left -= std::min(left, part.size());
    // Only pixels just sent are recorded, so bands cut from the run stay changed.
    for (int y = b * ch; y < std::min(h, (b + static_cast<int>(n)) * ch); ++y) {
      for (int x = x0[b]; x < x1[b]; ++x) shown_[static_cast<size_t>(y) * w + x] = target.Color(x, y);
    }
    sent += n;
    i += n;
    next_band_ = (b + static_cast<int>(n)) % bands;
  }
  return sent == order.size();
}

void KittyParts::Start(std::string picture, size_t budget, std::string& out) {
  rest_ = std::move(picture);
  Next(budget, out);
}

void KittyParts::Next(size_t budget, std::string& out) {
  // Whole escape sequences (at least one) that fit.
  size_t take = 0;
  // Base64 has no ESC, so each match ends a sequence. With ends at 4100, 8200 and 12300 a budget
  // of 9000 takes 8200 bytes; a budget of 100 still takes 4100, as the first end is not tested.
  for (size_t end = rest_.find("\x1b\\"); end != std::string::npos; end = rest_.find("\x1b\\", end + 2)) {
    if (take > 0 && end + 2 > budget) break;
    take = end + 2;
  }
  if (budget == TermFlow::kNoBudget || take == 0) take = rest_.size();
  out.append(rest_, 0, take);
  rest_.erase(0, take);
}

bool PictureParts::Changed(const VideoSnapshot& frame, const PicturePlace& place) const {
  // last_ is compared only after a picture was shown. left_ keeps the result true for an unchanged
  // frame whose sixel bands are not all out.
  return !shown_ || left_ || !(place == place_) || !SameFrame(frame, *last_);
}

bool PictureParts::Send(const VideoSnapshot& frame, const PicturePlace& place, bool cleared, size_t budget,
                        std::string& out) {
  const bool moved = cleared || !shown_ || !(place == place_);
  if (sixel_) {
    if (moved) sixel_parts_.Forget();
    // An unchanged frame keeps its scaled picture, so a call that only sends remaining bands skips
    // that work.
    if (moved || !SameFrame(frame, *last_)) sixel_picture_ = MakeSixelPicture(frame, place);
    left_ = !sixel_parts_.Send(sixel_picture_, place, budget, out);
  } else {
    std::string picture = EncodeKitty(frame, place);
    // Even the smaller picture may exceed the budget; its remaining chunks then wait for Continue.
    if (picture.size() > budget) picture = EncodeKitty(frame, place, 1);  // the frame's own size
    kitty_parts_.Start(std::move(picture), budget, out);
  }
  *last_ = frame;
  place_ = place;
  shown_ = true;
  return !left_;
}

bool PictureParts::Continue(size_t budget, std::string& out) {
  if (!kitty_parts_.Busy()) return false;
  kitty_parts_.Next(budget, out);
  return true;
}

bool PictureParts::Drop() {
  // Read before the queue is cleared, or the caller would not learn that the terminal still waits
  // for a last chunk.
  const bool open = kitty_parts_.Busy();
  kitty_parts_.Drop();
  return open;
}

}  // namespace qdv
