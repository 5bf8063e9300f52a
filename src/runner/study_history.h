// What a session's past needs besides its start: the program is deterministic given its
// start (the same configuration), the keys it saw and the seeds Randomize gave, so a fresh
// session that is given the same keys at the same calls runs the same calls, draws the same
// pixels and ends in the same library state. The history keeps, in the order they came:
// each key with the number of the call during which the program first found it waiting;
// each seed with the number of its Randomize call; the number of the call that begins each
// page (a cleared screen or a mode set, as the page's title counts pages); and the furthest
// call any session of this history has begun.
//
// The calls after a point are "the future" of that point. A session replayed to a point in
// the past keeps the future while it steps through it (the same keys at the same calls); a
// key typed there or a resume drops it: from then on the history is what happens next.
//
// NOTE: not thread-safe; Study guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qdv {

class StudyHistory {
 public:
  struct Key {
    uint64_t call;
    uint16_t word;
  };
  struct Seed {
    uint64_t call;
    uint32_t seed;
  };

  const std::vector<Key>& keys() const { return keys_; }
  // A key first seen during call `call`, put at `index` of keys() (before keys given again
  // in the same call that the program has not seen yet).
  void InsertKey(size_t index, Key key) { keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(index), key); }
  // The seed Randomize gave at `call`, if the history has it.
  std::optional<uint32_t> SeedAt(uint64_t call) const;
  void AddSeed(uint64_t call, uint32_t seed) { seeds_.push_back(Seed{call, seed}); }
  // Call `call` begins a page (kept once, in order).
  void PageBegins(uint64_t call);
  // The first call of the page that call `call` is on (1 before the first page).
  uint64_t PageStartOf(uint64_t call) const;
  // Call `call` has begun.
  void Reached(uint64_t call) {
    if (call > frontier_) frontier_ = call;
  }
  uint64_t frontier() const { return frontier_; }
  // The last call of the page that begins at `start`, as far as the history knows.
  uint64_t PageEndOf(uint64_t start) const;
  // Forgets all after call `call`: its keys, seeds and pages; `call` is the frontier.
  void DropAfter(uint64_t call);

 private:
  std::vector<Key> keys_;
  std::vector<Seed> seeds_;
  std::vector<uint64_t> page_starts_;
  uint64_t frontier_ = 0;
};

}  // namespace qdv
