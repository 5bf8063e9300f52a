/*
 * A clear or mode set empties the title; the next non-empty DrawTextAt supplies it, and later ones
 * are ignored.
 */
#include "runner/page_title.h"

namespace qdv {

void PageTitle::See(const TraceCall& call) {
  if (call.name == "ClearScreen" || call.name == "SetGraphMode") {
    pending_ = true;
    title_.clear();
  } else if (call.name == "DrawTextAt" && pending_ && !call.text.empty()) {
    title_ = call.text;
    pending_ = false;
  }
}

}  // namespace qdv
