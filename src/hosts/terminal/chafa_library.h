// libchafa loaded when a picture is first drawn in cells, not when the program starts: a
// run on the stream, as a gallery, in a window, or in a terminal that shows pictures as
// pixels never maps libchafa, GLib and PCRE2, nor runs their start-up. The cells are drawn
// through `chafa`, a table of the functions term_cells.cpp uses, filled from libchafa.so.0
// by LoadChafa (hosts/common/shared_library.h); the compiler checks every entry against
// libchafa's own header.
#pragma once

#include <chafa.h>

#include <string>

#include "hosts/common/shared_library.h"

namespace qdv {

// clang-format off
#define QDV_CHAFA_FUNCTIONS(X)                                                                                  \
  X(canvas_config_new) X(canvas_config_set_canvas_mode) X(canvas_config_set_color_space)                      \
  X(canvas_config_set_dither_mode) X(canvas_config_set_geometry) X(canvas_config_set_pixel_mode)              \
  X(canvas_config_set_preprocessing_enabled) X(canvas_config_set_symbol_map) X(canvas_config_set_work_factor) \
  X(canvas_config_unref) X(canvas_draw_all_pixels) X(canvas_get_char_at) X(canvas_get_colors_at)              \
  X(canvas_new) X(canvas_unref) X(set_n_threads) X(symbol_map_add_by_tags) X(symbol_map_new)                  \
  X(symbol_map_remove_by_tags) X(symbol_map_unref)
// clang-format on

struct ChafaLibrary {
#define QDV_CHAFA_SLOT(name) decltype(&::chafa_##name) name = nullptr;
  QDV_CHAFA_FUNCTIONS(QDV_CHAFA_SLOT)
#undef QDV_CHAFA_SLOT
};

// libchafa's functions; every one is null until LoadChafa has succeeded.
extern ChafaLibrary chafa;

// Loads libchafa and binds every function of `chafa`, the first time; true when all are
// there. Otherwise false, with the reason (the loader's message, or the missing functions)
// in `error` when given; `chafa` is then left empty.
bool LoadChafa(std::string* error = nullptr);

}  // namespace qdv
