// Contact sheets: every page of a gallery run on one picture, in order, each with its
// number and title underneath.
//
// Conventions: every page is shown at 4:3 in a 480 x 360 cell, as a 4:3 display shows it
// (320 x 200 and 320 x 400 pages and the 720 x 400 text screen alike), scaled the way the
// window scales: enlarged by a whole factor, then averaged down, so that the text pages
// stay readable and thin lines do not vanish. Six cells to a row on a dark grey ground;
// labels "NN title" in the 8 x 8 ROM font under each cell, cut to the cell's width (60
// characters; the longest title has 42). The sheet is an 8-bit indexed PNG when it has at
// most 256 colours, else 8-bit RGB.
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
