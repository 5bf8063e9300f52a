/*
 * Compares the video's mode-set count with the last one seen before each non-empty write, so a
 * line left open by a mode set is closed once, ahead of the new bytes.
 */
#include "hosts/common/transcript.h"

#include "machine/video.h"

namespace qdv {

Transcript::Transcript(const Video& video, std::function<void(std::string_view)> out)
    : video_(video), out_(std::move(out)), mode_sets_seen_(video.ModeSets()) {}

void Transcript::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (video_.ModeSets() != mode_sets_seen_) {
    mode_sets_seen_ = video_.ModeSets();
    EndLine();
  }
  out_(bytes);
  at_line_start_ = bytes.back() == '\n';
}

void Transcript::EndLine() {
  if (!at_line_start_) out_("\n");
  at_line_start_ = true;
}

}  // namespace qdv
