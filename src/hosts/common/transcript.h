// The console's output as a transcript on a byte stream (standard output): the bytes as
// the console wrote them, except that where a mode set cleared the screen while a line was
// still open, the transcript starts a new line first, as the screen did.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace qdv {

class Video;

class Transcript {
 public:
  Transcript(const Video& video, std::function<void(std::string_view)> out);
  void Write(std::string_view bytes);
  // Ends an open line (before other output, or at the end of the run).
  void EndLine();
  bool AtLineStart() const { return at_line_start_; }

 private:
  const Video& video_;
  std::function<void(std::string_view)> out_;
  uint32_t mode_sets_seen_;
  bool at_line_start_ = true;
};

}  // namespace qdv
