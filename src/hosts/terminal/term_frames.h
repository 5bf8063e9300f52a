// The terminal host's frames: what the terminal shows, and the bytes that bring it to the
// newest frame of the machine's screen.
//
// A frame is the video snapshot composed for the terminal's size: a text screen as cells
// (term_screen.h), a graphics screen as a kitty or sixel picture (term_pictures.h) or as
// cells (term_cells), with the study panel at its side or below it (term_study.h) and, where
// the cells are too coarse for the bitmap font, the drawn texts as characters
// (term_readable.h). Only what differs from what the terminal shows is sent, as much of it
// as the link's budget allows (term_parts.h): the rest follows with the next frame, from
// the newest picture. A changed picture is sent at most every kPictureInterval, unless the
// whole terminal is drawn anew.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hosts/terminal/term_color.h"
#include "hosts/terminal/term_parts.h"
#include "hosts/terminal/term_probe.h"
#include "hosts/terminal/term_screen.h"
#include "hosts/terminal/term_study.h"
#include "machine/video.h"
#include "runner/drawn_text.h"

namespace qdv {

// The terminal's size in cells, and a cell's size in pixels (0: not known).
struct TermSize {
  int cols = 80, rows = 25, cell_w = 0, cell_h = 0;
};

class TermFrames {
 public:
  static constexpr std::chrono::milliseconds kPictureInterval{50};

  TermFrames(GraphicsMethod method, ColorDepth depth)
      : method_(method), colors_(depth), pictures_(method == GraphicsMethod::Sixel) {}

  // The bytes of the next frame for a terminal of `size`, at most about `budget` of them
  // (`last_sent`: when the last frame went). The study panel is read before the frame is
  // taken, so that it never runs ahead of the picture; `texts` are the drawn texts of the
  // readable view. Nothing (nullopt) when nothing is to go now; an empty string still
  // carries `pending` (the title) when it is true.
  std::optional<std::string> Next(const Video& video, TermStudyPanel& panel, const TextRecord& texts,
                                  const TermSize& size, size_t budget, std::chrono::steady_clock::time_point last_sent,
                                  bool pending);

  // The next frame is composed anew even when the screen has not changed.
  void Redraw() { redraw_ = true; }
  // The terminal was cleared (it shows nothing of ours): the next frame draws it all.
  void Forget() {
    shown_ = TermGrid{};
    redraw_ = true;
  }
  // Ctrl+F6: the readable view turned off when shown, else on.
  void ToggleReadable() {
    readable_choice_ = !readable_;
    redraw_ = true;
  }
  // The drawn texts were shown as characters in the last frame.
  bool Readable() const { return readable_; }
  // The frame last composed.
  const VideoSnapshot& Frame() const { return *frame_; }
  // The newest frame, taken now (a screenshot); the terminal gets it with the next frame.
  const VideoSnapshot& TakeFrame(const Video& video) {
    video.CopySnapshot(*frame_);
    redraw_ = true;
    return *frame_;
  }
  // Drops the frame on its way (`sending`: output is still going out). True when a kitty
  // picture was cut short: the terminal must get KittyParts::kEnd.
  bool DropPicture(bool sending) { return pictures_.Drop() || (method_ == GraphicsMethod::Kitty && sending); }

 private:
  GraphicsMethod method_;
  ColorMapper colors_;
  std::unique_ptr<VideoSnapshot> frame_ = std::make_unique<VideoSnapshot>();
  TermGrid shown_, next_;  // the cells the terminal shows, and the newest frame's
  TermGrid content_;       // the picture's or text screen's cells, without the study panel
  StudyLayout content_layout_;
  GridParts grid_parts_;
  PictureParts pictures_;
  TextView view_;
  uint64_t shown_seq_ = 0;
  bool redraw_ = true;
  // The readable view (term_readable.h): chosen by Ctrl+F6, else on where the cells are coarse.
  std::optional<bool> readable_choice_;
  bool readable_ = false;  // shown in the last frame
};

}  // namespace qdv
