// The pace of an emulated period machine: emulated cost per call and per pixel, paid in
// sleeps when the program runs ahead; frames published at a bounded rate.
#include "machine/pacer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/video.h"

namespace qdv {

void Pacer::Enable(bool on) {
  enabled_ = on;
  debt_ns_ = 0;
  last_sync_ns_ = NowNs();
  last_publish_ns_ = last_sync_ns_ - kPublishNs;  // the first drawing shows at once
  dirty_ = true;
}

void Pacer::SetSpeedPercent(int percent) {
  if (percent != kUnlimited) percent = std::clamp(percent, 1, 100'000);
  speed_percent_.store(percent, std::memory_order_relaxed);
}

void Pacer::StepSpeed(int delta) {
  const int now = SpeedPercent();
  const int* begin = std::begin(kSpeedPercents);
  const int* end = std::end(kSpeedPercents);
  if (now == kUnlimited) {
    if (delta < 0) SetSpeedPercent(end[-2]);
    return;
  }
  if (delta > 0) {
    const int* next = std::upper_bound(begin, end - 1, now);
    SetSpeedPercent(next == end - 1 ? kUnlimited : *next);
  } else if (delta < 0) {
    const int* at = std::lower_bound(begin, end - 1, now);
    SetSpeedPercent(at == begin ? *begin : at[-1]);
  }
}

std::string Pacer::SpeedLabel(int percent) {
  return percent == kUnlimited ? "unlimited" : std::to_string(percent) + " %";
}

int64_t Pacer::NowNs() const { return static_cast<int64_t>(clock_.NowMicros()) * 1000; }

void Pacer::SleepNs(int64_t ns) { clock_.Sleep(std::chrono::nanoseconds(ns)); }

void Pacer::Publish(int64_t now_ns) {
  video_.Publish();
  last_publish_ns_ = now_ns;
  dirty_ = false;
}

double Pacer::CallCostNs(uint64_t pixels) const {
  const uint64_t figure = pixels < bulk_after_pixels ? pixels : bulk_after_pixels;
  const uint64_t bulk = pixels - figure;
  return static_cast<double>(ns_per_call) + static_cast<double>(ns_per_pixel) * static_cast<double>(figure) +
         static_cast<double>(ns_per_bulk_pixel) * static_cast<double>(bulk);
}

void Pacer::Charge(uint64_t pixels) {
  if (!enabled_) return;
  // The charge of a KeyPressed poll (announced by IdlePoll), or of a key read or delay
  // (announced by BeforeWait), changes nothing on screen.
  const bool poll = in_poll_;
  const bool quiet = poll || after_wait_;
  in_poll_ = false;
  after_wait_ = false;
  if (!poll) ++calls_since_poll_;
  pixels_since_poll_ += pixels;
  if (!quiet || pixels > 0) dirty_ = true;

  const int speed = SpeedPercent();
  if (speed == kUnlimited) {
    const int64_t now = NowNs();
    last_sync_ns_ = now;
    debt_ns_ = 0;
    if (dirty_ && now - last_publish_ns_ >= kPublishNs) Publish(now);
    return;
  }
  debt_ns_ += static_cast<int64_t>(CallCostNs(pixels) * 100.0 / speed);

  int64_t now = NowNs();
  debt_ns_ -= now - last_sync_ns_;
  last_sync_ns_ = now;
  if (debt_ns_ < -kMaxCreditNs) debt_ns_ = -kMaxCreditNs;

  // Pay the debt; a long one in slices, so that frames keep flowing meanwhile.
  while (debt_ns_ >= kMinSleepNs) {
    if (dirty_ && now - last_publish_ns_ >= kPublishNs) Publish(now);
    const int64_t until_publish = kPublishNs - (now - last_publish_ns_);
    int64_t slice = debt_ns_;
    if (dirty_ && slice > until_publish) slice = until_publish < kMinSleepNs ? kMinSleepNs : until_publish;
    SleepNs(slice);
    now = NowNs();
    debt_ns_ -= now - last_sync_ns_;
    last_sync_ns_ = now;
  }
  if (debt_ns_ < -kMaxCreditNs) debt_ns_ = -kMaxCreditNs;
  if (dirty_ && now - last_publish_ns_ >= kPublishNs) Publish(now);
}

void Pacer::BeforeWait() {
  if (!enabled_) return;
  if (dirty_) Publish(NowNs());
  after_wait_ = true;  // the waiting call's own charge comes next
}

void Pacer::IdlePoll(Keyboard& keyboard) {
  if (!enabled_) return;
  const bool idle = calls_since_poll_ == 0 && pixels_since_poll_ == 0;
  calls_since_poll_ = 0;
  pixels_since_poll_ = 0;
  in_poll_ = true;  // the next charge is this poll's own
  if (!idle) return;
  if (dirty_) Publish(NowNs());
  keyboard.WaitFor(std::chrono::microseconds(kIdleWaitUs));
}

}  // namespace qdv
