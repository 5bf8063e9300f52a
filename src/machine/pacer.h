// The pace of an emulated period machine. Every library call costs a fixed emulated time
// and every pixel written a further one; when the program runs ahead of real time its
// thread sleeps. The pacer also decides when the program thread publishes a frame for the
// host. Disabled (the stream host, the gallery, tests), it costs nothing.
//
// Conventions: the debt is emulated time not yet matched by the clock; it is paid in
// sleeps of at least 1 ms. While the program draws, a frame is published about every 8 ms
// and never more often (also in the middle of a long sleep); before every wait, when
// anything changed since the last one. Calls of no pixels may change the screen too (a
// palette, a mode, text), so they count as drawing, except the charge of a key poll, key
// read or delay, which the pacer is told about beforehand. Time the program is
// behind (a slow host, a key wait) is forgiven beyond a small credit, so it never races to
// catch up. On a virtual clock "sleeping" advances the clock, which makes the pace
// testable without real time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace qdv {

class Clock;
class Keyboard;
class Video;

class Pacer {
 public:
  // The speeds a host may choose, in per cent of the period machine's; 0 is unlimited (no
  // pacing, frames still published at the display rate).
  static constexpr int kSpeedPercents[] = {25, 35, 50, 70, 100, 140, 200, 280, 400, 560, 800, 1130, 1600, 0};
  static constexpr int kUnlimited = 0;
  static constexpr int kDefaultSpeed = 100;
  static constexpr int64_t kMinSleepNs = 1'000'000;     // debt is paid in slices >= 1 ms
  static constexpr int64_t kPublishNs = 8'000'000;      // frames at most every 8 ms
  static constexpr int64_t kMaxCreditNs = 2'000'000;    // how far behind may be made up
  static constexpr int64_t kIdleWaitUs = 10'000;        // an idle poll blocks up to 10 ms

  Pacer(Clock& clock, Video& video) : clock_(clock), video_(video) {}

  void Enable(bool on);
  bool Enabled() const { return enabled_; }
  // Any thread. A percentage of the period machine's speed (clamped to 1..100000), or
  // kUnlimited.
  void SetSpeedPercent(int percent);
  int SpeedPercent() const { return speed_percent_.load(std::memory_order_relaxed); }
  // The next speed of kSpeedPercents up (delta > 0) or down from the current one; unlimited
  // is the top.
  void StepSpeed(int delta);
  // "100 %", "1600 %", "unlimited".
  static std::string SpeedLabel(int percent);

  // Program thread: one library call that wrote `pixels` pixels.
  void Charge(uint64_t pixels);
  // Program thread: about to wait (a key read, a Delay): publish a frame when anything
  // was drawn since the last one. The waiting call's own charge, which follows, does not
  // count as drawing, so the first drawing after the wait shows at once.
  void BeforeWait();
  // Program thread, at every KeyPressed before the buffer is asked (the poll's own Charge
  // follows): when nothing but polls happened since the previous one (no other call, no
  // pixel), the program is idle, so publish what is new and wait briefly for a key
  // instead of spinning. The poll's own charge does not count as drawing.
  void IdlePoll(Keyboard& keyboard);

  // Emulated costs (nanoseconds at full speed): every call, then each pixel it wrote; the
  // pixels of a call beyond the first `bulk_after_pixels` cost `ns_per_bulk_pixel` each,
  // as a period machine's block fills ran much faster than its figure drawing.
  uint32_t ns_per_call = 100'000;
  uint32_t ns_per_pixel = 25'000;
  uint32_t bulk_after_pixels = 2'000;
  uint32_t ns_per_bulk_pixel = 500;
  // The emulated cost of one call that wrote `pixels` pixels, at full speed.
  double CallCostNs(uint64_t pixels) const;

 private:
  int64_t NowNs() const;
  void SleepNs(int64_t ns);
  void Publish(int64_t now_ns);

  Clock& clock_;
  Video& video_;
  bool enabled_ = false;
  std::atomic<int> speed_percent_{kDefaultSpeed};  // set by the host thread
  int64_t debt_ns_ = 0;          // emulated time not yet matched by the clock
  int64_t last_sync_ns_ = 0;     // clock reading when the debt was last settled
  int64_t last_publish_ns_ = 0;
  bool dirty_ = true;            // charged since the last published frame
  uint32_t calls_since_poll_ = 0;  // calls other than polls since the last poll
  bool in_poll_ = false;           // IdlePoll ran; its KeyPressed's charge comes next
  bool after_wait_ = false;        // BeforeWait ran; the waiting call's charge comes next
  uint64_t pixels_since_poll_ = 0;
};

}  // namespace qdv
