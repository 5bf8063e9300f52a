// The pace of an emulated period machine. Every call the program makes is charged what it
// would have cost on that machine (PaceCosts: a cost per call, per drawing, per figure
// pixel, per byte of block transfer, per DAC register); when the program runs ahead of real
// time its thread sleeps. The pacer also decides when the program thread publishes a frame
// for the host. Disabled (the stream host, the gallery, tests), it costs nothing.
//
// Conventions: the debt is emulated time not yet matched by the clock; it is paid in
// sleeps of at least 1 ms. A call's pixels and its cost appear together: a call is charged
// once it has drawn, its whole cost is paid in one sleep, and a frame is published only
// between calls (after the payment), never while one is being paid. While the program
// draws, a frame is published about every 8 ms and never more often; before every wait,
// when anything changed since the last one. The kind of each charge says what the call
// was: work (may change the screen: a palette, a mode, text), a key poll, or a wait (a key
// read or a delay, whose time is real). Time the program is behind (a slow host, a key
// wait) is forgiven beyond a small credit, so it never races to catch up. On a virtual
// clock "sleeping" advances the clock, which makes the pace testable without real time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "machine/call_work.h"

namespace qdv {

class Clock;
class Keyboard;
class Video;

// Emulated costs at 100 %, in nanoseconds. The defaults stand for a 486DX2-66 with a
// 16-bit ISA VGA card (see docs/ARCHITECTURE.md, "Pace").
struct PaceCosts {
  uint32_t call_ns = 12'000;         // any call: the far call, argument checks, the return
  uint32_t drawing_ns = 150'000;     // setting up one drawing: clipping, the driver's entry
  uint32_t figure_pixel_ns = 800;    // one pixel of a line or text, a step of the line routine
  uint32_t curve_pixel_ns = 15'000;  // one point of a circle, arc or ellipse, computed
  uint32_t fill_row_ns = 100'000;    // one row of a polygon, ellipse or sector fill: its crossings
  uint32_t block_byte_ns = 100;      // one byte of a block transfer: 10 MB/s of video memory
  uint32_t dac_register_ns = 4'000;  // one DAC register: the index and three colour OUTs
  // The emulated cost of a call that did `work`, at full speed.
  double CostNs(const CallWork& work) const;
};

enum class ChargeKind : uint8_t {
  kWork,  // a call that may change the screen (drawing, palette, mode, console text)
  kPoll,  // a key poll: polls with nothing else between them mean the program is idle
  kWait,  // a key read or a delay: its time passes for real; it changes nothing by itself
};

class Pacer {
 public:
  // The speeds a host may choose, in per cent of the period machine's; 0 is unlimited (no
  // pacing, frames still published at the display rate).
  static constexpr int kSpeedPercents[] = {25, 35, 50, 70, 100, 140, 200, 280, 400, 560, 800, 1130, 1600, 0};
  static constexpr int kUnlimited = 0;
  static constexpr int kDefaultSpeed = 100;
  static constexpr int64_t kMinSleepNs = 1'000'000;   // debt is paid in sleeps >= 1 ms
  static constexpr int64_t kPublishNs = 8'000'000;    // frames at most every 8 ms
  static constexpr int64_t kMaxCreditNs = 2'000'000;  // how far behind may be made up
  static constexpr int64_t kIdleWaitUs = 10'000;      // an idle poll blocks up to 10 ms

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

  // Program thread, once a call has done its work: charges it, pays what is due, and
  // publishes a frame when one is due.
  void Charge(ChargeKind kind, const CallWork& work = {});
  // Program thread: about to wait (a key read, a Delay): publish a frame when anything
  // was drawn since the last one.
  void BeforeWait();
  // Program thread, at every key poll before the buffer is asked: when nothing but polls
  // happened since the previous one, the program is idle, so publish what is new and wait
  // briefly for a key instead of spinning.
  void IdlePoll(Keyboard& keyboard);
  // Program thread: the last poll found the program idle (a host that can wait longer for
  // a key than the brief wait above may do so there).
  bool IdleAtLastPoll() const { return idle_at_last_poll_; }

  PaceCosts costs;

 private:
  int64_t NowNs() const;
  void SleepNs(int64_t ns);
  void Publish(int64_t now_ns);
  void PublishIfDue(int64_t now_ns);

  Clock& clock_;
  Video& video_;
  bool enabled_ = false;
  std::atomic<int> speed_percent_{kDefaultSpeed};  // set by the host thread
  int64_t debt_ns_ = 0;                            // emulated time not yet matched by the clock
  int64_t last_sync_ns_ = 0;                       // clock reading when the debt was last settled
  int64_t last_publish_ns_ = 0;
  bool dirty_ = true;             // charged since the last published frame
  bool busy_since_poll_ = false;  // a call other than a poll since the last poll
  bool idle_at_last_poll_ = false;
};

}  // namespace qdv
