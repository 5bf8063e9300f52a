// Conventional memory: the emulated PC's real-mode address space (1 MiB), addressed by
// segment and offset. The BIOS reads and writes the program's buffers here, the heap of
// AllocateBlock lives here, and so does the text-mode video memory at B800:0000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace qdv {

class Memory {
 public:
  static constexpr uint32_t kSize = 0x100000;
  // Memory map.
  static constexpr uint32_t kStackBase = 0x10000;  // program stack segment 1000h, 64 KiB
  static constexpr uint32_t kStackSize = 0x10000;
  static constexpr uint32_t kHeapBase = 0x20000;   // heap from 2000:0000 upwards
  static constexpr uint32_t kHeapLimit = 0xA0000;  // end of conventional memory (640 KiB)
  static constexpr uint32_t kTextVideo = 0xB8000;  // 80 x 25 words, character and attribute

  Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  // Linear address of segment:offset; addresses wrap at 1 MiB as on an 8086.
  static uint32_t LinearAddress(uint16_t segment, uint16_t offset) {
    return ((uint32_t{segment} << 4) + offset) & (kSize - 1);
  }
  uint8_t Read(uint32_t linear) const { return bytes_[linear & (kSize - 1)]; }
  void Write(uint32_t linear, uint8_t value) { bytes_[linear & (kSize - 1)] = value; }
  uint8_t* Pointer(uint32_t linear) { return bytes_.get() + (linear & (kSize - 1)); }
  const uint8_t* Pointer(uint32_t linear) const { return bytes_.get() + (linear & (kSize - 1)); }

  // True when p points into conventional memory; LinearOf is then its address.
  bool Contains(const void* p) const;
  uint32_t LinearOf(const void* p) const;

  // Program stack for buffers that the BIOS must reach (last in, first out).
  // Returns nullptr when the stack segment is full.
  uint8_t* PushStack(uint32_t size);
  void PopStack(uint32_t size);

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  // Zeroed by calloc: the system's zero pages, so a page costs only when first used (a
  // program touches a few of the 256).
  std::unique_ptr<uint8_t[], Free> bytes_;
  uint32_t stack_used_ = 0;
};

}  // namespace qdv
