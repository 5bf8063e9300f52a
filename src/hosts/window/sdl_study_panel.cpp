// Study mode in the window.
#include "hosts/window/sdl_study_panel.h"

#include <algorithm>

#include "hosts/window/sdl_library.h"
#include "hosts/window/sdl_screen.h"

namespace qdv {
namespace {

constexpr SDL_Color kOutline{255, 64, 255, 255};
constexpr auto kRedrawEvery = std::chrono::milliseconds(33);  // a running program's panel, 30 times a second

// The outline's rectangles in the window: around the changed pixels, just outside them,
// two window pixels thick.
std::vector<SDL_Rect> OutlineRects(const PixelBox& box, const SDL_Rect& picture, int src_w, int src_h) {
  auto x_at = [&](int x) { return picture.x + x * picture.w / src_w; };
  auto y_at = [&](int y) { return picture.y + y * picture.h / src_h; };
  const int x1 = x_at(box.x1), y1 = y_at(box.y1), x2 = x_at(box.x2 + 1), y2 = y_at(box.y2 + 1);
  const int w = x2 - x1 + 4, h = y2 - y1 + 4;
  return {SDL_Rect{x1 - 2, y1 - 2, w, 2}, SDL_Rect{x1 - 2, y2, w, 2}, SDL_Rect{x1 - 2, y1, 2, h - 4},
          SDL_Rect{x2, y1, 2, h - 4}};
}

}  // namespace

SdlStudyPanel::~SdlStudyPanel() {
  if (texture_) sdl.DestroyTexture(texture_);
}

bool SdlStudyPanel::Handle(HostAction action, SDL_Window* window, bool fullscreen) {
  switch (action) {
    case HostAction::StudyPanel: {
      shown_ = !shown_;
      study_.TrackChanges(shown_);
      drawn_calls_ = UINT64_MAX;
      painter_.Invalidate();
      if (!fullscreen) Resize(window);
      return true;
    }
    case HostAction::StudyPause: study_.TogglePause(); return true;
    case HostAction::StudyStep: study_.Step(); return true;
    case HostAction::StudyRunToKeyWait: study_.RunToKeyWait(); return true;
    default: return false;
  }
}

// Shown, the window widens by the panel's width so that the picture keeps its size, but
// never past the display's right edge: there the picture takes the room that is left (the
// same sharp scaling, smaller). Hidden, the window takes its width from before again.
void SdlStudyPanel::Resize(SDL_Window* window) {
  int w = 0, h = 0, x = 0, y = 0;
  sdl.GetWindowSize(window, &w, &h);
  sdl.GetWindowPosition(window, &x, &y);
  SDL_Rect usable{};
  const int display = sdl.GetWindowDisplayIndex(window);
  const bool bounded = display >= 0 && sdl.GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0;
  int new_w = 0;
  if (shown_) {
    width_before_ = w;
    new_w = w + PlanStudyPanel(h).width;
    if (bounded) new_w = std::min(new_w, usable.w);
  } else {
    new_w = width_before_ > 0 ? width_before_ : std::max(w - PlanStudyPanel(h).width, kMinWindowWidth);
  }
  sdl.SetWindowSize(window, new_w, h);
  if (bounded && x + new_w > usable.x + usable.w) {
    sdl.SetWindowPosition(window, std::max(usable.x, usable.x + usable.w - new_w), y);
  }
}

void SdlStudyPanel::PointAt(int x, int y, bool inside) {
  if (!shown_) return;
  const bool over = inside && src_w_ > 0 && src_h_ > 0 && x >= picture_.x && y >= picture_.y &&
                    x < picture_.x + picture_.w && y < picture_.y + picture_.h;
  if (over) study_.Point((x - picture_.x) * src_w_ / picture_.w, (y - picture_.y) * src_h_ / picture_.h);
  else study_.Unpoint();
  pointer_moved_ = true;
}

bool SdlStudyPanel::Due(std::chrono::steady_clock::time_point now) {
  if (!shown_) return false;
  if (pointer_moved_) return true;
  const StudyView view = study_.View();
  const bool outline = !outline_.Box(view, now).Empty();
  if (view.held != drawn_held_ || drawn_calls_ == UINT64_MAX) return true;  // paused or going on: at once
  if (now - drawn_at_ < kRedrawEvery) return false;
  return view.calls_done != drawn_calls_ || outline != drawn_outline_;
}

// The record now; whether to paint the panel from it: at once when the program is held or
// goes on, else at most every kRedrawEvery (the picture may be presented more often).
StudyView SdlStudyPanel::Look() {
  StudyView view = study_.View();
  drawn_at_ = std::chrono::steady_clock::now();
  pointer_moved_ = false;
  paint_ =
      view.held || view.held != drawn_held_ || drawn_calls_ == UINT64_MAX || drawn_at_ - painted_at_ >= kRedrawEvery;
  if (paint_) painted_at_ = drawn_at_;
  drawn_calls_ = view.calls_done;
  drawn_held_ = view.held;
  return view;
}

void SdlStudyPanel::Draw(SDL_Renderer* renderer, int out_w, int out_h, const SDL_Rect& picture, int src_w, int src_h,
                         bool graphics) {
  if (!shown_) return;
  const StudyView view = Look();
  const PixelBox box = outline_.Box(view, drawn_at_);
  drawn_outline_ = !box.Empty();
  picture_ = picture;
  src_w_ = graphics ? src_w : 0;
  src_h_ = graphics ? src_h : 0;
  if (graphics && !box.Empty() && src_w > 0 && src_h > 0) {
    sdl.SetRenderDrawColor(renderer, kOutline.r, kOutline.g, kOutline.b, kOutline.a);
    const std::vector<SDL_Rect> rects = OutlineRects(box, picture, src_w, src_h);
    sdl.RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
  }
  const PanelGeometry g = PlanStudyPanel(out_h);
  if (!texture_ || texture_w_ != g.width || texture_h_ != g.height) {
    if (texture_) sdl.DestroyTexture(texture_);
    texture_ = sdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, g.width, g.height);
    if (!texture_) return;
    sdl.SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    texture_w_ = g.width;
    texture_h_ = g.height;
    painter_.Invalidate();
    paint_ = true;
  }
  const PanelPainter::Rows rows = paint_ ? painter_.Paint(view, g) : PanelPainter::Rows{};
  if (rows.y2 > rows.y1) {
    const SDL_Rect part{0, rows.y1, g.width, rows.y2 - rows.y1};
    sdl.UpdateTexture(texture_, &part, painter_.pixels().data() + static_cast<size_t>(rows.y1) * g.width, g.width * 4);
  }
  const SDL_Rect dest{out_w - g.width, 0, g.width, g.height};
  sdl.RenderCopy(renderer, texture_, nullptr, &dest);
}

void SdlStudyPanel::BeforeSoftPicture(SoftPicture& soft) {
  if (!soft_outline_.Empty()) soft.Touch(soft_outline_.y1 - 1, soft_outline_.y2 + 1);
}

void SdlStudyPanel::DrawSoftly(uint32_t* fb, int pitch, int out_w, int out_h, const SDL_Rect& picture, int src_w,
                               int src_h, bool graphics, std::vector<SDL_Rect>& rects) {
  const int stride = pitch / 4;
  const StudyView view = Look();
  const PixelBox box = graphics && src_w > 0 && src_h > 0 ? outline_.Box(view, drawn_at_) : PixelBox{};
  drawn_outline_ = !box.Empty();
  picture_ = picture;
  src_w_ = graphics ? src_w : 0;
  src_h_ = graphics ? src_h : 0;
  const PanelGeometry g = PlanStudyPanel(out_h);
  const int panel_x = out_w - g.width;
  if (panel_x < 0) return;
  soft_outline_ = box;  // the old one's rows were drawn again with the picture
  if (!box.Empty()) {
    // Inside the picture only: its rows are what the picture draws again.
    const uint32_t colour = uint32_t{kOutline.r} << 16 | uint32_t{kOutline.g} << 8 | kOutline.b;
    for (const SDL_Rect& r : OutlineRects(box, picture, src_w, src_h)) {
      SDL_Rect part;
      if (!sdl.IntersectRect(&r, &picture, &part)) continue;
      for (int y = part.y; y < part.y + part.h; ++y)
        std::fill_n(fb + static_cast<size_t>(y) * stride + part.x, part.w, colour);
      rects.push_back(part);
    }
  }
  const PanelPainter::Rows rows = paint_ ? painter_.Paint(view, g) : PanelPainter::Rows{};
  for (int y = rows.y1; y < rows.y2; ++y) {
    const uint32_t* src = painter_.pixels().data() + static_cast<size_t>(y) * g.width;
    std::copy(src, src + g.width, fb + static_cast<size_t>(y) * stride + panel_x);
  }
  if (rows.y2 > rows.y1) rects.push_back(SDL_Rect{panel_x, rows.y1, g.width, rows.y2 - rows.y1});
}

}  // namespace qdv
