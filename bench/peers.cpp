// The peers a user might pick instead, drawing the pairs' figures into 8-bit surfaces of
// 320 x 200: SDL2_gfx through SDL's software renderer onto an indexed surface (render
// batching on, one flush per unit), cairo on an A8 image with antialiasing off, pixman on
// an a8 image.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "figures.h"
#include "pairs.h"

namespace qdv::bench {
namespace {

// Palette entry 15 exactly (SDL maps a colour to the first entry that matches), opaque (no
// blending); SDL2_gfx colours are 0xAABBGGRR.
constexpr Uint32 kSdlColor = 0xFF0F0F0Fu;

// An 8-bit surface with a grey palette (entry i is (i, i, i)) and a software renderer.
struct SdlSurface {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SdlSurface() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
    if (!surface) std::abort();
    SDL_Color colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = SDL_Color{Uint8(i), Uint8(i), Uint8(i), 255};
    SDL_SetPaletteColors(surface->format->palette, colors, 0, 256);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) std::abort();
  }
  // The renderer draws into the surface, so it goes first.
  ~SdlSurface() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// The lambda shares ownership of the surface, which therefore outlives this function. Nothing
// clears it between units: each draws over the pixels of the one before.
template <class Draw>
Batch Sdl(Draw draw) {
  auto s = std::make_shared<SdlSurface>();
  return Repeat([s, draw] {
    draw(s->renderer);
    // With batching, draw calls may only be queued when draw returns; the flush makes their
    // rasterising part of the unit.
    SDL_RenderFlush(s->renderer);
  });
}

// The initializers run in declaration order, so surface must stay above cr, which is created from
// it.
struct CairoImage {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  CairoImage() {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    // An A8 surface keeps only alpha, so this opaque black writes 255 to the pixels it covers.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
  }
  ~CairoImage() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// All units share one context, so a draw has to leave the path empty for the next; cairo_fill and
// cairo_stroke do that themselves.
template <class Draw>
Batch Cairo(Draw draw) {
  auto c = std::make_shared<CairoImage>();
  return Repeat([c, draw] { draw(c->cr); });
}

// The image draws straight into bits without owning them: bits must be declared first, and the
// destructor releases the image before the vector goes. The last argument is the row stride in
// bytes, which pixman wants as a multiple of 4; one byte per pixel makes it kWidth.
struct PixmanImage {
  std::vector<uint32_t> bits = std::vector<uint32_t>(kScreenBytes / 4);
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight, bits.data(), kWidth);
  ~PixmanImage() { pixman_image_unref(image); }
};

// A circle of radius r (or an ellipse rx, ry) round pixel centres, closed.
void CairoEllipse(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  // Pixel x covers x to x + 1 in cairo's coordinates, so its centre lies at x + 0.5.
  cairo_translate(cr, x + 0.5, y + 0.5);
  cairo_scale(cr, rx, ry);
  // cairo_arc first draws a line from the current point if there is one, so the path must be empty
  // on entry.
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path survives the restore but the scaling does not: a later stroke has a pen one pixel
  // wide, not one stretched by rx and ry.
  cairo_restore(cr);
}

// The slice from 30 to 300 degrees, counter-clockwise on the screen.
void CairoPie(cairo_t* cr) {
  cairo_move_to(cr, kCx + 0.5, kCy + 0.5);
  // Cairo's y axis points down, so positive angles turn clockwise on the screen. Negating them and
  // running from -30 down to -300 gives the 270 degrees counter-clockwise; the arc call also adds
  // the line from the centre to its start.
  cairo_arc_negative(cr, kCx + 0.5, kCy + 0.5, kRadius, -30 * M_PI / 180, -300 * M_PI / 180);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void AddSdlAndCairo(Pair& pair, Batch sdl, Batch cairo) {
  pair.peers.emplace_back("SDL2_gfx", std::move(sdl));
  pair.peers.emplace_back("cairo", std::move(cairo));
}

}  // namespace

// Chooses the peers by the name the pair was registered under, and repeats that pair's figure with
// its sizes. A name that matches no branch gets no peers and no error, so renaming a pair means
// changing it here too.
void AttachPeers(const std::string& name, Pair& pair) {
  if (name == "Lines1000") {
    const std::vector<Segment> lines = RandomSegments();
    AddSdlAndCairo(pair, Sdl([lines](SDL_Renderer* r) {
                     for (const Segment& l : lines) lineColor(r, l.x1, l.y1, l.x2, l.y2, kSdlColor);
                   }),
                   Cairo([lines](cairo_t* cr) {
                     for (const Segment& l : lines) {
                       cairo_move_to(cr, l.x1 + 0.5, l.y1 + 0.5);
                       cairo_line_to(cr, l.x2 + 0.5, l.y2 + 0.5);
                       cairo_stroke(cr);
                     }
                   }));
  } else if (name == "RoundCircles") {
    const std::vector<RoundCircle> circles = RoundCircles();
    AddSdlAndCairo(pair, Sdl([circles](SDL_Renderer* r) {
                     for (const RoundCircle& c : circles) circleColor(r, c.x, c.y, static_cast<Sint16>(c.r), kSdlColor);
                   }),
                   Cairo([circles](cairo_t* cr) {
                     for (const RoundCircle& c : circles) {
                       // A radius of 0 would make the scaling matrix singular and put the context
                       // into a lasting error state, in which later draws do nothing; 0.01 avoids
                       // that.
                       CairoEllipse(cr, c.x, c.y, std::max<double>(c.r, 0.01), std::max<double>(c.r, 0.01));
                       cairo_stroke(cr);
                     }
                   }));
  } else if (name == "FillEllipse20") {
    AddSdlAndCairo(pair, Sdl([](SDL_Renderer* r) { filledEllipseColor(r, kCx, kCy, kRadius, kRadius, kSdlColor); }),
                   Cairo([](cairo_t* cr) {
                     CairoEllipse(cr, kCx, kCy, kRadius, kRadius);
                     cairo_fill(cr);
                   }));
  } else if (name == "Sector20" || name == "PieSlice20") {
    // 270 degrees, as the library's slice from 30 to 300 (SDL2_gfx's angles run clockwise).
    AddSdlAndCairo(pair, Sdl([](SDL_Renderer* r) { filledPieColor(r, kCx, kCy, kRadius, 60, 330, kSdlColor); }),
                   Cairo(CairoPie));
  } else if (name == "FillPoly20") {
    const std::vector<Corner> corners = Pentagon();
    Sint16 vx[5], vy[5];
    for (int k = 0; k < 5; ++k) vx[k] = corners[k].x, vy[k] = corners[k].y;
    AddSdlAndCairo(pair, Sdl([vx, vy](SDL_Renderer* r) { filledPolygonColor(r, vx, vy, 5, kSdlColor); }),
                   Cairo([corners](cairo_t* cr) {
                     // On an empty path the first cairo_line_to acts as a move, so no corner needs
                     // special handling.
                     for (const Corner& c : corners) cairo_line_to(cr, c.x + 0.5, c.y + 0.5);
                     cairo_close_path(cr);
                     cairo_fill(cr);
                   }));
    auto p = std::make_shared<PixmanImage>();
    std::vector<pixman_triangle_t> fan;
    auto fixed = [](const Corner& c) {
      return pixman_point_fixed_t{pixman_double_to_fixed(c.x + 0.5), pixman_double_to_fixed(c.y + 0.5)};
    };
    // Three triangles share corner 0: (0, 1, 2), (0, 2, 3) and (0, 3, 4). Such a fan covers
    // exactly the polygon only while it is convex.
    for (int k = 1; k + 1 < 5; ++k) fan.push_back({fixed(corners[0]), fixed(corners[k]), fixed(corners[k + 1])});
    pair.peers.emplace_back(
        "pixman", Repeat([p, fan] { pixman_add_triangles(p->image, 0, 0, static_cast<int>(fan.size()), fan.data()); }));
  } else if (name == "BarFullScreen" || name == "Bar41x41") {
    const bool whole = name == "BarFullScreen";
    // The library's bar includes both corners: 140 to 180 and 80 to 120 are 41 pixels each way.
    const int x = whole ? 0 : 140, y = whole ? 0 : 80, w = whole ? kWidth : 41, h = whole ? kHeight : 41;
    pair.peers.emplace_back("cairo", Cairo([=](cairo_t* cr) {
                              cairo_rectangle(cr, x, y, w, h);
                              cairo_fill(cr);
                            }));
    auto p = std::make_shared<PixmanImage>();
    // pixman_fill counts its stride in 32-bit words, hence kWidth / 4, unlike the byte stride the
    // image was created with.
    pair.peers.emplace_back("pixman",
                            Repeat([p, x, y, w, h] { pixman_fill(p->bits.data(), kWidth / 4, 8, x, y, w, h, 9); }));
  } else if (name == "PutImageFullScreen") {
    // A source of noise (a clear one would let a peer skip the work).
    auto from = std::make_shared<PixmanImage>(), to = std::make_shared<PixmanImage>();
    auto* bytes = reinterpret_cast<uint8_t*>(from->bits.data());
    // The same formula as the noise of the library's pair; for example, i = 200 gives 2600 + 1 =
    // 2601, stored as 41.
    for (int i = 0; i < kScreenBytes; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + (i >> 7));
    pair.peers.emplace_back("pixman", Repeat([from, to] {
                              pixman_image_composite32(PIXMAN_OP_SRC, from->image, nullptr, to->image, 0, 0, 0, 0, 0, 0,
                                                       kWidth, kHeight);
                            }));
    auto c = std::make_shared<CairoImage>();
    auto source = std::shared_ptr<cairo_surface_t>(
        cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_A8, kWidth, kHeight, kWidth), cairo_surface_destroy);
    cairo_surface_mark_dirty(source.get());
    // The cairo source wraps the bytes of from without copying them, so the lambda holds from only
    // to keep them alive.
    pair.peers.emplace_back("cairo", Repeat([c, source, from] {
                              // SOURCE replaces the target's alpha; the default OVER would blend
                              // the noise into what earlier units left.
                              cairo_set_operator(c->cr, CAIRO_OPERATOR_SOURCE);
                              cairo_set_source_surface(c->cr, source.get(), 0, 0);
                              cairo_paint(c->cr);
                            }));
  }
}

}  // namespace qdv::bench
