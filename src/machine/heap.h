// The heap of AllocateBlock: a bounded, DOS-sized region of conventional memory with a
// first-fit free list, so that exhaustion is real.
#pragma once

#include <cstdint>
#include <map>

namespace qdv {

class Memory;

class Heap {
 public:
  static constexpr uint32_t kGranule = 8;  // block sizes are rounded up to this

  Heap(Memory& memory, uint32_t base, uint32_t size);

  // A block of at least `size` bytes, or nullptr when the heap cannot satisfy it.
  void* Allocate(uint16_t size);
  // Gives a block back; false (nothing changed) when it is not a block of that size.
  bool Free(void* block, uint16_t size);

  uint32_t Size() const { return size_; }
  uint32_t FreeBytes() const;
  uint32_t LargestFree() const;

 private:
  static uint32_t Rounded(uint16_t size);
  Memory& memory_;
  uint32_t base_, size_;
  std::map<uint32_t, uint32_t> free_;  // linear address -> length
  std::map<uint32_t, uint32_t> used_;  // linear address -> length
};

}  // namespace qdv
