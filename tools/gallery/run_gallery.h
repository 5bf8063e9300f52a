// A whole gallery run, as qdvdemo-gallery and every program's --gallery make it: the
// program on a virtual clock with the gallery's key autopilot, a PNG of every page in the
// output folder (made if missing), the console transcript and one line per file on standard
// output, and the contact sheet when asked for. A signal that ends the process meanwhile
// leaves no temporary file (atomic_file.h).
#pragma once

#include <filesystem>

#include "gallery.h"

namespace qdv {

struct GalleryRun {
  GalleryOptions options;
  bool trace = false;                    // NN-slug.txt beside every page (trace_files.h)
  std::filesystem::path data_directory;  // the machine's current directory
  KeySource* first_keys = nullptr;       // asked for keys before the autopilot (may be none)
};

// The program's exit code, or 2 when the output folder cannot be used or a file or
// standard output cannot be written (said on standard error).
int RunGallery(GalleryRun run);

}  // namespace qdv
