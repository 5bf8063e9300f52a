// qdvdemo-gallery [--mode 0|1] [--seed N] [--polls P] [--out DIR] [--contact FILE] [--animate] [--trace]
// Runs the program and writes a PNG of every page; prints the console transcript and one
// line per file; exits with the program's exit code, or 2 for bad options, an unwritable
// output directory or a file that could not be written (the run then stops, says on
// standard error what failed, and leaves no partly written file: each is written under a
// temporary name and renamed when complete).
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/common/data_location.h"
#include "hosts/common/start_up.h"
#include "run_gallery.h"

namespace {

bool ParseNumber(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno || !end || *end || end == text || v < min || v > max) return false;
  out = v;
  return true;
}

constexpr const char* kUsage =
    "Usage: qdvdemo-gallery [--mode 0|1] [--seed N] [--polls P] [--out DIR] [--contact FILE] [--animate]\n"
    "                       [--trace]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "Runs qdvdemo on a virtual clock and writes every page as a PNG file: at every key read\n"
      "of the program (the page as the user leaves it) and when graphics is first closed.\n"
      "It answers the mode prompt with the mode key and presses Space whenever the program\n"
      "has polled for a key P times in a row. It prints the console transcript and one line\n"
      "per file, and exits with the program's exit code.\n"
      "\n"
      "Options:\n"
      "  --mode 0|1      the mode: 0 is 320 x 200, 1 is 320 x 400 (default 0)\n"
      "  --seed N        the seed the program's Randomize gives; the same seed gives the\n"
      "                  same files, byte for byte (default 1)\n"
      "  --polls P       empty key polls before Space is pressed (default 600)\n"
      "  --out DIR       where the pages go, as NN-slug.png (default gallery): graphics\n"
      "                  pages as 8-bit indexed PNGs at 1:1 with the palette of the\n"
      "                  moment, text pages at 720 x 400\n"
      "  --contact FILE  also one PNG of every page, tiled at 4:3 with its number and title\n"
      "  --animate       runs at the period PC's pace (still on the virtual clock) and writes\n"
      "                  NN-slug-animated.png, an animated PNG of the first four seconds of\n"
      "                  every animated page at 640 x 480 (4:3, as the window shows it),\n"
      "                  from the page's first drawn frame, instead of the still pages\n"
      "  --trace         also NN-slug.txt beside every page: the program's calls for that\n"
      "                  page, one per line, as the window's study panel shows them\n"
      "  -h, --help      prints this text\n"
      "  --version       prints the version\n"
      "\n"
      "Exit status:\n"
      "  0    the program's normal end\n"
      "  2    a bad command line, or a file that could not be written\n"
      "  n    the program's own exit code otherwise\n",
      stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qdv::PrepareProcess();  // a failed write (a closed pipe, `ulimit -f`) is a 2, not a kill
  qdv::GalleryOptions options;
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Help();
    if (arg == "--version") return std::printf("qdvdemo-gallery %s\n", QDV_VERSION) < 0 ? 1 : 0;
    const bool has_value = i + 1 < argc;
    long v = 0;
    if (arg == "--mode" && has_value && ParseNumber(argv[++i], 0, 1, v)) options.mode = static_cast<int>(v);
    else if (arg == "--seed" && has_value && ParseNumber(argv[++i], 0, UINT32_MAX, v))
      options.seed = static_cast<uint32_t>(v);
    else if (arg == "--polls" && has_value && ParseNumber(argv[++i], 1, 100000000, v))
      options.polls = static_cast<int>(v);
    else if (arg == "--out" && has_value) options.out_dir = argv[++i];
    else if (arg == "--contact" && has_value) options.contact_file = argv[++i];
    else if (arg == "--animate") options.animate = true;
    else if (arg == "--trace") trace = true;
    else return Usage();
  }
  return qdv::RunGallery({options, trace, qdv::DefaultDataDirectory(qdv::ExecutableDirectory())});
}
