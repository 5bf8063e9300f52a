/*
 * Collects one page's screens as scaled RGB frames and encodes them as an APNG. Before counts
 * polls and turns ahead of each call, then has Sample take a newly published screen when one is
 * due. A frame's duration is known only once its successor arrives, so Sample fills in the
 * previous one and Write the last. StartPage separates pages: it clears the counters and keeps the
 * old picture for Sample to compare with.
 */
#include "animation.h"

#include <algorithm>

#include "hosts/common/render.h"
#include "machine/machine.h"

namespace qdv {

void AnimationRecorder::Before(const TraceCall& call) {
  if (call.name == "KeyPressed") {
    polls_in_a_row_ = calls_since_poll_ == 0 ? polls_in_a_row_ + 1 : 1;
    idle_poll_ = polls_in_a_row_ >= kIdlePolls;
    after_poll_ = true;
    calls_since_poll_ = 0;
  } else if (call.name != "ReadKey") {
    // Only the first call after a poll counts: poll, draw, draw, poll, draw makes two turns. Calls
    // before the page's first poll make none.
    if (after_poll_ && calls_since_poll_ == 0) ++turns_;
    ++calls_since_poll_;
    polls_in_a_row_ = 0;
    idle_poll_ = false;
  }
  const uint64_t now = machine_.clock().NowMicros();
  // A screen published too soon after the last frame stays pending, because only Sample advances
  // last_seq_, and a later call picks it up.
  if ((!started_ || now - start_us_ < kLengthMicros) && machine_.video().PublishedSeq() != last_seq_ &&
      (frames_.empty() || now - last_frame_us_ >= kFrameMicros))
    Sample(now);
}

void AnimationRecorder::Sample(uint64_t now) {
  static VideoSnapshot frame;  // large; one is enough
  last_seq_ = machine_.video().CopySnapshot(frame);
  std::vector<uint8_t> indexes;
  int width = 0, height = 0;
  RenderIndexed(frame, true, indexes, width, height);
  // A page whose file began in text mode starts it anew when graphics starts (a program that
  // starts graphics on its first page): the text screen before is left out.
  const bool text = frame.mode == VideoMode::Text80x25;
  if (!frames_.empty() && text_first_ && !text) frames_.clear();
  if (frames_.empty()) {
    if (indexes == before_ || std::all_of(indexes.begin(), indexes.end(), [&](uint8_t i) { return i == indexes[0]; }))
      return;  // still the page before, or the blank screen
    width_ = width;
    height_ = height;
    text_first_ = text;
    start_us_ = now;
    started_ = true;
  } else if (width != width_ || height != height_) {
    return;
  }
  uint8_t palette[768];
  DacToRgb(frame.dac, palette);
  AnimationFrame f;
  f.rgb.resize(size_t{kWidth} * kHeight * 3);
  uint8_t* out = f.rgb.data();
  for (int y = 0; y < kHeight; ++y) {
    // At height 200, y 0 to 2 give row 0 and y 3 and 4 give row 1.
    const uint8_t* row = indexes.data() + static_cast<size_t>(y * height / kHeight) * width;
    for (int x = 0; x < kWidth; ++x, out += 3) {
      const uint8_t* rgb = palette + row[x * width / kWidth] * 3;
      out[0] = rgb[0];
      out[1] = rgb[1];
      out[2] = rgb[2];
    }
  }
  if (!frames_.empty()) frames_.back().millis = static_cast<uint32_t>((now - last_frame_us_) / 1000);
  frames_.push_back(std::move(f));
  last_frame_us_ = now;
}

bool AnimationRecorder::Done() const { return started_ && machine_.clock().NowMicros() - start_us_ >= kLengthMicros; }

bool AnimationRecorder::Write(const std::string& path) {
  if (frames_.empty()) return false;
  const uint64_t end = std::min(machine_.clock().NowMicros(), start_us_ + kLengthMicros);
  frames_.back().millis = static_cast<uint32_t>((end > last_frame_us_ ? end - last_frame_us_ : 0) / 1000);
  // A page written within a millisecond of its last frame would otherwise give that frame no
  // duration.
  if (frames_.back().millis == 0) frames_.back().millis = kFrameMicros / 1000;
  const std::string bytes = EncodeApng(kWidth, kHeight, frames_);
  return !bytes.empty() && WriteBytesToFile(path, bytes);
}

void AnimationRecorder::StartPage() {
  frames_.clear();
  start_us_ = machine_.clock().NowMicros();
  started_ = false;
  static VideoSnapshot frame;                        // large; one is enough
  // Taking the sequence number skips the old screen itself; before_ catches the same picture
  // published again.
  last_seq_ = machine_.video().CopySnapshot(frame);  // what is shown now is the page before
  int width = 0, height = 0;
  RenderIndexed(frame, true, before_, width, height);
  turns_ = 0;
  calls_since_poll_ = 0;
  polls_in_a_row_ = 0;
  after_poll_ = false;
  idle_poll_ = false;
}

}  // namespace qdv
