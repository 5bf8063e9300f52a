/*
 * Page lookups are binary searches over ascending page starts, and a page ends just before the
 * next one starts or at the frontier.
 */
#include "runner/study_history.h"

#include <algorithm>

namespace qdv {

std::optional<uint32_t> StudyHistory::SeedAt(uint64_t call) const {
  for (const Seed& s : seeds_)
    if (s.call == call) return s.seed;
  return std::nullopt;
}

void StudyHistory::PageBegins(uint64_t call) {
  // A replay reports the same pages again; skipping them keeps the list ascending.
  if (page_starts_.empty() || page_starts_.back() < call) page_starts_.push_back(call);
}

uint64_t StudyHistory::PageStartOf(uint64_t call) const {
  const auto after = std::upper_bound(page_starts_.begin(), page_starts_.end(), call);
  // With starts 5 and 20, call 12 gives 5 and call 3 gives 1.
  return after == page_starts_.begin() ? 1 : after[-1];
}

uint64_t StudyHistory::PageEndOf(uint64_t start) const {
  const auto next = std::upper_bound(page_starts_.begin(), page_starts_.end(), start);
  return next == page_starts_.end() ? frontier_ : *next - 1;
}

void StudyHistory::DropAfter(uint64_t call) {
  // Keys of the call itself are kept.
  std::erase_if(keys_, [call](const Key& k) { return k.call > call; });
  std::erase_if(seeds_, [call](const Seed& s) { return s.call > call; });
  std::erase_if(page_starts_, [call](uint64_t start) { return start > call; });
  frontier_ = std::min(frontier_, call);
}

}  // namespace qdv
