// The gallery's --trace: beside every page NN-slug.png a text file NN-slug.txt with the
// calls the program made for that page, one per line in the study panel's form (identical
// calls in a row as one line with their count). A page's calls run from the call after the
// previous page was taken up to the call at which this one is taken (its key read, or the
// first CloseGraph). The same seed gives the same files.
#pragma once

#include <cstddef>
#include <string>

#include "gallery.h"
#include "runner/call_text.h"

namespace qdv {

// An observer in front of the gallery: every call goes on to it.
class TraceFiles : public CallObserver {
 public:
  explicit TraceFiles(Gallery& gallery) : gallery_(gallery) {}

  void Before(const TraceCall& call) override;
  void After(const TraceCall& call) override;
  // False once a file could not be written.
  bool ok() const { return ok_; }

 private:
  Gallery& gallery_;
  CallLines lines_;
  size_t pages_ = 0;
  bool ok_ = true;
};

}  // namespace qdv
