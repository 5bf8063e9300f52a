// The gallery: runs the real program on a machine with virtual time and writes a PNG of
// every page as the user leaves it (at every ReadKey of the program, and at the first
// CloseGraph). It answers the mode prompt with the mode key and presses Space whenever the
// program has polled KeyPressed `polls` times in a row with no key.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "animation.h"
#include "machine/keyboard.h"
#include "platform/trace.h"
#include "runner/page_title.h"

namespace qdv {

class Machine;

struct GalleryOptions {
  int mode = 0;                          // the key of the mode prompt, typed at the first wait for a key; -1: none
  void (*program)() = nullptr;           // the routine run (nullptr: qdvdemo's whole program)
  std::string name = "qdvdemo-gallery";  // what its messages start with
  uint32_t seed = 1;
  int polls = 600;
  std::string out_dir = "gallery";
  std::string contact_file;  // empty: no contact sheet
  // Paced run; an APNG of every animated page instead of the still pages, and Space as
  // soon as a page only waits or has been recorded for its length (animation.h).
  bool animate = false;
};

struct GalleryPage {
  int number = 0;
  std::string title;  // the page's window title, or what a text page shows
  std::string path;   // the file written
  int width = 0, height = 0;
  std::vector<uint8_t> indexes;  // kept only for a contact sheet: a page's pixels are in its file
  std::array<uint8_t, 768> rgb{};
};

class Gallery : public CallObserver, public KeySource {
 public:
  Gallery(Machine& machine, const GalleryOptions& options);

  void Before(const TraceCall& call) override;
  void OnEmpty(Keyboard& keyboard, bool blocking) override;

  const std::vector<GalleryPage>& pages() const { return pages_; }
  bool ok() const { return ok_; }
  // Lines the gallery prints (one per file), for the transcript.
  void SetLinePrinter(void (*print)(const std::string&)) { print_ = print; }

 private:
  void WritePage();
  void WriteAnimation(const GalleryPage& page);

  Machine& machine_;
  GalleryOptions options_;
  AnimationRecorder animation_;
  std::vector<GalleryPage> pages_;
  std::vector<uint8_t> indexes_;  // a text page being written, reused (a fresh one costs page faults)
  PageTitle title_;
  bool closed_once_ = false;
  bool mode_key_sent_ = false;
  int empty_polls_ = 0;
  long blocking_reads_ = 0;
  bool ok_ = true;
  void (*print_)(const std::string&) = nullptr;
};

// "SetAspectRatio demonstration" -> "setaspectratio-demonstration".
std::string Slug(const std::string& title);

}  // namespace qdv
