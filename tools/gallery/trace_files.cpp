/*
 * Gathers finished calls as text and writes them beside each page the gallery adds; the call that
 * triggered a page is added afterwards, in After, and so opens the next page's text.
 */
#include "trace_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "hosts/common/shown_text.h"

namespace qdv {

void TraceFiles::Before(const TraceCall& call) {
  gallery_.Before(call);
  const std::vector<GalleryPage>& pages = gallery_.pages();
  for (; pages_ < pages.size(); ++pages_) {
    const std::string path = std::filesystem::path(pages[pages_].path).replace_extension(".txt").string();
    std::ofstream file(path, std::ios::binary);
    file << lines_.Text();
    file.close();
    // Tested after close, so a failed final flush counts too.
    if (!file) {
      ok_ = false;
      std::fprintf(stderr, "qdvdemo-gallery: cannot write %s\n", ShownText(path).c_str());
    }
    lines_.Clear();
  }
}

void TraceFiles::After(const TraceCall& call) {
  gallery_.After(call);
  lines_.Add(CallRecorder::Stored{std::string(call.name), call.args, call.text, call.result});
}

}  // namespace qdv
