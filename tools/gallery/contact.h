// Contact sheets: every page of a gallery run on one picture, in order, each with its
// number and title underneath.
//
// Conventions: the cell is the size of the run's graphics pages (320 x 200 or 320 x 400),
// shown 1:1 like the gallery's own PNGs; a page of another size (the 720 x 400 text screen)
// is fitted to the cell, each cell pixel taking the brightest page pixel under it so that
// thin strokes survive. Six cells to a row on a dark grey ground; labels in the 8 x 8 ROM
// font, cut to the cell's width. The sheet is an 8-bit indexed PNG when it has at most 256
// colours (it normally has: the pages share the default palette), else 8-bit RGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gallery.h"

namespace qdv {

struct ContactSheet {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width x height x (red, green, blue)
};

// Lays out the pages; an empty list gives an empty sheet (0 x 0).
ContactSheet ComposeContactSheet(const std::vector<GalleryPage>& pages);

// Writes the contact sheet of the pages; false if there are no pages or the file cannot be
// written.
bool WriteContactSheet(const std::string& path, const std::vector<GalleryPage>& pages);

}  // namespace qdv
