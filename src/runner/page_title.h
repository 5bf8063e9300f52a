// The title of the page on screen, from the program's calls: after a cleared screen (or a
// mode set) the first text drawn at a place is the window's title line.
#pragma once

#include <string>

#include "platform/trace.h"

namespace qdv {

class PageTitle {
 public:
  // Every call, before it runs.
  void See(const TraceCall& call);
  // The title; empty until the page has drawn it.
  const std::string& title() const { return title_; }

 private:
  std::string title_;
  bool pending_ = true;
};

}  // namespace qdv
