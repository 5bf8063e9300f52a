// Timing by turns: the library's call and its reference (and any peers) run alternately in
// this one thread, each sample a batch of calls timed by the thread's processor clock, so
// that other work on the machine slows every contender alike. Each round's ratio is the
// reference's time per call over the library's; the result is the median of the rounds
// with the middle half of them as the spread.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace qdv::bench {

// Runs its work n times.
using Batch = std::function<void(uint64_t n)>;

inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The median and quartiles of a list.
struct Spread {
  double median = 0, low = 0, high = 0;
};

inline Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return {};
  auto at = [&](double q) { return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)]; };
  return {at(0.5), at(0.25), at(0.75)};
}

// Seconds per call of each contender in every round. Calibration first: each contender's
// batch is sized to about `sample` seconds; then `rounds` rounds, the order reversed every
// other round so that neither side always runs first.
inline std::vector<std::vector<double>> Alternate(const std::vector<Batch>& contenders, int rounds, double sample) {
  std::vector<uint64_t> count(contenders.size(), 1);
  for (size_t k = 0; k < contenders.size(); ++k) {
    for (;;) {
      const double t0 = ThreadCpuSeconds();
      contenders[k](count[k]);
      const double t = ThreadCpuSeconds() - t0;
      if (t >= sample / 4 || count[k] >= (uint64_t{1} << 40)) {
        count[k] =
            std::max<uint64_t>(1, static_cast<uint64_t>(static_cast<double>(count[k]) * sample / std::max(t, 1e-9)));
        break;
      }
      count[k] *= t > 0 ? std::min<uint64_t>(16, static_cast<uint64_t>(sample / 4 / t) + 2) : 16;
    }
  }
  std::vector<std::vector<double>> per_call(contenders.size());
  for (int r = 0; r < rounds; ++r) {
    for (size_t i = 0; i < contenders.size(); ++i) {
      const size_t k = r % 2 == 0 ? i : contenders.size() - 1 - i;
      const double t0 = ThreadCpuSeconds();
      contenders[k](count[k]);
      per_call[k].push_back((ThreadCpuSeconds() - t0) / static_cast<double>(count[k]));
    }
  }
  return per_call;
}

// The ratios of contender `other` to contender `base` round by round: other's time / base's.
inline Spread RatioSpread(const std::vector<std::vector<double>>& per_call, size_t other, size_t base) {
  std::vector<double> ratios;
  for (size_t r = 0; r < per_call[base].size(); ++r) ratios.push_back(per_call[other][r] / per_call[base][r]);
  return SpreadOf(ratios);
}

}  // namespace qdv::bench
