// The link's measures from the status replies, and the budget of a frame.
#include "hosts/terminal/term_flow.h"

#include <algorithm>

namespace qdv {
namespace {

constexpr double kTooFastToMeasure = 0.010;  // seconds beyond the round trip
constexpr size_t kRateSampleBytes = 1024;    // a frame this large measures the rate
constexpr int kRateSamples = 4;              // the newest ones that count

}  // namespace

std::string_view TermFlow::Sent(size_t bytes, Clock::time_point now) {
  if (!paced_) return {};
  awaiting_ = true;
  asked_at_ = now;
  in_flight_ = bytes + sizeof kRequest - 1;
  return kRequest;
}

void TermFlow::Replied(Clock::time_point now) {
  answered_ = true;
  if (!awaiting_) return;  // a late reply: its frame's time is not known any more
  awaiting_ = false;
  samples_[next_sample_] = {in_flight_, std::chrono::duration<double>(now - asked_at_).count()};
  next_sample_ = (next_sample_ + 1) % kSamples;
  if (const double trip = RecentRoundTrip(); trip >= 0) trip_ = trip;
}

bool TermFlow::Awaiting(Clock::time_point now) {
  if (!awaiting_) return false;
  const auto waited = now - asked_at_;
  if (!answered_ && waited >= kFirstReplyWait) {
    paced_ = awaiting_ = false;
  } else if (waited >= kLostReplyWait) {
    awaiting_ = false;
  }
  return awaiting_;
}

bool TermFlow::WantsPing() const { return paced_ && answered_ && !awaiting_ && RecentRoundTrip() < 0; }

double TermFlow::RecentRoundTrip() const {
  double best = -1;
  for (const Sample& s : samples_) {
    if (s.seconds >= 0 && s.bytes <= kPingBytes && (best < 0 || s.seconds < best)) best = s.seconds;
  }
  return best;
}

// Each large frame's bytes over its time beyond the round trip is what the link carried at
// least; the best of the last few is the rate, so that it follows a link that changes.
double TermFlow::BytesPerSecond() const {
  const double trip = RoundTripSeconds();
  if (trip < 0) return 0;
  double best = 0;
  int seen = 0;
  for (size_t k = 1; k <= kSamples && seen < kRateSamples; ++k) {
    const Sample& s = samples_[(next_sample_ + kSamples - k) % kSamples];
    if (s.seconds < 0 || s.bytes < kRateSampleBytes) continue;
    ++seen;
    const double beyond = s.seconds - trip;
    if (beyond < kTooFastToMeasure) return 0;
    best = std::max(best, static_cast<double>(s.bytes) / beyond);
  }
  return best;
}

size_t TermFlow::Budget() const {
  const double rate = BytesPerSecond();
  if (rate <= 0) return kNoBudget;
  return std::max(kMinBudget, static_cast<size_t>(rate * kFrameSeconds));
}

}  // namespace qdv
