// The heap: first fit over a free list kept by address, blocks rounded to 8 bytes,
// neighbouring free blocks merged when a block comes back. Only a block handed out, with
// the size it was asked for (after rounding), can be given back.
#include "machine/heap.h"

#include "machine/memory.h"

namespace qdv {

Heap::Heap(Memory& memory, uint32_t base, uint32_t size) : memory_(memory), base_(base), size_(size) {
  if (size_ > 0) free_[base_] = size_;
}

uint32_t Heap::Rounded(uint16_t size) {
  const uint32_t s = size == 0 ? kGranule : uint32_t{size};
  return (s + kGranule - 1) / kGranule * kGranule;
}

void* Heap::Allocate(uint16_t size) {
  const uint32_t need = Rounded(size);
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < need) continue;
    const uint32_t at = it->first;
    const uint32_t rest = it->second - need;
    free_.erase(it);
    if (rest > 0) free_[at + need] = rest;
    used_[at] = need;
    return memory_.Pointer(at);
  }
  return nullptr;
}

bool Heap::Free(void* block, uint16_t size) {
  if (block == nullptr || !memory_.Contains(block)) return false;
  const uint32_t at = memory_.LinearOf(block);
  auto used = used_.find(at);
  if (used == used_.end() || used->second != Rounded(size)) return false;
  uint32_t start = at;
  uint32_t length = used->second;
  used_.erase(used);
  // Merge with the free block after, then with the one before.
  auto next = free_.find(start + length);
  if (next != free_.end()) {
    length += next->second;
    free_.erase(next);
  }
  auto prev = free_.lower_bound(start);
  if (prev != free_.begin()) {
    --prev;
    if (prev->first + prev->second == start) {
      start = prev->first;
      length += prev->second;
      free_.erase(prev);
    }
  }
  free_[start] = length;
  return true;
}

uint32_t Heap::FreeBytes() const {
  uint32_t total = 0;
  for (const auto& [at, length] : free_) total += length;
  return total;
}

uint32_t Heap::LargestFree() const {
  uint32_t largest = 0;
  for (const auto& [at, length] : free_)
    if (length > largest) largest = length;
  return largest;
}

}  // namespace qdv
