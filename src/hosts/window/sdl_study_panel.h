// Study mode in the window: the panel at the right of the window (which widens by the
// panel's width, so the picture keeps its size, as far as the display has room), the outline of the pixels the last
// call changed over the picture, and the study keys (Ctrl+F1 to F4).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "hosts/common/host_keys.h"
#include "hosts/common/study_panel.h"
#include "hosts/window/soft_picture.h"

namespace qdv {

class SdlStudyPanel {
 public:
  explicit SdlStudyPanel(Study& study) : study_(study) {}
  ~SdlStudyPanel();
  SdlStudyPanel(const SdlStudyPanel&) = delete;
  SdlStudyPanel& operator=(const SdlStudyPanel&) = delete;

  // A study key: Ctrl+F1 shows or hides the panel, Ctrl+F2 to Ctrl+F4 pause, step and run on to the
  // key wait. False for any other action.
  bool Handle(HostAction action, SDL_Window* window, bool fullscreen);
  bool Shown() const { return shown_; }
  // The window's contents were lost (exposed, resized): the next draw paints the whole panel.
  void Invalidate() {
    painter_.Invalidate();
    drawn_calls_ = UINT64_MAX;
  }
  // Study mode holds the program, or will at its next call.
  bool Paused() const { return study_.Paused(); }
  // The panel's width in an output `out_h` pixels high (0 when hidden).
  int Width(int out_h) const { return shown_ ? PlanStudyPanel(out_h).width : 0; }
  // The mouse at window pixel (x, y), or (outside: false) off the window: the pixel of the
  // picture under it is the one the panel describes while the program is held.
  void PointAt(int x, int y, bool inside);
  // True when the panel or the outline shows something new since the last Draw.
  bool Due(std::chrono::steady_clock::time_point now);
  // Draws the outline over the picture (`picture`: where a `src_w` x `src_h` graphics
  // frame was drawn; no outline in text mode) and the panel at the right of the output.
  void Draw(SDL_Renderer* renderer, int out_w, int out_h, const SDL_Rect& picture, int src_w, int src_h, bool graphics);
  // The same without a renderer, into the window's 32-bit framebuffer `fb` (`pitch` bytes
  // a row) over the picture `soft` drew there: only the panel's rows that changed, and the
  // outline. Call BeforeSoftPicture before the picture is drawn (the outline's old place
  // is drawn again). `rects` gets the parts of the window to update.
  void BeforeSoftPicture(SoftPicture& soft);
  void DrawSoftly(uint32_t* fb, int pitch, int out_w, int out_h, const SDL_Rect& picture, int src_w, int src_h,
                  bool graphics, std::vector<SDL_Rect>& rects);

 private:
  StudyView Look();
  void Resize(SDL_Window* window);

  Study& study_;
  bool shown_ = false;
  int width_before_ = 0;  // the window's width before the panel widened it
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0, texture_h_ = 0;
  PanelPainter painter_;
  ChangeOutline outline_;
  PixelBox soft_outline_;  // the outline drawn into the framebuffer last
  SDL_Rect picture_{};     // where the last draw put the picture, and the frame's size
  int src_w_ = 0, src_h_ = 0;
  bool pointer_moved_ = false;
  uint64_t drawn_calls_ = UINT64_MAX;
  bool drawn_held_ = false, drawn_outline_ = false;
  bool paint_ = true;  // this present paints the panel
  std::chrono::steady_clock::time_point drawn_at_{}, painted_at_{};
};

}  // namespace qdv
