// Conventional memory: one 1 MiB block of bytes, the program stack segment for BIOS buffers.
#include "machine/memory.h"

#include <cstring>
#include <functional>
#include <new>

namespace qdv {

Memory::Memory() : bytes_(static_cast<uint8_t*>(std::calloc(kSize, 1))) {
  if (!bytes_) throw std::bad_alloc();
}

bool Memory::Contains(const void* p) const {
  const auto* b = static_cast<const uint8_t*>(p);
  const uint8_t* begin = bytes_.get();
  // std::less gives a total order even for pointers into unrelated objects.
  return !std::less<const uint8_t*>()(b, begin) && std::less<const uint8_t*>()(b, begin + kSize);
}

uint32_t Memory::LinearOf(const void* p) const {
  return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - bytes_.get());
}

uint8_t* Memory::PushStack(uint32_t size) {
  if (size > kStackSize - stack_used_) return nullptr;
  stack_used_ += size;
  // The stack grows downwards from the top of its segment.
  uint8_t* p = bytes_.get() + kStackBase + kStackSize - stack_used_;
  std::memset(p, 0, size);
  return p;
}

void Memory::PopStack(uint32_t size) { stack_used_ = size > stack_used_ ? 0 : stack_used_ - size; }

}  // namespace qdv
