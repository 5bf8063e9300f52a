// The pace of an emulated period machine: the emulated cost of each call, paid in sleeps
// when the program runs ahead; frames published at a bounded rate, between calls.
#include "machine/pacer.h"

#include <algorithm>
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

void Pacer::PublishIfDue(int64_t now_ns) {
  if (dirty_ && now_ns - last_publish_ns_ >= kPublishNs) Publish(now_ns);
}

double PaceCosts::CostNs(const CallWork& work) const {
  return static_cast<double>(call_ns) + static_cast<double>(drawing_ns) * static_cast<double>(work.drawings) +
         static_cast<double>(figure_pixel_ns) * static_cast<double>(work.figure_pixels) +
         static_cast<double>(curve_pixel_ns) * static_cast<double>(work.curve_pixels) +
         static_cast<double>(fill_row_ns) * static_cast<double>(work.fill_rows) +
         static_cast<double>(block_byte_ns) * static_cast<double>(work.block_bytes) +
         static_cast<double>(dac_register_ns) * static_cast<double>(work.dac_registers);
}

void Pacer::Charge(ChargeKind kind, const CallWork& work) {
  if (!enabled_) return;
  const bool wrote = work.figure_pixels > 0 || work.block_bytes > 0 || work.dac_registers > 0;
  if (kind != ChargeKind::kPoll) busy_since_poll_ = true;
  if (kind == ChargeKind::kWork || wrote) dirty_ = true;

  const int speed = SpeedPercent();
  int64_t now = NowNs();
  if (speed == kUnlimited) {
    last_sync_ns_ = now;
    debt_ns_ = 0;
    PublishIfDue(now);
    return;
  }
  // A wait's own time is real (the delay has passed, the key has come): only its call is
  // charged.
  const double cost = kind == ChargeKind::kWait ? costs.call_ns : costs.CostNs(work);
  debt_ns_ += static_cast<int64_t>(cost * 100.0 / speed);
  debt_ns_ -= now - last_sync_ns_;
  last_sync_ns_ = now;
  if (debt_ns_ < -kMaxCreditNs) debt_ns_ = -kMaxCreditNs;
  // The whole debt in one sleep: no frame is published while a call is being paid.
  if (debt_ns_ >= kMinSleepNs) {
    SleepNs(debt_ns_);
    now = NowNs();
    debt_ns_ -= now - last_sync_ns_;
    last_sync_ns_ = now;
    if (debt_ns_ < -kMaxCreditNs) debt_ns_ = -kMaxCreditNs;
  }
  PublishIfDue(now);
}

void Pacer::BeforeWait() {
  if (!enabled_) return;
  if (dirty_) Publish(NowNs());
}

void Pacer::IdlePoll(Keyboard& keyboard) {
  if (!enabled_) return;
  const bool idle = !busy_since_poll_;
  busy_since_poll_ = false;
  idle_at_last_poll_ = idle;
  if (!idle) return;
  if (dirty_) Publish(NowNs());
  if (clock_.IsVirtual()) {
    if (keyboard.Count() == 0) clock_.Advance(kIdleWaitUs);  // no one else can type meanwhile
  } else {
    keyboard.WaitFor(std::chrono::microseconds(kIdleWaitUs));
  }
}

}  // namespace qdv
