/*
 * Composes one terminal frame per call and returns the bytes that move the terminal towards it.
 * The machine's picture is kept in content_ between calls; next_ is a copy of it with the study
 * panel added, and is sent by comparison with shown_. Work that the budget or the picture interval
 * leaves over is remembered in redraw_, which makes the following call compose again from the
 * newest snapshot.
 */
#include "hosts/terminal/term_frames.h"

#include <algorithm>
#include <utility>

#include "hosts/terminal/term_pictures.h"
#include "hosts/terminal/term_readable.h"

namespace qdv {

std::optional<std::string> TermFrames::Next(const Video& video, TermStudyPanel& panel, const TextRecord& texts,
                                            const TermSize& size, size_t budget,
                                            std::chrono::steady_clock::time_point last_sent, bool pending) {
  if (std::string piece; pictures_.Continue(budget, piece)) return piece;  // whole first
  const uint64_t seq = video.PublishedSeq();
  const StudyLayout layout = panel.Plan(size.cols, size.rows);
  const bool panel_due = panel.Due(layout);
  // A change of the panel alone keeps the picture's cells as they were composed.
  const bool new_frame = seq != shown_seq_ || redraw_ || !(layout == content_layout_) || panel.CursorMoved();
  if (!new_frame && !pending && !panel_due) return std::nullopt;
  const bool pixels = method_ == GraphicsMethod::Kitty || method_ == GraphicsMethod::Sixel;
  if (new_frame) {
    // The number comes from the copy itself, not from seq, since a newer frame may be published
    // between the two calls.
    shown_seq_ = video.CopySnapshot(*frame_);
    if (pixels) panel.MarkPicture(*frame_);
    ComposeGrid(*frame_, layout.cols, layout.rows, CellMethodOf(method_), view_, content_, pixels);
    content_layout_ = layout;
    readable_ = frame_->mode != VideoMode::Text80x25 && !pixels &&
                readable_choice_.value_or(CellsTooCoarseForText(*frame_, content_));
    if (readable_) OverlayTexts(*frame_, texts.Texts(), content_);
  }
  // The panel is drawn into the copy, so a change of the panel alone starts from cells without the
  // old panel.
  next_ = content_;
  const bool graphics = frame_->mode != VideoMode::Text80x25;
  const bool picture = graphics && pixels && next_.cells.empty() && next_.term_cols >= kMinPictureCols &&
                       next_.term_rows >= kMinPictureRows;
  panel.Compose(layout, *frame_, graphics && !pixels, next_);
  const bool full = !next_.SameShape(shown_);
  std::string output;
  if (picture) {
    const bool sixel = method_ == GraphicsMethod::Sixel;
    const PicturePlace place =
        PlacePicture(layout.cols, layout.rows, size.cell_w, size.cell_h, sixel ? kMaxSixelWidth : kMaxPictureWidth,
                     sixel ? kMaxSixelHeight : kMaxPictureHeight);
    const bool changed = full || pictures_.Changed(*frame_, place);
    if (changed && std::chrono::steady_clock::now() - last_sent < kPictureInterval && !full) {
      // shown_seq_ already counts this snapshot as taken, so without the flag the next call could
      // find nothing new and the picture would stay unsent.
      redraw_ = true;  // sent a little later
      return std::nullopt;
    }
    bool done = grid_parts_.Send(shown_, next_, budget, colors_, output);  // the panel, or a clear
    // Send stands left of && so that it runs even when the cells are unfinished. The min keeps the
    // unsigned subtraction from wrapping: a budget of 1024 with 1100 bytes already written leaves
    // 0.
    if (changed) done = pictures_.Send(*frame_, place, full, budget - std::min(budget, output.size()), output) && done;
    redraw_ = !done;  // the rest with the next frame
  } else {
    if (pictures_.Shown()) {
      pictures_.Hide();
      if (!full) shown_ = TermGrid{};  // the cells under a sixel picture are drawn again
      if (method_ == GraphicsMethod::Kitty) output = kKittyDeleteAll;
    }
    redraw_ = !grid_parts_.Send(shown_, next_, budget, colors_, output);
  }
  return output;
}

}  // namespace qdv
