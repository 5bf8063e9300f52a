// A frame in parts, for a link that carries less than a whole frame in the time a frame
// may take (term_flow.h's budget): what the terminal shows is kept, and each frame sends
// only what differs from it, as much as the budget allows, the rest with the next frame,
// from the newest picture. The parts go round: the next frame starts where the last one
// stopped, so a changing top never starves the bottom. With no budget the whole change
// goes at once.
//
// Cells go by rows; a sixel picture by bands one cell high, each band from the first to
// the last cell that changed (a picture of its own, placed at its cell). At least one row
// or band goes with every frame, however small the budget. A kitty picture shows only
// once it has come whole: its chunks go a budget at a time, and the next picture follows
// when the last chunk has gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/term_pictures.h"
#include "hosts/terminal/term_screen.h"

namespace qdv {

class GridParts {
 public:
  // Brings `shown` (what the terminal shows) towards `target` by at most about `budget`
  // bytes of output, appended to `out`; true when `shown` equals `target` then.
  bool Send(TermGrid& shown, const TermGrid& target, size_t budget, ColorMapper& colors, std::string& out);

 private:
  int next_row_ = 0;
};

class SixelParts {
 public:
  // Forgets what the terminal shows (it was cleared or the picture moved).
  void Forget() { shown_.clear(); }
  // Sends the parts of `target` at `place` that differ from what the terminal shows, as
  // `GridParts::Send` does.
  bool Send(const SixelPicture& target, const PicturePlace& place, size_t budget, std::string& out);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> shown_;  // each pixel's colour as shown (kUnknown: not known)
  int next_band_ = 0;
};

// A kitty picture's output in pieces of whole chunks (its escape sequences).
class KittyParts {
 public:
  // Ends a picture cut short (before a suspension or the end): an empty last chunk.
  static constexpr char kEnd[] = "\x1b_Gm=0,q=2;\x1b\\";
  bool Busy() const { return !rest_.empty(); }
  // Starts sending `picture`; its first piece (or all of it) goes to `out`.
  void Start(std::string picture, size_t budget, std::string& out);
  // The next piece of the picture on its way.
  void Next(size_t budget, std::string& out);
  // The picture on its way is given up (the terminal is told kEnd by the caller).
  void Drop() { rest_.clear(); }

 private:
  std::string rest_;
};

// The picture the terminal shows (sixel or kitty), kept up with the newest frame in parts
// within the budget.
class PictureParts {
 public:
  explicit PictureParts(bool sixel) : sixel_(sixel) {}
  bool Shown() const { return shown_; }
  // True when `frame` at `place` is not what the terminal shows, or parts are still to go.
  bool Changed(const VideoSnapshot& frame, const PicturePlace& place) const;
  // Sends `frame` at `place` (`cleared`: the terminal was cleared), as much as `budget`
  // allows; true when the terminal then has it all (a kitty picture: its pieces follow
  // with Continue).
  bool Send(const VideoSnapshot& frame, const PicturePlace& place, bool cleared, size_t budget, std::string& out);
  // The next piece of a kitty picture on its way; false when none is.
  bool Continue(size_t budget, std::string& out);
  // Cells are shown instead: the next picture starts afresh.
  void Hide() { shown_ = left_ = false; }
  // Gives up a kitty picture on its way; true when one was (the terminal must get
  // KittyParts::kEnd).
  bool Drop();

 private:
  bool sixel_;
  bool shown_ = false, left_ = false;
  std::unique_ptr<VideoSnapshot> last_ = std::make_unique<VideoSnapshot>();  // the frame sent
  PicturePlace place_;
  SixelPicture sixel_picture_;  // the newest frame's
  SixelParts sixel_parts_;
  KittyParts kitty_parts_;
};

}  // namespace qdv
