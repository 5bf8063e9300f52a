/*
 * Saves the screen when the program reads a key or first closes graphics, and supplies the keys
 * that move it on. Before watches the program's calls and triggers WritePage; OnEmpty answers an
 * empty keyboard. WritePage numbers, names and stores each page, handing animated runs to
 * WriteAnimation. A failed still page or the page limit pushes a Break, and ok_ keeps any failure
 * for the caller.
 */
#include "gallery.h"

#include <cctype>
#include <cstdio>

#include "hosts/common/png_writer.h"
#include "hosts/common/render.h"
#include "hosts/common/shown_text.h"
#include "machine/machine.h"

namespace qdv {
namespace {

constexpr long kMaxBlockingReads = 100000;  // a run that only ever waits for keys is stuck
// A program that Space does not end would write a page at every key read for ever.
constexpr size_t kMaxPages = 1000;
constexpr size_t kMaxSlug = 48;

// The first non-empty row of the text screen.
std::string FirstTextRow(const VideoSnapshot& frame) {
  for (int row = 0; row < Video::kTextRows; ++row) {
    std::string s;
    for (int col = 0; col < Video::kTextCols; ++col) s.push_back(static_cast<char>(frame.text[row * 80 + col] & 0xFF));
    // The explicit length 2 makes the NUL count as blank along with the space; as a plain C string
    // the set would end before it.
    const size_t end = s.find_last_not_of(" \0", std::string::npos, 2);
    if (end != std::string::npos) return s.substr(0, end + 1);
  }
  return {};
}

}  // namespace

std::string Slug(const std::string& title) {
  std::string slug;
  // A separator is only remembered and written before the next letter or digit, so runs collapse
  // and none leads or trails: "Bob's  Box!" gives "bobs-box".
  bool dash = false;
  for (unsigned char c : title) {
    if (std::isalnum(c)) {
      if (dash && !slug.empty()) slug.push_back('-');
      slug.push_back(static_cast<char>(std::tolower(c)));
      dash = false;
    } else if (c != '\'') {
      dash = true;
    }
    // Tested after each character, so a dash and a letter added together at 47 characters leave
    // 49.
    if (slug.size() >= kMaxSlug) break;
  }
  return slug.empty() ? "untitled" : slug;
}

Gallery::Gallery(Machine& machine, const GalleryOptions& options)
    : machine_(machine), options_(options), animation_(machine) {}

void Gallery::Before(const TraceCall& call) {
  if (options_.animate) animation_.Before(call);
  title_.See(call);
  if (call.name == "ReadKey") {
    WritePage();
  } else if (call.name == "CloseGraph" && !closed_once_) {
    closed_once_ = true;
    WritePage();
  }
}

void Gallery::OnEmpty(Keyboard& keyboard, bool blocking) {
  // The mode key takes the first empty request, blocking or not, and is sent once.
  if (!mode_key_sent_ && options_.mode >= 0) {
    mode_key_sent_ = true;
    keyboard.Push(KeyWordForChar(static_cast<uint8_t>('0' + options_.mode)));
    return;
  }
  if (blocking) {
    // This count is never reset, so the limit covers the whole run.
    if (++blocking_reads_ > kMaxBlockingReads) keyboard.PushBreak();
    else keyboard.Push(KeyWordForChar(' '));
    return;
  }
  if (options_.animate) {
    if (animation_.IdlePoll() || animation_.Done()) keyboard.Push(KeyWordForChar(' '));
    return;
  }
  if (++empty_polls_ >= options_.polls) {
    empty_polls_ = 0;
    keyboard.Push(KeyWordForChar(' '));
  }
}

void Gallery::WritePage() {
  if (!ok_) return;                        // a write failed: the run is ending
  if (pages_.size() >= kMaxPages) return;  // stopped: the run is ending
  Video& video = machine_.video();
  // Being static, it is shared by all Gallery objects and overwritten by each page.
  static VideoSnapshot frame;  // large; one is enough
  if (options_.animate) {
    video.Publish();  // the recorder takes what is shown now as the page before the next
    video.CopySnapshot(frame);
  } else {
    video.Capture(frame);
  }
  GalleryPage page;
  page.number = static_cast<int>(pages_.size()) + 1;
  const bool text = frame.mode == VideoMode::Text80x25;
  page.title = text ? FirstTextRow(frame) : title_.title();
  const std::span<const uint8_t> pixels = IndexedView(frame, true, indexes_, page.width, page.height);
  DacToRgb(frame.dac, page.rgb.data());
  // The page limit of 1000 keeps the number to four digits, which fit with the terminator.
  char number[8];
  std::snprintf(number, sizeof number, "%02d", page.number);
  // Page 7, a text screen titled "Main Menu", becomes 07-text-main-menu.png.
  page.path = options_.out_dir + "/" + number + "-" + (text ? "text-" : "") + Slug(page.title) + ".png";
  std::string error;
  if (options_.animate) {
    WriteAnimation(page);
  } else if (!WriteIndexedPng(page.path, page.width, page.height, pixels, page.rgb.data(), &error)) {
    // Says what failed and ends the run (as Ctrl-Break): the later pages would fail alike.
    ok_ = false;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", options_.name.c_str(), ShownText(page.path).c_str(),
                 error.c_str());
    machine_.keyboard().PushBreak();
  } else if (print_) {
    print_(ShownText(page.path));
  }
  // The span owns no pixels and its buffers are reused for the next page, so a contact sheet needs
  // its own copy.
  if (!options_.contact_file.empty()) page.indexes.assign(pixels.begin(), pixels.end());
  // A page whose write failed is added too, so pages() can hold a path with no file.
  pages_.push_back(std::move(page));
  if (pages_.size() == kMaxPages) {
    std::fprintf(stderr,
                 "%s: %zu pages and the program has not ended: stopped as by Ctrl-Break (end its input with the "
                 "program's own ending key)\n",
                 options_.name.c_str(), kMaxPages);
    machine_.keyboard().PushBreak();
  }
}

void Gallery::WriteAnimation(const GalleryPage& page) {
  if (animation_.Animated()) {
    // Drops the four characters of ".png" that WritePage put at the end.
    const std::string path = page.path.substr(0, page.path.size() - 4) + "-animated.png";
    const bool written = animation_.Write(path);
    // One failure keeps ok_ false, and WritePage then returns at once for later pages.
    ok_ = ok_ && written;
    if (print_) print_(written ? path : "cannot write " + path);
  }
  animation_.StartPage();
}

}  // namespace qdv
